#pragma once
// What the views read of downloaded event content. The online services implement these; until
// they land only tests provide them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "economy/boosts/boost_ports.h"
#include "foundation/anim/sprite_animator.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "host/math/vector.h"
#include "host/render/sprite.h"
#include "ui/collections/currency_sprite_types.h"

namespace fernwake::ui {

// The look of a text; None leaves the current look unchanged.
enum class TextStyleType : int32_t {
  None = -1, BlackDefault = 0, BrownDefault = 1, RedDefault = 2, BlueDefault = 3, BrownDarkDefault = 4,
  GreenDarkDefault = 5, BrownLightDefault = 6, BlackShSt = 7, BeigeShSt = 8, GreenShSt = 9, OrangeShSt = 10,
  RedShSt = 11, GreenGr = 12, RedGr = 13, BrownGr = 14, GoldGr = 15, BlueGr = 16, DarkBrownGr = 17, GreyGr = 18,
  DarkBeigeGr = 19, GreenSh = 20, BrownSh = 21, GoldSh = 22, BlueSh = 23, BordeauxSh = 24, SilverSp = 25,
  BeigeLightDefault = 26, GoldSp = 27, TurquoiseDefault = 28, TurquoiseDarkGr = 29, TurquoiseDarkGr02 = 30,
  YellowDefault = 31,
};

// One downloaded asset: images, sprite sheets and texts by key.
class LoadedAsset {
 public:
  virtual ~LoadedAsset() = default;
  // The first sprite stored under the key; false with "Missing image with key '<key>'" when the key
  // is absent, false when the sprite is missing.
  virtual bool TryGetImage(const std::string& key, std::shared_ptr<host::Sprite>& sprite,
                           std::string& error) const = 0;
  // The frames and the sheet's dimensions (frames across and down).
  virtual bool TryGetSpriteSheet(const std::string& key, foundation::SharedSpriteList& frames,
                                 host::Vector2Int& dimensions, std::string& error) const = 0;
  virtual bool TryGetText(const std::string& key, foundation::LocalizedString& text, TextStyleType& style,
                          std::string& error) const = 0;
};

// One downloadable content key of an event; the boosts hand it through as their event's asset.
class RequestableAsset : public economy::RequestableAsset {
 public:
  // The loaded asset (loaded once and kept), or none while the download is not fulfilled.
  virtual std::shared_ptr<const LoadedAsset> LoadAsset() = 0;
  // Raised when the download completes.
  host::Event<RequestableAsset&> AssetDownloadedEvent;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

namespace RequestableAssetEventUtilities {
// The image key of a boost's HUD button in its event's asset: the boost type's name + "HUDButton".
std::string GetBoostHUDButton(foundation::BoostType boostType);
// The image key of a boost's icon: the boost type's name + "Icon".
std::string GetBoostIcon(foundation::BoostType boostType);
// The image key of a currency's balloon: the currency name + "Balloon".
std::string GetCurrencyBalloonKey(std::string_view currencyName);
// The asset key of an event currency's icon: the name followed by "SmallIcon", "MediumIcon",
// "LargeIcon" or "SpecialIcon" ("MediumIcon" for a size outside the four).
std::string GetCurrencyIconKey(std::string_view currencyName, CurrencySpriteSize size);
}  // namespace RequestableAssetEventUtilities

}  // namespace fernwake::ui

namespace fernwake::foundation {
#define FW_UI_V(E, N) std::pair<std::string_view, E>{#N, E::N}
template <>
struct EnumInfo<ui::TextStyleType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, ui::TextStyleType> Values[] = {FW_UI_V(ui::TextStyleType, None), FW_UI_V(ui::TextStyleType, BlackDefault),
                   FW_UI_V(ui::TextStyleType, BrownDefault), FW_UI_V(ui::TextStyleType, RedDefault),
                   FW_UI_V(ui::TextStyleType, BlueDefault), FW_UI_V(ui::TextStyleType, BrownDarkDefault),
                   FW_UI_V(ui::TextStyleType, GreenDarkDefault), FW_UI_V(ui::TextStyleType, BrownLightDefault),
                   FW_UI_V(ui::TextStyleType, BlackShSt), FW_UI_V(ui::TextStyleType, BeigeShSt),
                   FW_UI_V(ui::TextStyleType, GreenShSt), FW_UI_V(ui::TextStyleType, OrangeShSt),
                   FW_UI_V(ui::TextStyleType, RedShSt), FW_UI_V(ui::TextStyleType, GreenGr), FW_UI_V(ui::TextStyleType, RedGr),
                   FW_UI_V(ui::TextStyleType, BrownGr), FW_UI_V(ui::TextStyleType, GoldGr), FW_UI_V(ui::TextStyleType, BlueGr),
                   FW_UI_V(ui::TextStyleType, DarkBrownGr), FW_UI_V(ui::TextStyleType, GreyGr),
                   FW_UI_V(ui::TextStyleType, DarkBeigeGr), FW_UI_V(ui::TextStyleType, GreenSh),
                   FW_UI_V(ui::TextStyleType, BrownSh), FW_UI_V(ui::TextStyleType, GoldSh), FW_UI_V(ui::TextStyleType, BlueSh),
                   FW_UI_V(ui::TextStyleType, BordeauxSh), FW_UI_V(ui::TextStyleType, SilverSp),
                   FW_UI_V(ui::TextStyleType, BeigeLightDefault), FW_UI_V(ui::TextStyleType, GoldSp),
                   FW_UI_V(ui::TextStyleType, TurquoiseDefault), FW_UI_V(ui::TextStyleType, TurquoiseDarkGr),
                   FW_UI_V(ui::TextStyleType, TurquoiseDarkGr02), FW_UI_V(ui::TextStyleType, YellowDefault)};
};
#undef FW_UI_V
}  // namespace fernwake::foundation
