/*
 * Fills a popup's texts, buttons and images from a request, carries its presses back to the
 * request's actions, and builds the object trees behind them. Initialize binds the clicks and
 * fetches the event query; OnPopupOpen then copies the request into the view and subscribes to
 * that query, whose changes fill the buttons again. A press moves its action out of the popup's
 * slot, closes through the base class and runs the action last. OnPopupClosed releases the
 * building image, the subscription and the actions left over, so an opening starts without those
 * of the one before.
 */
#include "popups/generic_popup.h"

#include <algorithm>

#include "host/math/color.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/layout/vrn_layout_group.h"
#include "ui/tweening/tracks.h"

namespace fernwake::popups {

// ---- button ----

void GenericPopupButton::SetButton(const std::optional<app::ButtonSettings>& settings, Action& action) {
  // The root follows the settings on each fill, so a button hidden by one request comes back with
  // the next that has it.
  if (host::GameObject* root = _root.get()) root->SetActive(settings.has_value());
  if (!settings) {
    // Clearing the slot matters as much as hiding: a press handler run later finds no action from
    // an earlier fill.
    action = nullptr;
    return;
  }
  // Must be set before ApplyTo: Label(), Group() and Badge() choose between the two layouts by
  // this flag, and with a stale value the setters below would write into the layout that is
  // switched off.
  _withIcon = settings->HasIcon();
  if (host::LayoutGroup* with = _buttonWithIconRoot.get()) with->gameObject().SetActive(_withIcon);
  if (host::LayoutGroup* without = _buttonWithoutIconRoot.get()) without->gameObject().SetActive(!_withIcon);
  // The settings get this button as an IPopupButtonParts, whose overrides are the setters below,
  // and the popup's action slot by reference.
  settings->ApplyTo(*this, action);
}

// Reads the same flag that SetButton writes; a button without a root counts as not shown.
bool GenericPopupButton::IsShown() const {
  const host::GameObject* root = _root.get();
  return root != nullptr && root->activeSelf();
}

// The alignment goes to the label and to the layout group around it, so text and row agree. A null
// text switches the label off, but the group is still aligned.
void GenericPopupButton::SetLabel(const foundation::LocalizedString& text, host::TextAnchor anchor) {
  if (ui::VRNText* label = Label()) {
    label->SetDesignedAlignment(anchor);
    label->SetLocalizedString(text);
    label->gameObject().SetActive(text != nullptr);
  }
  if (host::LayoutGroup* group = Group()) group->SetChildAlignment(anchor);
}

void GenericPopupButton::ShowEventBadge(const app::ButtonEventMultiplier& badge) {
  ui::widgets::EventBadge* view = Badge();
  if (view == nullptr) return;
  // Only an event of the live events framework has the pictures a badge shows.
  const auto* event = dynamic_cast<const ui::EventBase*>(badge.Event.get());
  // A badge with a null Event ends here too, since dynamic_cast of a null pointer gives null.
  // Hiding matters on a refill, where the badge may still show the event before.
  if (event == nullptr) {
    view->Hide();
    return;
  }
  view->Show(*event, badge.ImageKey, badge.Multiplier);
}

// Touches just the badge of the layout chosen by _withIcon; the other one sits under the root that
// SetButton switched off.
void GenericPopupButton::HideEventBadge() {
  if (ui::widgets::EventBadge* view = Badge()) view->Hide();
}

// The pointer decides the visibility here, unlike in SetLabel, where the text itself does. On null
// the old text stays on the hidden label.
void GenericPopupButton::SetUpperLabel(const foundation::LocalizedString* text) {
  ui::VRNText* label = _upperLabel.get();
  if (label == nullptr) return;
  label->gameObject().SetActive(text != nullptr);
  if (text != nullptr) label->SetLocalizedString(*text);
}

void GenericPopupButton::SetIcon(const std::shared_ptr<host::Sprite>* icon) {
  host::Image* image = _icon.get();
  if (image == nullptr) return;
  image->gameObject().SetActive(icon != nullptr);
  if (icon != nullptr) image->SetSprite(*icon);
}

void GenericPopupButton::SetUpperCurrency(const app::Currency* currency) {
  ui::CurrencyView* view = _upperCurrencyView.get();
  if (view == nullptr) return;
  view->gameObject().SetActive(currency != nullptr);
  if (currency != nullptr) view->Initialize(*currency);
}

// ---- image ----

namespace {

host::Vector2 SpriteSize(const std::shared_ptr<host::Sprite>& sprite) {
  return sprite ? host::Vector2{sprite->rect.width, sprite->rect.height} : host::Vector2{0, 0};
}

// A reference that is not wired is skipped, so a template may leave out a root.
void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (host::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

bool GenericPopupImage::Initialize(const app::IconSettings* settings) {
  if (settings == nullptr) {
    SetActive(_imageRoot, false);
    // The small image needs its own switch because it does not sit under _imageRoot.
    if (host::Image* small = _smallImage.get()) small->gameObject().SetActive(false);
    return false;
  }
  // Only the large image counts for the result. With a small icon alone, the image root goes off,
  // the small icon still shows, and the caller gets false and centres its texts.
  const bool large = SetLargeImage(*settings);
  SetSmallImage(settings->SmallIcon());
  SetActive(_imageRoot, large);
  return large;
}

// A building wins over an icon in the same settings. With neither, the method returns false before
// touching the roots or _type; Initialize then hides them all through _imageRoot.
bool GenericPopupImage::SetLargeImage(const app::IconSettings& settings) {
  if (const app::TARNBuildingProperties* building = settings.BuildingProperties()) {
    _type = LargeImageType::Building;
    SetActive(_buildingImageRoot, true);
    SetActive(_largeImageWithBackgroundRoot, false);
    SetActive(_largeImageWithoutBackgoundRoot, false);
    SetSlotSize(_defaultSize);
    if (ui::IBuildingImage* image = _buildingImage.get()) {
      image->Initialize(*building, ui::MaterialType::UIClip, ui::BuildingImageFilterFallback::FullyLocked, 0);
      // Set only when a building image was really initialized, so that Deinitialize is called on
      // it just for a matching Initialize.
      _buildingShown = true;
    }
    return true;
  }
  const std::shared_ptr<host::Sprite>& icon = settings.LargeIcon();
  if (!icon) return false;
  if (settings.ShowBackground()) {
    SetIconType(LargeImageType::IconWithBackground);
    SetSlotSize(_defaultSize);
    if (host::Image* image = _largeImageWithBackground.get()) image->SetSprite(icon);
  } else {
    SetIconType(LargeImageType::IconWithoutBackground);
    // Without a background the slot takes the sprite's own size: a 420 by 180 sprite asks for at
    // least 420 by 180, not the default size.
    SetSlotSize(SpriteSize(icon));
    if (host::Image* image = _largeImageWithoutBackgound.get()) image->SetSprite(icon);
  }
  return true;
}

void GenericPopupImage::SetIconType(LargeImageType type) {
  _type = type;
  SetActive(_buildingImageRoot, false);
  // Releases a building left from an earlier fill; when none was shown the call returns at once.
  Deinitialize();
  SetActive(_largeImageWithBackgroundRoot, type == LargeImageType::IconWithBackground);
  SetActive(_largeImageWithoutBackgoundRoot, type == LargeImageType::IconWithoutBackground);
}

// Writes both axes on each call, so a size taken from an earlier sprite does not linger when the
// default applies again.
void GenericPopupImage::SetSlotSize(host::Vector2 size) {
  host::LayoutElement* slot = _layoutElement.get();
  if (slot == nullptr) return;
  slot->SetMinWidth(size.x);
  slot->SetMinHeight(size.y);
}

void GenericPopupImage::SetSmallImage(const std::shared_ptr<host::Sprite>& sprite) {
  host::Image* image = _smallImage.get();
  if (image == nullptr) return;
  // Set even when null, so the image does not hold on to the sprite of an earlier request.
  image->SetSprite(sprite);
  image->gameObject().SetActive(sprite != nullptr);
  if (!sprite) return;
  const host::Vector2 size = SpriteSize(sprite);
  // Larger sprites are cut down per axis, smaller ones are not enlarged. With a maximum of 120 by
  // 120, a 240 by 90 sprite becomes 120 by 90, so its proportions can change, while 64 by 64 stays
  // as it is.
  image->rectTransform().SetSizeDelta(
      {std::min(size.x, _smallImageMaxSize.x), std::min(size.y, _smallImageMaxSize.y)});
}

// The flag falls before the call, so further calls do nothing. Both a switch to an icon and the
// closing of the popup come through here.
void GenericPopupImage::Deinitialize() {
  if (!_buildingShown) return;
  _buildingShown = false;
  if (ui::IBuildingImage* image = _buildingImage.get()) image->Deinitialize();
}

// ---- popup ----

void GenericPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // Has to come before the query is replaced below: the handler must be taken off the query it was
  // added to.
  UnsubscribeFromEventQuery();
  foundation::EventQuerier* querier = model.EventQuerier();
  // Without a querier the query is null, SubscribeToEventQuery does nothing, and the buttons are
  // filled on opening only.
  _emergencyExpansionsEventQuery =
      querier != nullptr ? querier->GetActiveEventQuery(foundation::EventType::EmergencyExpansions) : nullptr;
  if (HUDCurrencyBar* bar = _goldCurrencyBar.get()) {
    bar->Initialize(model.GamePopupManager(), model.GameState(), model.ShopManager());
  }
  // Emptied before binding, so a second Initialize does not leave two subscriptions per button,
  // which would handle one press twice.
  _clicks.clear();
  const auto bind = [this](const host::Ref<ui::buttons::VRNButton>& button, void (GenericPopup::*handler)()) {
    if (ui::buttons::VRNButton* b = button.get()) {
      _clicks.push_back(host::EventSubscription<>::WhileAlive(*b, b->onClick, host::Event<>::Handler(this, handler)));
    }
  };
  bind(_closeButton, &GenericPopup::OnCloseClicked);
  bind(_greenButton._button, &GenericPopup::OnGreenButtonClicked);
  bind(_redButton._button, &GenericPopup::OnRedButtonClicked);
  bind(_goldButton._button, &GenericPopup::OnGoldButtonClicked);
}

void GenericPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& popupRequest) {
  // A request of another type casts to null, and the view is then left as it was.
  const auto request = std::dynamic_pointer_cast<app::GenericPopupRequest>(popupRequest);
  if (!request) return;
  _analyticsScreenName = request->AnalyticsScreenName;
  // A copy: taking the action out of this slot later leaves the request's own one in place.
  _closeAction = request->CloseAction;
  if (host::LayoutElement* window = _windowLayoutElement.get()) {
    // Written on each opening, with -1 when the request sets no maximum, so that the width of an
    // earlier request does not carry over.
    window->SetPreferredWidth(request->WindowMaxWidth.value_or(-1.0f));
  }
  // A text a server left out is not shown rather than shown empty.
  const auto text = [](const host::Ref<ui::VRNText>& label, const foundation::LocalizedString& value) {
    if (ui::VRNText* l = label.get()) {
      l->gameObject().SetActive(value != nullptr);
      if (value != nullptr) l->SetLocalizedString(value);
    }
  };
  text(_titleLabel, request->Title);
  text(_subtitleLabel, request->Subtitle);
  text(_bodyLabel, request->Body);
  text(_warningLabel, request->Warning);
  if (HUDCurrencyBar* bar = _goldCurrencyBar.get()) bar->gameObject().SetActive(request->ShowGoldCurrencyBar);
  SetButtons();
  SetIcons(request->IconSettings ? &*request->IconSettings : nullptr);
  if (ui::buttons::VRNButton* close = _closeButton.get()) close->gameObject().SetActive(request->Dismissable());
  // Comes last, so an event change can refill the buttons only once the opening has filled them.
  SubscribeToEventQuery();
}

// Reads the request through GetRequest instead of a parameter because OnActiveEventChanged calls
// it too, with no request at hand. Each call writes the three action slots anew along with the
// looks.
void GenericPopup::SetButtons() {
  const auto request = GetRequest<app::GenericPopupRequest>();
  if (!request) return;
  _greenButton.SetButton(request->GreenButton, _greenButtonAction);
  _redButton.SetButton(request->RedButton, _redButtonAction);
  _goldButton.SetButton(request->GoldButton, _goldButtonAction);
}

void GenericPopup::SetIcons(const app::IconSettings* settings) {
  GenericPopupImage* image = _genericPopupImage.get();
  // Without an image part the settings are not looked at and the texts are centred, as for a
  // request with no large image.
  const bool large = image != nullptr && image->Initialize(settings);
  const host::TextAnchor textAnchor = large ? host::TextAnchor::MiddleLeft : host::TextAnchor::MiddleCenter;
  // Texts stand left beside a large image and centred without one. The subtitle is not in this
  // list and keeps its own alignment.
  for (const host::Ref<ui::VRNText>* label : {&_titleLabel, &_bodyLabel, &_warningLabel}) {
    if (ui::VRNText* l = label->get()) l->SetDesignedAlignment(textAnchor);
  }
  for (const host::Ref<host::LayoutGroup>& group : _textLayoutGroups) {
    if (host::LayoutGroup* g = group.get()) {
      g->SetChildAlignment(large ? host::TextAnchor::UpperLeft : host::TextAnchor::UpperCenter);
    }
  }
}

void GenericPopup::OnActiveEventChanged(const foundation::EventBase*) {
  // The check keeps a change that arrives when the popup is not open from writing actions back
  // into slots that were already taken or cleared.
  if (IsOpen()) SetButtons();
}

void GenericPopup::SubscribeToEventQuery() {
  // The flag keeps the handler from being added twice when the popup opens again without a close
  // in between.
  if (_subscribedToEventQuery || !_emergencyExpansionsEventQuery) return;
  _emergencyExpansionsEventQuery->SubscribeActiveEventChanged(
      foundation::EventQueryDelegates::ActiveEventChangedEventHandler(this, &GenericPopup::OnActiveEventChanged));
  _subscribedToEventQuery = true;
}

void GenericPopup::UnsubscribeFromEventQuery() {
  if (!_subscribedToEventQuery) return;
  _subscribedToEventQuery = false;
  if (_emergencyExpansionsEventQuery) {
    // Built anew from the same object and method as in SubscribeToEventQuery; the two must stay
    // the same, since this is how the query can recognize the handler to remove.
    _emergencyExpansionsEventQuery->UnsubscribeActiveEventChanged(
        foundation::EventQueryDelegates::ActiveEventChangedEventHandler(this, &GenericPopup::OnActiveEventChanged));
  }
}

void GenericPopup::PressButton(Action& action) {
  if (!IsOpen()) return;
  // Moved into a local before closing, because OnPopupClosed clears the slots; the local outlives
  // that, and the emptied slot cannot run the action again. A button with no action just closes
  // the popup.
  Action taken = std::exchange(action, nullptr);
  // The qualified call goes straight to the base. An unqualified one would reach the override
  // below and run the close action as well.
  Popup::OnCloseClicked();
  if (taken) taken();
}

// Same order as PressButton, with the close action: take it, close, then run it.
void GenericPopup::OnCloseClicked() {
  if (!IsOpen()) return;
  Action taken = std::exchange(_closeAction, nullptr);
  Popup::OnCloseClicked();
  if (taken) taken();
}

// Leaves the close action in its slot without running it; OnPopupClosed clears it.
void GenericPopup::ClosePopup() { Popup::OnCloseClicked(); }

void GenericPopup::OnPopupClosed() {
  if (GenericPopupImage* image = _genericPopupImage.get()) image->Deinitialize();
  UnsubscribeFromEventQuery();
  // A popup closed by the queue, not dismissed: its actions belong to that opening only.
  _greenButtonAction = nullptr;
  _redButtonAction = nullptr;
  _goldButtonAction = nullptr;
  _closeAction = nullptr;
  // The base comes last, after this class has let go of what belongs to the opening.
  Popup::OnPopupClosed();
}

void GenericPopup::OnDestroy() {
  // Needed here too, for a popup destroyed while still subscribed, and before the reset, since
  // unsubscribing goes through the query.
  UnsubscribeFromEventQuery();
  _emergencyExpansionsEventQuery.reset();
  _clicks.clear();
  Popup::OnDestroy();
}

// ---- template ----

namespace {

// Adds a centred row with a spacing of 10 and returns the group, whose game object then serves as
// the parent of the row's elements.
ui::layout::CultureHorizontalLayoutGroup& Row(const std::string& name, host::GameObject& parent, host::Vector2 size,
                                             host::Vector2 position = {0, 0}) {
  auto& group = parts::Element(name, parent, size, position).Add<ui::layout::CultureHorizontalLayoutGroup>();
  group.SetChildAlignment(host::TextAnchor::MiddleCenter);
  group.SetSpacing(10);
  return group;
}

host::Image& Picture(const std::string& name, host::GameObject& parent, host::Vector2 size,
                     host::Vector2 position = {0, 0}) {
  return parts::Element(name, parent, size, position).Add<host::Image>();
}

ui::widgets::EventBadge& Badge(host::GameObject& parent) {
  host::GameObject& object = parts::Element("EventBadge", parent, {80, 80});
  auto& badge = object.Add<ui::widgets::EventBadge>();
  // Starts switched off, so a button that was not filled yet shows no badge.
  object.SetActive(false);
  return badge;
}

// Builds one button and wires its references in the given record. The upper label and the upper
// currency share one position above the face, and the two layouts share the face itself, where
// SetButton switches one on and the other off.
void BuildButton(const std::string& name, host::GameObject& parent, host::Vector2 position, host::Color color,
                 GenericPopupButton& button) {
  host::GameObject& root = parts::Element(name, parent, {260, 200}, position);
  button._root = &root;
  button._upperLabel = &parts::Label("UpperLabel", root, {260, 40}, {0, 80});
  host::GameObject& upperCurrency = parts::Element("UpperCurrency", root, {200, 40}, {0, 80});
  auto& currencyView = upperCurrency.Add<ui::CurrencyView>();
  currencyView._icon = &Picture("Icon", upperCurrency, {40, 40}, {-60, 0});
  currencyView._amountText = &parts::Label("Amount", upperCurrency, {140, 40}, {30, 0});
  button._upperCurrencyView = &currencyView;
  host::GameObject& face = parts::Element("Button", root, {260, 110}, {0, -20});
  host::Image& background = face.Add<host::Image>();
  background.SetColor(color);
  auto& with = Row("WithIcon", face, {260, 110});
  button._buttonWithIconRoot = &with;
  // Icon 60, spacing 10 and label 180 add up to 250 of the row's 260.
  button._icon = &Picture("Icon", with.gameObject(), {60, 60});
  button._buttonWithIconLabel = &parts::Label("Label", with.gameObject(), {180, 80});
  button._buttonWithIconEventBadge = &Badge(with.gameObject());
  auto& without = Row("WithoutIcon", face, {260, 110});
  button._buttonWithoutIconRoot = &without;
  button._buttonWithoutIconLabel = &parts::Label("Label", without.gameObject(), {240, 80});
  button._buttonWithoutIconBadge = &Badge(without.gameObject());
  // Added last because its settings point at the background and at both labels, which must exist
  // by then. Both labels are handed over since either layout may be the one in use.
  button._button = &face.Add<ui::buttons::VRNButton>(ui::buttons::VRNButtonSettings{
      .buttonImage = &background, .texts = {button._buttonWithIconLabel.get(), button._buttonWithoutIconLabel.get()}});
}

HUDCurrencyBar& BuildGoldBar(host::GameObject& parent) {
  host::GameObject& root = parts::Element("GoldCurrencyBar", parent, {320, 80}, {0, 640});
  auto& bar = root.Add<HUDCurrencyBar>();
  bar._currencyType = foundation::CurrencyType::Gold;
  host::Image& icon = Picture("Icon", root, {70, 70}, {-120, 0});
  bar._currencyLabel = &parts::Label("Amount", root, {220, 60}, {40, 0});
  host::GameObject& punch = host::GameObject::Create("IconPunch", &root);
  // The track runs the icon's scale from 1.3 back to 1 in 0.2 seconds. It lives on an object of
  // its own and is made before the tweener, which takes a pointer to it.
  auto& track = punch.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
      .component = &icon.gameObject().transform(), .from = {1.3f, 1.3f, 1}, .to = {1, 1, 1}, .timing = {.duration = 0.2f}});
  bar._iconTweener = &punch.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&track}});
  host::GameObject& banner = parts::Element("SaleBanner", root, {200, 40}, {0, -55});
  bar._saleBannerView = &banner.Add<ui::timers::SaleBannerView>();
  bar._salesBannerRoot = &banner;
  banner.SetActive(false);
  return bar;
}

}  // namespace

GenericPopup& GenericPopup::Build() {
  PopupFrame frame = BuildPopupFrame("GenericPopup");
  auto& popup = frame.root.Add<GenericPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._windowLayoutElement = &panel.Add<host::LayoutElement>();
  popup._titleLabel = &parts::Label("Title", panel, {800, 90}, {0, 500});
  popup._subtitleLabel = &parts::Label("Subtitle", panel, {800, 60}, {0, 420});

  // Image 300, spacing 10 and texts 540 take 850 of the 860 width.
  auto& content = Row("Content", panel, {860, 420}, {0, 150});
  // The row holding both the image and the texts is the group that SetIcons realigns.
  popup._textLayoutGroups.emplace_back(&content);
  host::GameObject& imageObject = parts::Element("Image", content.gameObject(), {300, 300});
  auto& image = imageObject.Add<GenericPopupImage>();
  image._layoutElement = &imageObject.Add<host::LayoutElement>();
  // The three kinds of large image lie on top of each other under this root, so one switch hides
  // them together and SetLargeImage picks one of them.
  image._imageRoot = &parts::Element("ImageRoot", imageObject, {300, 300});
  host::GameObject& buildingRoot = parts::Element("Building", *image._imageRoot, {300, 300});
  image._buildingImageRoot = &buildingRoot;
  image._largeImageWithBackgroundRoot = &parts::Element("WithBackground", *image._imageRoot, {300, 300});
  Picture("Background", *image._largeImageWithBackgroundRoot, {300, 300});
  image._largeImageWithBackground = &Picture("Icon", *image._largeImageWithBackgroundRoot, {240, 240});
  image._largeImageWithoutBackgoundRoot = &parts::Element("WithoutBackground", *image._imageRoot, {300, 300});
  image._largeImageWithoutBackgound = &Picture("Icon", *image._largeImageWithoutBackgoundRoot, {300, 300});
  // A child of the image object, not of ImageRoot, so that it can show while no large image does.
  image._smallImage = &Picture("SmallIcon", imageObject, {120, 120}, {110, -110});
  popup._genericPopupImage = &image;
  host::GameObject& texts = parts::Element("Texts", content.gameObject(), {540, 420});
  popup._bodyLabel = &parts::Label("Body", texts, {540, 300}, {0, 50});
  popup._warningLabel = &parts::Label("Warning", texts, {540, 100}, {0, -160});

  // The buttons stand 290 apart and are 260 wide, which leaves 30 between neighbours; a wider
  // button needs a wider step.
  BuildButton("GreenButton", panel, {-290, -380}, parts::ButtonColor, popup._greenButton);
  BuildButton("RedButton", panel, {0, -380}, host::Color{0.75f, 0.22f, 0.20f, 1}, popup._redButton);
  BuildButton("GoldButton", panel, {290, -380}, host::Color{0.90f, 0.70f, 0.15f, 1}, popup._goldButton);
  // The plus button comes with the currency shop.
  popup._goldCurrencyBar = &BuildGoldBar(panel);
  popup._closeButton = &parts::Button("CloseButton", panel, {100, 100}, {400, 550}, "");
  return popup;
}

// Wires the same references as the image part of GenericPopup::Build, so a reference added to the
// class has to be set in both places. The caller fills the slot through Initialize and releases a
// building through Deinitialize.
GenericPopupImage& GenericPopupImage::Build(host::GameObject& parent, host::Vector2 position) {
  host::GameObject& imageObject = parts::Element("Image", parent, {300, 300}, position);
  auto& image = imageObject.Add<GenericPopupImage>();
  image._layoutElement = &imageObject.Add<host::LayoutElement>();
  image._imageRoot = &parts::Element("ImageRoot", imageObject, {300, 300});
  image._buildingImageRoot = &parts::Element("Building", *image._imageRoot, {300, 300});
  image._largeImageWithBackgroundRoot = &parts::Element("WithBackground", *image._imageRoot, {300, 300});
  image._largeImageWithBackground =
      &parts::Element("Icon", *image._largeImageWithBackgroundRoot, {240, 240}).Add<host::Image>();
  image._largeImageWithoutBackgoundRoot = &parts::Element("WithoutBackground", *image._imageRoot, {300, 300});
  image._largeImageWithoutBackgound =
      &parts::Element("Icon", *image._largeImageWithoutBackgoundRoot, {300, 300}).Add<host::Image>();
  image._smallImage = &parts::Element("SmallIcon", imageObject, {120, 120}, {110, -110}).Add<host::Image>();
  return image;
}

// Passes the builder function on, not a finished popup.
PopupTemplate GenericPopup::Template() { return PopupTemplate::Of<GenericPopup>(&GenericPopup::Build); }

}  // namespace fernwake::popups
