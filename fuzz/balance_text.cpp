// Any text through the balance file parser into a key tree, then a typed read of every kind at
// every key it defined, and every balance record list and group built from the tree, with the
// derived values the records promise (a chest pays within its range, only a building wholly on land
// checks for a road). Loading may refuse the text (a duplicate key), and a read or a record may
// refuse a value or a missing key, each with a PropertyError; nothing may crash or throw anything
// else. Seeded with the shipped balance file among others.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/properties/balance_text.h"
#include "app/properties/properties_file_parser.h"
#include "app/properties/property_dictionary.h"
#include "app/records/animal_properties.h"
#include "app/records/building_properties_list.h"
#include "app/records/balance_groups.h"
#include "app/records/card_pack_properties.h"
#include "app/records/card_properties.h"
#include "app/records/iap_properties.h"
#include "app/records/island_properties.h"
#include "app/records/name_suggestion_properties.h"
#include "app/records/reward_item_properties.h"
#include "app/records/special_deal_properties.h"
#include "app/records/walker_balloon_properties.h"
#include "app/records/walker_properties.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"
#include "foundation/general/range.h"
#include "host/core/log.h"
#include "fuzz_text.h"

using namespace fernwake;
using namespace fernwake::app;

namespace {

// Reads one key as a single value and as a list of the same kind. Only PropertyError counts as a
// refusal; another exception passes through and ends the run as a crash.
template <class M>
void Read(const IPropertyDictionary& node, std::string_view key) {
  try {
    (void)node.GetProperty<M>(key);
  } catch (const PropertyError&) {
  }
  // A try of its own, so that a refused single value does not skip the list read.
  try {
    (void)node.GetPropertyList<M>(key);
  } catch (const PropertyError&) {
  }
}

void ReadEveryKind(const IPropertyDictionary& node, std::string_view key) {
  // The key came from a line of the file, so its node must report it, even when the value suits
  // none of the kinds read below.
  if (!node.HasProperty(key)) std::abort();
  Read<std::string>(node, key);
  Read<bool>(node, key);
  Read<int32_t>(node, key);
  Read<int64_t>(node, key);
  Read<float>(node, key);
  Read<double>(node, key);
  Read<foundation::decimal>(node, key);
  Read<Currency>(node, key);
  Read<Currencies>(node, key);
  Read<foundation::DateTime>(node, key);
  Read<foundation::CurrencyType>(node, key);
  Read<foundation::SurfaceType>(node, key);
  Read<std::pair<std::string, int32_t>>(node, key);
  Read<std::pair<foundation::CurrencyType, foundation::decimal>>(node, key);
  Read<foundation::Range<int32_t>>(node, key);
  Read<foundation::Range<float>>(node, key);
}

// The node that holds a file key, walked the way the parser stores it.
const IPropertyDictionary* Holder(const IPropertyDictionary& root, std::string_view& key) {
  // The key is both input and output: each turn moves it past one nested level, and on return it
  // is the last part, to be looked up in the returned node. It is a view, so the caller's text
  // must stay alive. A null result means a level on the path was not stored.
  const IPropertyDictionary* node = &root;
  std::string_view base;
  std::string_view rest;
  while (PropertyDictionary::TrySplitKey(key, base, rest)) {
    if (!node->TryGetNestedPropertyDictionary(base, node)) return nullptr;
    key = rest;
  }
  return node;
}

void Visit(const IPropertyDictionary& node, int depth) {
  // Limits the recursion, since the input decides how deeply keys nest. Nodes at depths 0 to 64
  // are visited and deeper ones are skipped.
  if (depth > 64) return;
  for (size_t i = 0; i < node.NestedPropertyDictionaryCount(); ++i) {
    const IPropertyDictionary& child = node.NestedPropertyDictionaryAt(i);
    // A child that has a type also makes its parent search for nested dictionaries of that type,
    // so siblings sharing a type repeat the same search.
    if (child.Type()) {
      (void)node.GetAllNestedPropertyDictionariesWithType(*child.Type(), [](const IPropertyDictionary& d) {
        return d.BaseKey();
      });
    }
    Visit(child, depth + 1);
  }
}

// Runs one group of records by itself: a PropertyError skips the rest of that group and the next
// one still runs. The checks inside use abort, not exceptions, so this handler cannot swallow
// them.
template <class F>
void Build(F&& build) {
  try {
    build();
  } catch (const PropertyError&) {
  }
}

void BuildRecords(const PropertyDictionary& tree) {
  const IPropertyDictionaryRoot& root = tree;
  std::unique_ptr<MultiplierProperties> multipliers;
  try {
    // The static type of the argument selects the constructor: the root interface here, the plain
    // dictionary in the handler. The fallback is needed because the building lists below
    // dereference the pointer. It runs outside any Build, so a PropertyError from it would end the
    // run.
    multipliers = std::make_unique<MultiplierProperties>(root);
  } catch (const PropertyError&) {
    multipliers = std::make_unique<MultiplierProperties>(static_cast<const IPropertyDictionary&>(tree));
  }
  Build([&] {
    BuildingPropertiesList list(root, *multipliers);
    for (const TARNBuildingProperties* building : list.AllBuildings()) {
      (void)building->ConstructionCost();
      (void)building->ConstructionInstantGoldCost();
      (void)building->ConstructionReward();
      (void)building->GetNextUnlockLevel(5);
      // The cast gives null for a building of another kind, which skips the level reads.
      if (const auto* facility = dynamic_cast<const FacilityBuildingProperties*>(building)) {
        for (const auto& level : facility->LevelPropertiesList()) {
          (void)level.ProfitPerStack();
          (void)level.TimedUpgradeCost();
          (void)level.InstantUpgradeReward();
          (void)level.UpgradeCompletionReward();
        }
        (void)facility->BuildingEventTimeGroupType();
      }
    }
    (void)list.GetAllRoadProperties();
    (void)list.GetBuildings(foundation::BuildingAvailability::All, foundation::BuildingType::AllBuildings);
    for (const auto& reward : list.ExpansionChestProperties().RewardProperties()) {
      const int64_t paid = reward.GenerateRewardValue();
      // Two cases. With a range of 10 to 50 both ends are allowed, so 50 passes and 51 aborts.
      // With a reversed range, such as 50 to 10, the only accepted payment is the minimum, 50.
      if (reward.MinimumReward() <= reward.MaximumReward()
              ? paid < reward.MinimumReward() || paid > reward.MaximumReward()
              : paid != reward.MinimumReward()) {
        std::abort();
      }
      (void)reward.GetReward();
    }
    // A second pass over the same buildings, for the road rule and for unlock queries at both ends
    // of int32_t, where careless arithmetic on a level would overflow.
    for (const TARNBuildingProperties* building : list.AllBuildings()) {
      // The road rule: a building that may stand on water never checks for a road.
      if (building->CheckForRoad() &&
          !foundation::EnumExtensions::Contains(foundation::SurfaceType::AnyTypeOfLand, building->SurfaceType())) {
        std::abort();
      }
      (void)building->IsUnlocked(INT32_MIN);
      (void)building->GetNextUnlockLevel(INT32_MAX);
      if (const auto* store = dynamic_cast<const FoodStorageBuildingProperties*>(building)) (void)store->NeedsType();
    }
  });
  // Each record list gets its own Build, so a bad entry in one does not keep the others from being
  // tried.
  Build([&] { (void)ZooLevelProperties::CreateAll(root); });
  Build([&] { (void)AnimalProperties::CreateAll(root); });
  Build([&] { (void)HabitatObjectProperties::CreateAll(root); });
  Build([&] { IslandPropertiesList islands(root); });
  Build([&] { WalkerPropertiesList walkers(root); });
  Build([&] {
    // The balloons: a kind shows for no negative time, and a token balloon's range is never empty.
    const WalkerBalloonSpawnerProperties balloons(root);
    for (const WalkerBalloonProperties* balloon : balloons.AllWalkerBalloonProperties()) {
      // Written as a negated comparison so that NaN fails too; a plain test for less than 0 would
      // let it pass.
      if (!(balloon->ShowDurationSeconds() >= 0)) std::abort();
      if (const auto* tokens = dynamic_cast<const BasicTokenBalloonProperties*>(balloon))
        if (tokens->MinBasicTokenAmount() > tokens->MaxBasicTokenAmount()) std::abort();
    }
    (void)balloons.AllWalkerBalloonGroupProperties();
  });
  Build([&] { (void)CardProperties::CreateAll(root); });
  Build([&] {
    // The packs: one per type at most, options only of enabled items of a chance above 0.
    const CardPackManagerProperties cardPacks(root);
    int seen = 0;
    for (const CardPackProperties& pack : cardPacks.AllCardPackProperties()) {
      // One bit per pack type: type 3 sets bit value 8, and a second pack of type 3 finds it
      // already set and aborts. The shift is on an int, so the enum's values must stay between 0
      // and 30.
      const int bit = 1 << static_cast<int>(pack.CardPackType());
      if ((seen & bit) != 0) std::abort();
      seen |= bit;
      for (const RewardItemProperties* item : pack.Rewards()) {
        if (!item->IsEnabled()) std::abort();
      }
      for (const CardPackRewardOptionProperties& option : pack.RewardOptions()) {
        for (const RewardItemProperties* item : option.Rewards()) {
          // An item in an option must be enabled and have a chance that is not approximately 0, so
          // tiny float remainders count as 0 as well.
          if (!item->IsEnabled() || RewardItemProperties::ApproximatelyEqual(item->Chance(), 0.0f)) std::abort();
          (void)item->IsChanceItem();
        }
        // The two must be opposites. Equal values mean an option that claims rewards but has none,
        // or the reverse.
        if (option.HasRewards() == option.Rewards().empty()) std::abort();
      }
    }
  });
  Build([&] { (void)CardPackProperties::CreateAll(root); });
  Build([&] {
    // The currency shop's offers and their bonus lists.
    for (std::string_view key :
         {CurrencyIapsProperties::CashPropertiesBaseKey, CurrencyIapsProperties::GoldPropertiesBaseKey}) {
      const CurrencyIapsProperties offers(root, key);
      // Each offer's own identifier is used for the bonus lookup, so offers without any bonus are
      // asked about too.
      for (const CurrencyIapProperties& offer : offers.IapProperties()) (void)offers.GetBonusCurrencies(offer.Identifier());
    }
    (void)CombiDealIapsProperties(root).IapProperties();
  });
  Build([&] {
    const IPropertyDictionary* node = nullptr;
    // A file without special deals is an ordinary case and ends this group quietly.
    if (!root.TryGetPropertyDictionary(SpecialDealsManagerProperties::PropertiesBaseKey, node)) return;
    // The earlier building list was local to its own Build, so the deals need a new one. It is
    // declared before them and so outlives them. If the buildings are refused, the deals are not
    // tried.
    BuildingPropertiesList buildings(root, *multipliers);
    const SpecialDealsManagerProperties deals(*node, buildings);
    for (const SpecialDealProperties& deal : deals.SpecialDeals()) (void)deal.Reward().IsEmpty();
  });
  Build([&] {
    const NameSuggestionProperties names(records_detail::RootNode(root, NameSuggestionProperties::PropertiesBaseKey));
    // One vector serves all the calls and is not cleared here in between, so a call may start with
    // the names of the one before.
    std::vector<std::string> suggested;
    for (const auto& entry : names.AnimalSpecificNames()) {
      const foundation::AnimalType species = entry.first;
      for (auto gender : {foundation::AnimalGender::Male, foundation::AnimalGender::Female}) {
        for (auto age : {foundation::AnimalAge::Baby, foundation::AnimalAge::Adult}) {
          names.GetPossibleNames(species, gender, age, suggested);
        }
      }
    }
    // Casting plain numbers lets the lookup be tried with a combination that does not depend on
    // the species the file lists.
    names.GetPossibleNames(static_cast<foundation::AnimalType>(99), static_cast<foundation::AnimalGender>(5),
                           static_cast<foundation::AnimalAge>(5), suggested);
  });
  Build([&] { TrashManagerProperties trash(records_detail::RootNode(root, TrashManagerProperties::PropertiesBaseKey)); });
  Build([&] { AllEventsProperties events(records_detail::RootNode(root, AllEventsProperties::PropertiesBaseKey)); });
  Build([&] { AnalyticsProperties analytics(records_detail::RootNode(root, AnalyticsProperties::PropertiesBaseKey)); });
  Build([&] {
    // The device lists: a value that is not a list reads as an empty one, never as a failure.
    const IOSDeviceProperties devices(records_detail::RootNode(root, IOSDeviceProperties::PropertiesBaseKey));
    for (const std::string& name : devices.IPadNames()) (void)name.size();
    for (const std::string& name : devices.HighEndDeviceNames()) (void)name.size();
  });
  // Every top-level node is tried as an owner of reward items, whatever it was meant for. The
  // three kinds are built separately, so a refusal of one leaves the others to run.
  for (size_t i = 0; i < tree.NestedPropertyDictionaryCount(); ++i) {
    const IPropertyDictionary& owner = tree.NestedPropertyDictionaryAt(i);
    Build([&] {
      // The items are taken by non-const reference because updating the visual chance changes
      // them.
      for (auto& item : RewardCurrencyItemProperties::CreateAllNested(owner)) {
        item.UpdateVisualChance(3.0f);
        (void)item.IsChanceItem();
      }
    });
    Build([&] { (void)RewardCardItemProperties::CreateAllNested(owner); });
    Build([&] { (void)RewardBuildingItemProperties::CreateAllNested(owner); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = FuzzInputText(data, size);

  std::unique_ptr<PropertyDictionary> root;
  try {
    root = PropertiesFileParser::ParsePropertyFileFormat(text);
  } catch (const DuplicateKeyError&) {
    // A duplicate key is a valid refusal, and there is no tree to check after it. Other exceptions
    // from the parser are not caught.
    return 0;
  }

  // The keys the file defined, found again from its lines.
  BalanceText::ForEachLine(text, [&](std::string_view line) {
    // The first equals sign ends the key, so "a=b=c" defines "a". Lines that are empty, start with
    // # or have nothing before the sign define no key and are skipped; the empty test must precede
    // the look at the first character.
    size_t equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string_view::npos || equals == 0) return;
    // Kept in a named string because the key view walks through it until the reads below are done.
    const std::string full = BalanceText::Trim(line.substr(0, equals));
    std::string_view key = full;
    const IPropertyDictionary* node = Holder(*root, key);
    // The parser accepted this line, so every nested level of its key must exist in the tree.
    if (!node) std::abort();
    // The type key is left out because ReadEveryKind aborts on a key that the node does not report
    // as a property.
    if (key == PropertyDictionary::TypeKey) return;
    ReadEveryKind(*node, key);
  });
  Visit(*root, 0);
  BuildRecords(*root);
  return 0;
}
