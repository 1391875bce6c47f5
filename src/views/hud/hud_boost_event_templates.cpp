/*
 * Builds in code the templates of the HUD's boost and event buttons and of the strips that hold
 * them. Small helpers make the shared parts, such as a sized root, a countdown and a picture, and
 * each template's lambda wires them into the authored fields of a view. Every template is a
 * function-local static, made on the first call and returned by reference from then on. Building a
 * strip calls for the templates of its buttons, so those are made on demand.
 */
#include "views/hud/hud_boost_event_templates.h"

#include <memory>
#include <string>

#include "host/math/color.h"
#include "host/math/gradient.h"
#include "host/ui/image.h"
#include "host/ui/layout_element.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/buttons/badge_view.h"
#include "ui/layout/vrn_layout_group.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/routine_action_view.h"
#include "ui/widgets/event_image.h"

namespace fernwake::views {

namespace {

using popups::parts::Element;
using popups::parts::Label;

constexpr host::Vector2 kButtonSize{120, 120};

host::Image& Picture(const std::string& name, host::GameObject& parent, host::Vector2 size,
                     host::Vector2 position = {0, 0}) {
  return Element(name, parent, size, position).Add<host::Image>();
}

// A button's size in its strip's row. The row sizes its children on both axes, so the button
// states its height as well as its width: with no height of its own it would be laid out zero
// tall, drawn as nothing and hit by no tap.
void RowSize(host::GameObject& root) {
  host::RectTransform::Ensure(root).SetSizeDelta(kButtonSize);
  host::LayoutElement& element = root.Add<host::LayoutElement>();
  element.SetPreferredWidth(kButtonSize.x);
  element.SetPreferredHeight(kButtonSize.y);
}

// The root of a HUD button: a picture that takes the taps, a fixed size in its strip's row.
host::GameObject& ButtonRoot(const std::string& name) {
  host::GameObject& root = host::GameObject::Create(name);
  RowSize(root);
  root.Add<host::Image>().SetColor(host::Color{0.93f, 0.87f, 0.72f, 1});
  return root;
}

// The countdown label under the button.
ui::timers::RoutineActionView& Countdown(host::GameObject& root) {
  host::GameObject& object = Element("Countdown", root, {140, 36}, {0, -70});
  ui::VRNText& label = Label("Time", object, {140, 36});
  return object.Add<ui::timers::RoutineActionView>(ui::timers::RoutineActionView::Settings{
      .timerLabel = &label, .timeSpanType = ui::timers::RoutineActionView::TimeSpanType::Short});
}

ui::widgets::EventImage& EventPicture(const std::string& name, host::GameObject& parent, host::Vector2 size) {
  host::Image& image = Picture(name, parent, size);
  // The event image works on the plain image of the same object, which has to be added before it.
  return image.gameObject().Add<ui::widgets::EventImage>(&image);
}

// Full green ring draining to red.
host::Gradient RingGradient() {
  host::Gradient gradient;
  // The keys' positions are shares of time left, as the ring routine evaluates them: 1 is a boost
  // just started, 0 one that has run out. Of a 30 minute boost, the yellow key at 0.3 is reached
  // with 9 minutes left.
  gradient.SetKeys({{host::Color{0.85f, 0.2f, 0.15f, 1}, 0}, {host::Color{0.95f, 0.75f, 0.1f, 1}, 0.3f},
                    {host::Color{0.3f, 0.8f, 0.25f, 1}, 1}},
                   {});
  return gradient;
}

// TButton is BoostButtonView or a class derived from it, since the ring, its gradient and the
// countdown are fields of that class and its base. Sharing the builder gives plain and event boost
// buttons the same parts.
template <class TButton>
TButton& BuildBoostButton(const std::string& name) {
  host::GameObject& root = ButtonRoot(name);
  auto& button = root.Add<TButton>();
  button._fillImage = &Picture("Ring", root, {110, 110});
  button._fillerGradient = RingGradient();
  button._routineActionView = &Countdown(root);
  return button;
}

void WireEventButton(EventButtonBaseView& button, host::GameObject& root) {
  button._buttonEventImage = &EventPicture("EventPicture", root, {110, 110});
  button._maskTransform = &host::RectTransform::Ensure(Element("Mask", root, kButtonSize));
  button._routineActionView = &Countdown(root);
}

host::GameObject& StripRoot(const std::string& name, bool row) {
  host::GameObject& root = host::GameObject::Create(name);
  // A row is 3 * (120 + 10) = 390 wide and 120 tall, and three buttons with two gaps of 10 take
  // 380 of it. Otherwise the root has the size of one button and gets no layout group, so a strip
  // that wants a row adds its own inside.
  host::RectTransform::Ensure(root).SetSizeDelta({row ? 3 * (kButtonSize.x + 10) : kButtonSize.x, kButtonSize.y});
  if (row) root.Add<ui::layout::HorizontalLayoutGroup>().SetSpacing(10);
  return root;
}

}  // namespace

// The static is made once, even if several threads make the first call together, and its address
// stays the same until the program ends. The strips rely on that when they keep pointers to it
// without owning it.
const host::Template<BoostButtonView>& BoostButtonTemplate() {
  static const host::Template<BoostButtonView> kTemplate(
      "BoostButton", []() -> BoostButtonView& { return BuildBoostButton<BoostButtonView>("BoostButton"); });
  return kTemplate;
}

const host::Template<BoostButtonView>& EventBoostButtonTemplate() {
  // Typed as the base view so that a strip's record can hold either kind. The instance is still an
  // EventBoostButtonView, and the virtual Initialize and OnClicked reach its own versions.
  static const host::Template<BoostButtonView> kTemplate("EventBoostButton", []() -> BoostButtonView& {
    EventBoostButtonView& button = BuildBoostButton<EventBoostButtonView>("EventBoostButton");
    button._image = &EventPicture("Icon", button.gameObject(), {80, 80});
    return button;
  });
  return kTemplate;
}

const host::Template<AvailableEventBoostButtonView>& AvailableEventBoostButtonTemplate() {
  static const host::Template<AvailableEventBoostButtonView> kTemplate(
      "AvailableEventBoostButton", []() -> AvailableEventBoostButtonView& {
        host::GameObject& root = host::GameObject::Create("AvailableEventBoostButton");
        RowSize(root);
        host::Image& background = root.Add<host::Image>();
        // This view handles no pointer events itself, unlike the buttons built on
        // RoutineActionButtonBaseView, so a separate button component takes the taps and passes
        // them on through onClick.
        auto& clicks = root.Add<ui::buttons::VRNButton>(ui::buttons::VRNButtonSettings{.buttonImage = &background});
        auto& button = root.Add<AvailableEventBoostButtonView>();
        button._image = &EventPicture("Picture", root, {110, 110});
        clicks.onClick.Subscribe({&button, &AvailableEventBoostButtonView::OnClicked});
        return button;
      });
  return kTemplate;
}

const host::Template<EventButtonBaseView>& GenericEventButtonTemplate() {
  static const host::Template<EventButtonBaseView> kTemplate("GenericEventButton", []() -> EventButtonBaseView& {
    host::GameObject& root = ButtonRoot("GenericEventButton");
    auto& button = root.Add<GenericEventButtonView>();
    WireEventButton(button, root);
    return button;
  });
  return kTemplate;
}

const host::Template<EventButtonBaseView>& ContentPackEventButtonTemplate() {
  static const host::Template<EventButtonBaseView> kTemplate("ContentPackEventButton", []() -> EventButtonBaseView& {
    host::GameObject& root = ButtonRoot("ContentPackEventButton");
    auto& button = root.Add<ContentPackEventButtonView>();
    WireEventButton(button, root);
    button._buttonImage = root.Get<host::Image>();
    host::GameObject& card = Element("CardPreview", root, {90, 90});
    button._animalCardPreview = &card.Add<popups::AnimalCardPreviewView>();
    button._currencyImage = &Picture("CurrencyPreview", root, {70, 70});
    // Both previews are listed together and start hidden, so a fresh button shows neither until
    // one is turned on.
    button._previewObjects = {&card, &button._currencyImage->gameObject()};
    // The building preview joins when the buildings bring their building image.
    card.SetActive(false);
    button._currencyImage->gameObject().SetActive(false);
    return button;
  });
  return kTemplate;
}

const host::Template<EventButtonBaseView>& MilestonesEventButtonTemplate() {
  static const host::Template<EventButtonBaseView> kTemplate("MilestonesEventButton", []() -> EventButtonBaseView& {
    host::GameObject& root = ButtonRoot("MilestonesEventButton");
    auto& button = root.Add<MilestonesEventButtonView>();
    WireEventButton(button, root);
    host::GameObject& badge = Element("Badge", root, {44, 44}, {48, 48});
    badge.Add<host::Image>().SetColor(host::Color{0.85f, 0.15f, 0.15f, 1});
    ui::VRNText& amount = Label("Amount", badge, {44, 44});
    button._badgeView = &badge.Add<ui::buttons::BadgeView>(&amount);
    // The badge starts hidden, so no empty count shows before there is an amount.
    badge.SetActive(false);
    return button;
  });
  return kTemplate;
}

const host::Template<HUDBoostsButtonsView>& HUDBoostsButtonsViewTemplate() {
  static const host::Template<HUDBoostsButtonsView> kTemplate("HUDBoostsButtons", []() -> HUDBoostsButtonsView& {
    host::GameObject& root = StripRoot("HUDBoostsButtons", true);
    auto& strip = root.Add<HUDBoostsButtonsView>();
    auto shared = [](const host::Template<BoostButtonView>& t) {
      // The deleter does nothing because the template is a static that the pointer doesn't own;
      // the default deleter would call delete on an object that never came from new.
      return std::shared_ptr<const host::Template<BoostButtonView>>(&t, [](const auto*) {});
    };
    using foundation::BoostType;
    // The strip looks a boost's type up here, and a type without a record gets an error in the log
    // and no button. Both event types use one template, as the icon is chosen from the boost type
    // at Initialize.
    strip._boostButtons = {
        {BoostType::CollectProfit, shared(BoostButtonTemplate())},
        {BoostType::MilestonesEventMultipliedEventCurrency, shared(EventBoostButtonTemplate())},
        {BoostType::MilestonesEventWalkersEventCurrency, shared(EventBoostButtonTemplate())},
    };
    return strip;
  });
  return kTemplate;
}

const host::Template<HUDAvailableEventBoostsButtonsView>& HUDAvailableEventBoostsButtonsViewTemplate() {
  static const host::Template<HUDAvailableEventBoostsButtonsView> kTemplate(
      "HUDAvailableEventBoostsButtons", []() -> HUDAvailableEventBoostsButtonsView& {
        // The root gets no layout group, so the row and the pool, both its children, aren't laid
        // out as if they were buttons.
        host::GameObject& root = StripRoot("HUDAvailableEventBoostsButtons", false);
        auto& strip = root.Add<HUDAvailableEventBoostsButtonsView>();
        host::GameObject& parent = Element("Buttons", root, {3 * (kButtonSize.x + 10), kButtonSize.y});
        parent.Add<ui::layout::HorizontalLayoutGroup>().SetSpacing(10);
        strip._boostButtonViewParent = &parent;
        host::GameObject& pool = host::GameObject::Create("Pool", &root);
        strip._availableEventBoostButtonViewObjectPool =
            &pool.Add<AvailableEventBoostButtonViewObjectPool>(AvailableEventBoostButtonTemplate());
        return strip;
      });
  return kTemplate;
}

namespace {

using EventButtonRecord = BaseHUDEventButtonsView::EventButton;

// Pairs an event type with its button for a strip. The pointer's deleter does nothing, so the
// template must outlive the record, as the statics returned by the functions above do.
EventButtonRecord Record(foundation::EventType type, const host::Template<EventButtonBaseView>& button) {
  return {type, std::shared_ptr<const host::Template<EventButtonBaseView>>(&button, [](const auto*) {})};
}

}  // namespace

const host::Template<HorizontalHUDEventButtonsView>& HorizontalHUDEventButtonsViewTemplate() {
  static const host::Template<HorizontalHUDEventButtonsView> kTemplate(
      "HorizontalHUDEventButtons", []() -> HorizontalHUDEventButtonsView& {
        host::GameObject& root = StripRoot("HorizontalHUDEventButtons", true);
        auto& strip = root.Add<HorizontalHUDEventButtonsView>();
        using foundation::EventType;
        // Event types may share a template: such records point at the same static, and each
        // carries its own type.
        strip._eventButtons = {
            Record(EventType::EmergencyExpansions, GenericEventButtonTemplate()),
            Record(EventType::MunchingMadness, GenericEventButtonTemplate()),
            Record(EventType::ZovUzid, MilestonesEventButtonTemplate()),
            Record(EventType::ZuderAdazuv, MilestonesEventButtonTemplate()),
        };
        return strip;
      });
  return kTemplate;
}

const host::Template<VerticalHUDEventButtonsView>& VerticalHUDEventButtonsViewTemplate() {
  static const host::Template<VerticalHUDEventButtonsView> kTemplate(
      "VerticalHUDEventButtons", []() -> VerticalHUDEventButtonsView& {
        host::GameObject& root = StripRoot("VerticalHUDEventButtons", false);
        auto& strip = root.Add<VerticalHUDEventButtonsView>();
        strip._eventButtons = {Record(foundation::EventType::ContentPack, ContentPackEventButtonTemplate())};
        return strip;
      });
  return kTemplate;
}

}  // namespace fernwake::views
