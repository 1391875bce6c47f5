#pragma once
// What the views read of downloaded event content, and the keys they ask it for.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "economy/boosts/boost_ports.h"
#include "events/ports/requestable_assets.h"
#include "foundation/anim/sprite_animator.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "host/math/vector.h"
#include "host/render/sprite.h"
#include "ui/collections/currency_sprite_types.h"

namespace fernwake::ui {

// The content types live with the live events; the views keep their old names.
using foundation::TextStyleType;
using events::LoadedAsset;
using events::RequestableAsset;
using events::TextMetaData;

class VRNText;

namespace RequestableAssetEventUtilities {
// The currency's name text key, as the live events spell it.
using events::RequestableAssetEventUtilities::GetCurrencyNameKey;
// Puts the asset's text of the key, its parameters filled in, into the text component, with its
// style when applyStyle holds. Without an asset nothing happens; a key the asset lacks leaves the
// text as it was (logged); a text whose placeholders do not match its parameters is shown as it
// stands (logged), since formatting it would fail while its popup opens.
void ApplyText(VRNText& text, const std::string& textKey, const LoadedAsset* loadedAsset, bool applyStyle);
// The image key of a boost's HUD button in its event's asset: the boost type's name + "HUDButton".
std::string GetBoostHUDButton(foundation::BoostType boostType);
// The image key of a boost's icon: the boost type's name + "Icon".
std::string GetBoostIcon(foundation::BoostType boostType);
// The image key of a boost's banner: the boost type's name + "Banner".
std::string GetBoostBanner(foundation::BoostType boostType);
// The image key of a currency's balloon: the currency name + "Balloon".
std::string GetCurrencyBalloonKey(std::string_view currencyName);
// The asset key of an event currency's icon: the name followed by "SmallIcon", "MediumIcon",
// "LargeIcon" or "SpecialIcon" ("MediumIcon" for a size outside the four).
std::string GetCurrencyIconKey(std::string_view currencyName, CurrencySpriteSize size);
}  // namespace RequestableAssetEventUtilities

}  // namespace fernwake::ui

