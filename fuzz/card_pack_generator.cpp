// Arbitrary card-pack records (the input's text up to its first NUL byte) generated over the
// shipped buildings, cards and species at a level the first random byte chooses, with every draw
// taken from the input's remaining bytes. After each generation: every amount is at least 0, every
// building may come from a pack and is unlocked at the level plus the allowed higher levels, and
// every card is unlocked at the level or belongs to a legendary habitat of the same pack. Records
// whose amounts or diversities exceed 10,000 are left out: such a pack is valid, but only slow.
// Run from the repository or with FERNWAKE_SOURCE_DIR set, so the shipped balance is found.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/properties/property_errors.h"
#include "app/tutorial/dialog_intermediary.h"
#include "cards/card.h"
#include "cards/card_pack_generator.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "fuzz_text.h"
#include "host/testing/headless_host.h"

using namespace fernwake;
using persistence::StorageDictionary;

namespace {

// Every draw from the input's bytes; once they run out, the lowest value of each range.
class ByteRandom final : public foundation::IRandomProvider {
 public:
  ByteRandom(const uint8_t* data, size_t size) : _data(data), _size(size) {}
  int Range(int minInclusive, int maxExclusive) override {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next32() % span));
  }
  float Range(float minInclusive, float maxInclusive) override {
    return minInclusive + (maxInclusive - minInclusive) * Range();
  }
  float Range() override { return static_cast<float>(NextByte()) / 255.0f; }
  uint8_t NextByte() { return _at < _size ? _data[_at++] : 0; }

 private:
  uint32_t Next32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | NextByte();
    return value;
  }
  const uint8_t* _data;
  size_t _size;
  size_t _at = 0;
};

struct World {
  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock scope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::Properties properties{app::PropertiesFileParser::Providers{}};
  economy::CurrencyAnalyticsSettings analytics{1.0f, 0.0f, {}, {}};
  app::GameEventSequenceManager steps{StorageDictionary{}, timing, app::GameEventSequenceProperties{1, 1000000000},
                                      runner, "FUZZ"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::GameStats stats{StorageDictionary{}, analytics, {}};
  // One game state per level the input can choose (a level only ever rises).
  std::vector<std::unique_ptr<economy::GameState>> games;
  World() {
    for (int level : {1, 3, 6, 10, 20}) {
      games.push_back(std::make_unique<economy::GameState>(StorageDictionary{}, properties.MultiplierProperties(),
                                                           popups, runner, properties.GameStateProperties(), steps,
                                                           stats, properties.BalanceCurrencies()));
      games.back()->EarnLevels(level - 1);
    }
  }
};

bool Reasonable(const app::RewardItemProperties& item) {
  auto small = [](int64_t v) { return v >= -10000 && v <= 10000; };
  if (!small(item.MinAmount()) || !small(item.MaxAmount())) return false;
  if (const auto* currency = dynamic_cast<const app::RewardCurrencyItemProperties*>(&item)) {
    return small(currency->MinDiversityAmount()) && small(currency->MaxDiversityAmount());
  }
  return true;
}

bool Reasonable(const app::CardPackProperties& pack) {
  for (const auto* item : pack.Rewards())
    if (!Reasonable(*item)) return false;
  for (const auto& option : pack.RewardOptions())
    for (const auto* item : option.Rewards())
      if (!Reasonable(*item)) return false;
  return true;
}

void Check(const World& w, economy::GameState& game, const cards::CardPackRewards& rewards) {
  const int maxBuildingLevel = game.Level() + w.properties.CardPackManagerProperties().MaxHigherBuildingLevel();
  std::vector<foundation::AnimalType> legendaryAnimals;
  for (const app::Reward* reward : {&rewards.Reward, &rewards.BonusReward}) {
    for (const app::TARNBuildingProperties* building : reward->Buildings()) {
      if (!foundation::EnumExtensions::HasOverlap(building->Availability(), foundation::BuildingAvailability::CardPack))
        std::abort();
      if (!building->IsUnlocked(maxBuildingLevel)) std::abort();
      if (const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(building)) {
        if (habitat->BuildingRarity() == foundation::BuildingRarity::Legendary)
          legendaryAnimals.push_back(habitat->AnimalType());
      }
    }
  }
  for (const app::Reward* reward : {&rewards.Reward, &rewards.BonusReward}) {
    const app::Currencies& currencies = reward->Currencies();
    for (int i = 0; i < currencies.KeyCount(); ++i) {
      const app::Currency currency = currencies.GetCurrency(i);
      if (currency.Value() < 0) std::abort();
      for (const app::CardProperties& card : w.properties.AllCardProperties()) {
        if (card.BaseKey() != currency.Name()) continue;
        const bool habitats = std::find(legendaryAnimals.begin(), legendaryAnimals.end(), card.AnimalType()) !=
                              legendaryAnimals.end();
        if (!habitats && !cards::IsCardUnlocked(card, game.Level(), const_cast<World&>(w).stats)) std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = [] {
    (void)FuzzInputText(nullptr, 0);
    return new World();
  }();
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t textSize = split ? static_cast<size_t>(split - data) : size;
  const std::string_view text = FuzzInputText(data, textSize);
  ByteRandom random(split ? split + 1 : data + size, split ? size - textSize - 1 : 0);

  std::unique_ptr<app::PropertyDictionary> tree;
  std::vector<app::CardPackProperties> packs;
  try {
    tree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
    packs = app::CardPackProperties::CreateAll(*tree);
  } catch (const app::PropertyError&) {
    return 0;
  }
  economy::GameState& game = *world->games[random.NextByte() % world->games.size()];
  cards::CardPackGenerator generator(world->properties.CardPackManagerProperties(),
                                     world->properties.BuildingPropertiesList(), world->properties.AllCardProperties(),
                                     world->properties.AllAnimalProperties(), game, world->stats, &random);
  for (const app::CardPackProperties& pack : packs) {
    if (!Reasonable(pack)) continue;
    Check(*world, game, generator.GenerateCardPack(pack));
  }
  return 0;
}
