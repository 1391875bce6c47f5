#pragma once
// The frames of shop items: per style a frame sprite, a header colour and the text styles of the
// header and the subtitle, the collection that holds them by type, and the view that applies one.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "foundation/text/enum_extensions.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/color.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "ui/collections/asset_collection.h"
#include "ui/ports/content.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui::buttons {

enum class ShopFrameStyleType : int32_t {
  None = -1, Cash = 0, Gold = 1, Cranes = 2, BasicTokens = 3, ExploreTokens = 4, XP = 5, WildTokens = 6,
};

struct ShopFrameStyle {
  std::shared_ptr<host::Sprite> FrameSprite;
  host::Color HeaderColor{1, 1, 1, 1};
  TextStyleType HeaderTextStyle = TextStyleType::None;
  TextStyleType SubtitleTextStyle = TextStyleType::None;
};

using ShopFrameStylePtr = std::shared_ptr<const ShopFrameStyle>;

struct ShopFrameStyleItem : SerializableDictionary<ShopFrameStyleType, ShopFrameStylePtr> {
  using SerializableDictionary::SerializableDictionary;
};

class ShopFrameStyleAssetCollection
    : public DictionaryAssetCollection<ShopFrameStyleItem, ShopFrameStyleType, ShopFrameStylePtr,
                                       ShopFrameStyleAssetCollection> {};

struct ShopFrameStyleViewSettings {
  // Applied at the first frame.
  ShopFrameStyleType initialShopFrameStyle = ShopFrameStyleType::None;
  // The header text.
  host::Ref<VRNText> textStyleView{};
  // Optional.
  host::Ref<VRNText> subtitleTextStyleView{};
  host::Ref<host::Image> frameImage{};
  host::Ref<host::Image> headerImage{};
};

class ShopFrameStyleView : public host::Behaviour {
 public:
  explicit ShopFrameStyleView(ShopFrameStyleViewSettings settings = {}) : _s(settings) {}

  // None does nothing, and so does a type the collection lacks (it warns).
  void ApplyStyle(ShopFrameStyleType type);
  void ApplyStyle(const ShopFrameStyle& style);

 protected:
  void OnFirstFrame() override { ApplyStyle(_s.initialShopFrameStyle); }

 private:
  ShopFrameStyleViewSettings _s;
};

}  // namespace fernwake::ui::buttons

namespace fernwake::foundation {
#define FW_UI_V(E, N) std::pair<std::string_view, E>{#N, E::N}
template <>
struct EnumInfo<ui::buttons::ShopFrameStyleType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, ui::buttons::ShopFrameStyleType> Values[] = {
      FW_UI_V(ui::buttons::ShopFrameStyleType, None),          FW_UI_V(ui::buttons::ShopFrameStyleType, Cash),
      FW_UI_V(ui::buttons::ShopFrameStyleType, Gold),          FW_UI_V(ui::buttons::ShopFrameStyleType, Cranes),
      FW_UI_V(ui::buttons::ShopFrameStyleType, BasicTokens),   FW_UI_V(ui::buttons::ShopFrameStyleType, ExploreTokens),
      FW_UI_V(ui::buttons::ShopFrameStyleType, XP),            FW_UI_V(ui::buttons::ShopFrameStyleType, WildTokens)};
};
#undef FW_UI_V
}  // namespace fernwake::foundation
