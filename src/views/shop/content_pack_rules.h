#pragma once
// The rules of the content pack popup and the premium shop that need no UI tree: the sale's
// discount and its text, the order and frame size of a variant's rewards, the gradient of a frame's
// rarity, the visible variants of a pack, and which packs the premium shop lists.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_properties.h"
#include "app/records/content_pack_properties.h"
#include "app/records/walker_properties.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "ui/gradients/gradient_settings.h"

namespace fernwake::app {
class Properties;
}  // namespace fernwake::app

namespace fernwake::views {

// The discount text: " {X}%\nOFF" with the percentage in place of "{X}".
inline constexpr const char* ContentPackDiscountPriceText = " {X}%\nOFF";

// (old − price) ÷ old × 100 in single precision, rounded to the nearest integer, halves to even.
// None unless both prices are above 0: a product the store has not priced yet has no discount.
std::optional<int32_t> ContentPackDiscountPercentage(foundation::decimal price, foundation::decimal oldPrice);
std::string ContentPackDiscountText(int32_t percentage);

// One framed reward of a variant, in display order.
struct ContentPackFrame {
  enum class Kind { Building, Card, Currency };
  Kind kind = Kind::Currency;
  // Buildings: the record and how often the reward lists it.
  const app::TARNBuildingProperties* building = nullptr;
  int32_t amount = 1;
  // Cards and currencies.
  app::Currency currency = app::Currency::Invalid();
  bool large = false;
  // Orders the opening animations.
  int32_t index = 0;
  // The walker the last large frame shows beside its reward, with its own index.
  const app::WalkerProperties* walker = nullptr;
  int32_t walkerIndex = -1;
};

// A card currency's animal rarity; none for a currency with no card record.
using CardRarityLookup = std::function<std::optional<foundation::AnimalRarity>(const std::string& currencyName)>;
// Through the card records and their animals' records.
CardRarityLookup CardRaritiesOf(const app::Properties& properties);

// The frames of a reward: buildings (once each) and cards sorted by rarity, highest first, and
// within a rarity by the sorting entries (building type names, or "Card"); then the unsorted
// buildings, cards and the other currencies. The first `largeFramesAmount` frames are large; the
// reward's first walker joins the last large frame when every large frame is used.
std::vector<ContentPackFrame> BuildContentPackFrames(const app::Reward& reward, int32_t largeFramesAmount,
                                                     const std::vector<std::string>& contentSorting,
                                                     const CardRarityLookup& cardRarity);

// The inner frame's gradient of a rarity; an unknown value is logged and drawn as Common.
ui::FrameGradientType ContentPackFrameGradient(foundation::VisualRarity rarity);

// The variants that are not hidden, in list order.
std::vector<const app::ContentPackVariantProperties*> VisibleContentPackVariants(const app::ContentPackProperties& pack);

// One listed pack of the premium shop: its position counts over every offered pack, so a skipped
// exclusive pack still takes its place.
struct PremiumShopListing {
  const app::ContentPackProperties* pack = nullptr;
  int32_t position = 0;
  bool exclusive = false;
};
// The packs offered in the premium shop in reverse balance order; an exclusive one only while its
// event runs (`eventRuns` of its pack type).
std::vector<PremiumShopListing> PremiumShopListings(const app::ContentPacksProperties& packs,
                                                    const std::function<bool(foundation::ContentPackType)>& eventRuns);

}  // namespace fernwake::views
