// Arbitrary card-pack records (building, card and currency items of any rarity, type and chance,
// fixed or in options), arbitrary scrollable, building and currency sortings and levels, through
// the contents popup's ordered list, its two groups and the pack's card-count entries. After every
// call: each item is listed at most once, and only items the pack has; an item a building entry
// takes is listed only while a card-pack building it could give is unlocked at the level plus the
// margin; the groups hold the list; the card counts hold one row per rarity at most.
// Run from the repository or with FERNWAKE_SOURCE_DIR set, so the shipped balance is found.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/properties/property_errors.h"
#include "app/records/card_pack_properties.h"
#include "economy/stats/game_stats.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "views/cards/card_pack_contents_rules.h"
#include "views/cards/cards_popup_rules.h"
#include "fuzz_bytes.h"

using namespace fernwake;

namespace {

// Members are built in the order they are declared, so stats must stay below analytics, and
// applicable below properties, whose building list it is read from.
struct World {
  host::HeadlessHost fx{1.0f};
  app::Properties properties{app::PropertiesFileParser::Providers{}};
  economy::CurrencyAnalyticsSettings analytics{1.0f, 0.0f, {}, {}};
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, {}};
  std::vector<const app::TARNBuildingProperties*> applicable = properties.BuildingPropertiesList().GetBuildings(
      foundation::BuildingAvailability::CardPack, foundation::BuildingType::AllBuildings);
};

const char* const SortingWords[] = {"Habitat", "habitat", "CARD", "Card", "Decoration", "Commercial", "FoodStorage",
                                    "SpecialDecoration", "AllBuildings", "AllDecorations", "None", "Gold", "",
                                    "Nonsense", "trashcan", "Cash", "13", "Habitat,Decoration"};
const char* const BuildingTypes[] = {"Habitat", "Decoration", "Commercial", "SpecialDecoration", "AllDecorations",
                                     "Habitat,Decoration", "FoodStorage", "AllBuildings", "None", "Nonsense"};
const char* const Rarities[] = {"Common", "Rare", "Legendary", "Special", "Nonsense"};
const char* const Currencies[] = {"Gold", "Cash", "XP", "CardDust", "BasicToken", "Shovel", "Nonsense"};
// Two of these values lie just either side of 1; the others include 0, a negative and one above 1.
const char* const Chances[] = {"1", "0.25", "0.5", "0", "1.0000001", "0.9999999", "-1", "3"};

// Taking the table by reference lets N be its real length, so no byte can index past the end. With
// the five Rarities, byte 7 gives 7 % 5 = 2, Legendary.
template <size_t N>
const char* Pick(FuzzBytes& bytes, const char* const (&words)[N]) {
  return words[bytes.Next() % N];
}

// Prefix "Basic." and index 3 give keys such as "Basic.i3.chance". Each line starts with k and
// ends in a newline, which the currency case below relies on.
std::string Item(FuzzBytes& bytes, const std::string& prefix, int index) {
  const std::string k = prefix + "i" + std::to_string(index) + ".";
  // The minimum (0 to 4) and maximum (0 to 8) are drawn independently, so a record may ask for at
  // least 4 and at most 0.
  std::string text = k + "isEnabled = true\n" + k + "chance = " + Pick(bytes, Chances) + "\n" + k +
                     "minAmount = " + std::to_string(bytes.Next() % 5) + "\n" + k +
                     "maxAmount = " + std::to_string(bytes.Next() % 9) + "\n";
  switch (bytes.Next() % 3) {
    case 0:
      return text + k + "type = rewardBuildingItem\n" + k + "buildingRarity = " + Pick(bytes, Rarities) + "\n" + k +
             "buildingType = " + Pick(bytes, BuildingTypes) + "\n";
    case 1:
      return text + k + "type = rewardCardItem\n" + k + "animalRarity = " + Pick(bytes, Rarities) + "\n";
    default: {
      // A currency item's key is its currency.
      const std::string c = prefix + Pick(bytes, Currencies) + std::to_string(index) + ".";
      std::string out;
      // Swaps the key at the start of each line: "Basic.i3.chance = 1" becomes "Basic.Gold3.chance
      // = 1". A last line without its newline would make find return npos, end + 1 would wrap to
      // 0, and the loop would never finish.
      for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        out += c + text.substr(at + k.size(), end - at - k.size()) + "\n";
        at = end + 1;
      }
      return out + c + "type = rewardCurrencyItem\n";
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Kept for the whole process, so the balance is loaded once and not for every input.
  static World* world = new World();
  static host::LogCapture* quiet = new host::LogCapture();
  quiet->Clear();
  FuzzBytes bytes(data, size);

  std::string text = "Basic.type = cardPack\n";
  int index = 0;
  // The index runs on through the options below, so no two items share a key. Empty() ends the
  // list early once the input is used up.
  for (int n = bytes.Next() % 12; n > 0 && !bytes.Empty(); --n) text += Item(bytes, "Basic.", index++);
  for (int options = bytes.Next() % 3; options > 0; --options) {
    const std::string option = "Basic.o" + std::to_string(options) + ".";
    // The option's prefix ends in a dot for its items' sake; that dot is cut here before ".type"
    // is added, giving "Basic.o2.type".
    text += option.substr(0, option.size() - 1) + ".type = cardPackRewardOption\n";
    for (int n = bytes.Next() % 5; n > 0 && !bytes.Empty(); --n) text += Item(bytes, option, index++);
  }
  // A record the balance reader refuses (an unknown rarity or type) is the reader's own error.
  std::unique_ptr<app::PropertyDictionary> tree;
  std::vector<app::CardPackProperties> packs;
  try {
    tree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
    packs = app::CardPackProperties::CreateAll(*tree);
  } catch (const app::PropertyError&) {
    return 0;
  }
  if (packs.empty()) return 0;
  // Refers into packs, so that vector must stay unchanged until the last check.
  const app::CardPackProperties& pack = packs.front();

  views::CardPackContentsSortings sortings;
  // Covers -1 to 24. Entries may repeat in all three sortings, which tests that an item matched
  // twice is still listed once.
  for (int n = bytes.Next() % 6; n > 0; --n)
    sortings.currencySorting.push_back(static_cast<foundation::CurrencyType>(bytes.Next() % 26 - 1));
  // Each entry is a single bit, from 1 to 512.
  for (int n = bytes.Next() % 6; n > 0; --n)
    sortings.buildingSorting.push_back(static_cast<foundation::BuildingType>(1 << (bytes.Next() % 10)));
  for (int n = bytes.Next() % 8; n > 0; --n) sortings.scrollableRewardsSorting.emplace_back(Pick(bytes, SortingWords));
  const int32_t margins[] = {0, 1, 2, 5, -3, 100, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
  sortings.maxHigherBuildingLevel = margins[bytes.Next() % 8];
  const int32_t levels[] = {1, 2, 3, 5, 8, 12, 20, 40, 0, -1, std::numeric_limits<int32_t>::max()};
  // The moduli 8 and 11 are the table lengths written by hand. Change them with the tables, or a
  // new value is never chosen or the index runs past the end.
  const int32_t level = levels[bytes.Next() % 11];

  const views::CardPackContentsWorld contentsWorld{&world->applicable, &world->properties.AllAnimalProperties(),
                                                   &world->properties.AllCardProperties(), &world->stats};
  const views::CardPackContentItems all = views::AllCardPackContentItems(pack);
  const views::CardPackContentItems ordered = views::OrderCardPackContents(all, sortings, level, contentsWorld);

  std::set<const app::RewardItemProperties*> owned(all.begin(), all.end());
  std::set<const app::RewardItemProperties*> seen;
  std::vector<foundation::BuildingType> named;
  // Works out separately which building types the sorting names, in sorting order. Words that
  // match no name add nothing, and "Habitat" and "habitat" both add the same type, which does no
  // harm because only the first overlap counts below.
  for (const std::string& word : sortings.scrollableRewardsSorting)
    for (const auto& [name, value] : foundation::EnumInfo<foundation::BuildingType>::Values)
      if (word.size() == name.size() && std::equal(word.begin(), word.end(), name.begin(), [](char a, char b) {
            // tolower is undefined for negative values other than EOF, hence the casts.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          }))
        named.push_back(value);
  // Added in 64 bits because both values can be the int32 maximum: 4294967294 is then clamped to
  // 2147483647 instead of overflowing.
  const int64_t wide = static_cast<int64_t>(level) + sortings.maxHigherBuildingLevel;
  const auto limit = static_cast<int32_t>(std::clamp<int64_t>(wide, std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max()));
  for (const app::RewardItemProperties* item : ordered) {
    // A false second from insert means the item was already listed.
    if (!owned.contains(item) || !seen.insert(item).second) std::abort();
    const auto* building = dynamic_cast<const app::RewardBuildingItemProperties*>(item);
    if (building == nullptr) continue;
    for (foundation::BuildingType type : named) {
      // Types are compared as sets of flags. An item of "Habitat,Decoration" under a sorting of
      // Decoration, then Habitat is judged by Decoration alone. An item that overlaps no named
      // type passes unchecked.
      if (!foundation::EnumExtensions::HasOverlap(building->BuildingType(), type)) continue;
      // The first entry that matches took it: some building of that entry must be unlocked.
      const bool available = std::any_of(world->applicable.begin(), world->applicable.end(), [&](const auto* b) {
        // One building must meet all three conditions, and its type is tested against the entry,
        // not against the item's own wider set.
        return foundation::EnumExtensions::HasOverlap(b->BuildingType(), type) &&
               b->BuildingRarity() == building->BuildingRarity() && b->IsUnlocked(limit);
      });
      if (!available) std::abort();
      break;
    }
  }

  const views::CardPackContentGroups groups = views::SplitCardPackContents(ordered);
  // The split may not change the number of items: five listed must come back as, say, three and
  // two.
  if (groups.guaranteed.size() + groups.rare.size() != ordered.size()) std::abort();

  const views::CardCountEntries counts = views::MakeCardCountEntries(pack.Rewards());
  // The summary entry must exist exactly when there are rows; either one without the other aborts.
  if (counts.rows.size() > 3 || counts.single.has_value() != !counts.rows.empty()) std::abort();
  std::set<views::CardCountSprite> sprites;
  int64_t min = 0, max = 0;
  for (const views::CardCountEntry& row : counts.rows) {
    // The sprite identifies a row, so a repeated sprite means one kind of card was split over two
    // rows.
    if (!sprites.insert(row.sprite).second) std::abort();
    min += row.minCardCount;
    max += row.maxCardCount;
  }
  // The summary must carry the totals: rows of 1 to 2 and 3 to 4 cards need a single entry of 4 to
  // 6.
  if (counts.single && (counts.single->minCardCount != min || counts.single->maxCardCount != max)) std::abort();
  return 0;
}
