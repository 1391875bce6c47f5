/*
 * Reads the content packs and resolves what each of their variants grants into a reward. Data
 * flows from the root to the packs, from a pack to its nested variants, and from a variant to
 * ReadReward, which looks up buildings and walkers in the two lists passed down all the way. Those
 * lists must therefore be filled before the packs are read. Later searches run over the finished
 * records in their stored order, and the first match wins.
 */
#include "app/records/content_pack_properties.h"

#include "app/records/grid_tile_properties.h"
#include "foundation/text/enum_extensions.h"

namespace fernwake::app {

using foundation::WalkerUnlockType;

namespace {

// Each part of the reward is optional, so a node with none of the keys gives a reward built from
// default currencies and two empty lists.
app::Reward ReadReward(const IPropertyDictionary& node, const BuildingPropertiesList& buildings,
                       const WalkerPropertiesList& walkers) {
  Currencies currencies = node.GetOptionalProperty<Currencies>("currencies", Currencies());
  std::vector<const TARNBuildingProperties*> rewardBuildings =
      PropertyDictionaryExtensions::GetOptionalBuildingPropertiesList(node, buildings, "buildings");
  const WalkerUnlockType unlockType =
      node.GetOptionalProperty<WalkerUnlockType>("walkerUnlockType", WalkerUnlockType::None);

  std::vector<const WalkerProperties*> rewardWalkers;
  // Walks the flags in the order of the enum's table, so the walkers come out grouped by flag. If
  // a node asks for two flags, the walkers of the flag listed first in the table precede those of
  // the other, whatever order the node names them in.
  for (const auto& member : foundation::EnumInfo<WalkerUnlockType>::Values) {
    const WalkerUnlockType flag = member.second;
    // None is itself an entry of the table but stands for no unlock, so it must not select
    // walkers.
    if (flag == WalkerUnlockType::None || !foundation::EnumExtensions::Contains(unlockType, flag)) continue;
    for (const WalkerProperties* walker : walkers.GetWalkerPropertiesList([flag](const WalkerProperties& w) {
           return foundation::EnumExtensions::Contains(w.UnlockType(), flag);
         })) {
      rewardWalkers.push_back(walker);
    }
  }
  return app::Reward(std::move(currencies), rewardBuildings, rewardWalkers);
}

}  // namespace

// An absent price is stored as Currency::Invalid() and not as an amount of zero, so code that
// charges for a variant has to check for it first. The reward is resolved here once, and not
// looked up again when the variant is granted.
ContentPackVariantProperties::ContentPackVariantProperties(const IPropertyDictionary& node,
                                                           const BuildingPropertiesList& buildings,
                                                           const WalkerPropertiesList& walkers)
    : _fullBaseKey(node.FullBaseKey()),
      _iapGameProductName(node.GetOptionalProperty<std::string>("iap", std::string())),
      _fullPriceIAPGameProductName(node.GetOptionalProperty<std::string>("fullPriceIap", std::string())),
      _currencyCost(node.GetOptionalProperty<Currency>("currencyCost", Currency::Invalid())),
      _discountedCurrencyCost(node.GetOptionalProperty<Currency>("discountedCurrencyCost", Currency::Invalid())),
      _largeFramesAmount(node.GetOptionalProperty<int32_t>("largeFramesAmount", 1)),
      _isHiddenVariant(node.GetOptionalProperty<bool>("isHiddenVariant", false)),
      _reward(ReadReward(node, buildings, walkers)) {}

std::vector<ContentPackVariantProperties> ContentPackVariantProperties::CreateAllNested(
    const IPropertyDictionary& node, const BuildingPropertiesList& buildings, const WalkerPropertiesList& walkers) {
  // The lambda holds both lists by reference, which is enough because the variants are built
  // before this call returns.
  return node.GetAllNestedPropertyDictionariesWithType(PropertiesTypeKey, [&](const IPropertyDictionary& child) {
    return ContentPackVariantProperties(child, buildings, walkers);
  });
}

// The event type and the exclusive flag are required, while the premium shop flag is off unless
// the node sets it. A pack without variants is still kept; a search in it simply finds nothing.
ContentPackProperties::ContentPackProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings,
                                             const WalkerPropertiesList& walkers)
    : _fullBaseKey(node.FullBaseKey()),
      _contentPackEventType(node.GetProperty<foundation::ContentPackType>("contentPackEventType")),
      _isExclusive(node.GetProperty<bool>("isExclusive")),
      _availableInPremiumShop(node.GetOptionalProperty<bool>("availableInPremiumShop", false)),
      _contentPackVariants(ContentPackVariantProperties::CreateAllNested(node, buildings, walkers)) {}

std::vector<ContentPackProperties> ContentPackProperties::CreateAll(const IPropertyDictionaryRoot& root,
                                                                    const BuildingPropertiesList& buildings,
                                                                    const WalkerPropertiesList& walkers) {
  return root.GetPropertyDictionariesWithType(PropertiesTypeKey, [&](const IPropertyDictionary& node) {
    return ContentPackProperties(node, buildings, walkers);
  });
}

// The out parameter is written on both paths, so a caller never keeps a pointer from an earlier
// search. On success it leads into this pack's own vector and must not outlive the pack.
bool ContentPackProperties::TryGetContentPackVariant(const VariantPredicate& predicate,
                                                     const ContentPackVariantProperties*& variant) const {
  for (const ContentPackVariantProperties& candidate : _contentPackVariants) {
    if (predicate(candidate)) {
      variant = &candidate;
      return true;
    }
  }
  variant = nullptr;
  return false;
}

// The sorting names come from the single settings record, the packs from the root entries tagged
// with the pack type. The two are not matched against each other here.
ContentPacksProperties::ContentPacksProperties(const IPropertyDictionaryRoot& root,
                                               const BuildingPropertiesList& buildings,
                                               const WalkerPropertiesList& walkers)
    : _contentSorting(records_detail::RootNode(root, PropertiesBaseKey).GetPropertyList<std::string>("contentSorting")),
      _contentPacks(ContentPackProperties::CreateAll(root, buildings, walkers)) {}

// Compares the full base key, so a bare base key finds a pack only where the two are the same.
const ContentPackProperties* ContentPacksProperties::GetProperties(std::string_view fullBaseKey) const {
  for (const ContentPackProperties& pack : _contentPacks) {
    if (pack.FullBaseKey() == fullBaseKey) return &pack;
  }
  return nullptr;
}

// Pack order counts before variant order: if the last variant of the first pack and the first
// variant of the second pack both match, the one in the first pack is returned.
const ContentPackVariantProperties* ContentPacksProperties::GetContentPackVariant(
    const ContentPackProperties::VariantPredicate& predicate) const {
  const ContentPackVariantProperties* variant = nullptr;
  for (const ContentPackProperties& pack : _contentPacks) {
    if (pack.TryGetContentPackVariant(predicate, variant)) return variant;
  }
  return nullptr;
}

}  // namespace fernwake::app
