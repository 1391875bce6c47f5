/*
 * Builds plings as object trees in code instead of loading them from authored assets.
 * AddShippedPlings walks the values of PlingType and calls MakePlingTemplate for each, which picks
 * the pling class and hands the template a builder calling MakePling. MakePling creates the
 * objects and tweeners first, then stores their addresses in the pling's fields, so a new field
 * that a pling reads must be wired there too.
 */
#include "views/island/pling_templates.h"

#include <memory>
#include <string>
#include <type_traits>

#include "foundation/anim/animated_sprite.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/tweening/tracks.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/event_image.h"

namespace fernwake::views::pling_templates {

namespace {

namespace parts = popups::parts;
using host::GameObject;
using ui::PlingType;
namespace tweening = ui::tweening;

constexpr host::Vector2 LabelSize{160, 50};
constexpr host::Vector2 IconSize{50, 50};

host::Image& Picture(const std::string& name, GameObject& parent, host::Vector2 position) {
  host::Image& image = parts::Element(name, parent, IconSize, position).Add<host::Image>();
  // Keeps the picture out of pointer hit tests, so it takes no taps meant for what lies beneath.
  image.raycastTarget = false;
  return image;
}

// The root scales in; its "Float" child, which holds what the pling shows, rises.
template <class P>
P& MakePling(const std::string& name) {
  GameObject& root = GameObject::Create(name);
  host::RectTransform::Ensure(root).SetSizeDelta(LabelSize);
  // Each track is added before its tweener, because the tweener's settings take the track's
  // address. Scale runs on the root and the rise on the child, so the float never overwrites the
  // root's own position.
  auto& scale = root.Add<tweening::TransformScaleTweenerTrack>(tweening::TransformScaleTweenerTrack::Settings{
      .component = &root.transform(), .from = {0, 0, 1}, .to = {1, 1, 1}, .timing = {.duration = IntroSeconds}});
  auto& intro = root.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&scale}});
  GameObject& content = parts::Element("Float", root, LabelSize);
  auto& rise = content.Add<tweening::TransformLocalPositionYTweenerTrack>(
      tweening::TransformLocalPositionYTweenerTrack::Settings{
          .component = &content.transform(), .from = 0, .to = FloatHeight, .timing = {.duration = FloatSeconds}});
  auto& move = content.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&rise}});
  P& pling = root.Add<P>();
  pling._valueLabel = &parts::Label("Value", content, LabelSize);
  pling._introTweener = &intro;
  pling._moveTweener = &move;
  // The choice is made at compile time because the fields set in each branch belong to that pling
  // class; a plain pling takes neither branch.
  if constexpr (std::is_same_v<P, ui::CurrencyPling>) {
    // The currency beside the amount; with a multiplier the star and its extra amount instead.
    host::Image& currency = Picture("Currency", content, {-LabelSize.x / 2 - IconSize.x / 2, 0});
    pling._currencyImage = &currency.gameObject();
    pling._animatedSpriteImages = {&currency.gameObject().Add<foundation::AnimatedSpriteImage>(
        foundation::AnimatedSpriteSettings{.sprites = nullptr, .playOnStart = true}, &currency)};
    // Same spot as the currency picture: x = -160/2 - 50/2 = -105, just left of a centred label.
    // The two would overlap if shown together, so the star starts hidden.
    pling._starBadge = &Picture("Star", content, {-LabelSize.x / 2 - IconSize.x / 2, 0}).gameObject();
    pling._extraXpText = &parts::Element("Extra", content, LabelSize, {0, -LabelSize.y});
    pling._extraValueLabel = &parts::Label("ExtraValue", *pling._extraXpText, LabelSize);
    pling._starBadge->SetActive(false);
    pling._extraXpText->SetActive(false);
  } else if constexpr (std::is_same_v<P, ui::EventCurrencyPling>) {
    host::Image& icon = Picture("EventIcon", content, {-LabelSize.x / 2 - IconSize.x / 2, 0});
    pling._eventImage = &icon.gameObject().Add<ui::widgets::EventImage>(&icon);
  }
  return pling;
}

}  // namespace

ui::PlingTemplatePtr MakePlingTemplate(PlingType type) {
  const std::string name = std::string(foundation::EnumExtensions::EnumName(type)) + "Pling";
  switch (type) {
    case PlingType::Currency:
      // The builder captures the name by value, since it outlives this call along with the
      // template.
      return std::make_shared<const host::Template<ui::Pling>>(
          name, [name]() -> ui::Pling& { return MakePling<ui::CurrencyPling>(name); });
    case PlingType::EventCurrency:
      return std::make_shared<const host::Template<ui::Pling>>(
          name, [name]() -> ui::Pling& { return MakePling<ui::EventCurrencyPling>(name); });
    default:
      return std::make_shared<const host::Template<ui::Pling>>(
          name, [name]() -> ui::Pling& { return MakePling<ui::Pling>(name); });
  }
}

size_t AddShippedPlings(ui::PlingAssetCollection& plings) {
  size_t added = 0;
  for (const auto& [label, type] : foundation::EnumInfo<PlingType>::Values) {
    // Appends without checking for existing entries, so a second call on the same collection would
    // add each type again.
    plings.Assets().emplace_back(type, MakePlingTemplate(type));
    ++added;
  }
  return added;
}

}  // namespace fernwake::views::pling_templates
