// Reads arbitrary bytes as the quests manager's save node and restores the daily and the ongoing
// quests over the shipped records and a card-pack double that checks the pot is full whenever a
// pack opens. Then the player feeds animals, every quest is collected, a day lapses, everything is
// collected again, and the manager is saved twice. Nothing may crash or throw, and the two saves
// are equal.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "device_environment.h"
#include "foundation/collections/random_provider.h"
#include "foundation/time/trusted_clock.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/quests_manager.h"
#include "../tests/quests/shipped_quest_world.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::StorageDictionary;
namespace foundation = fernwake::foundation;
namespace quests = fernwake::quests;

namespace {

// Opens a pack only when the pot holds what one costs.
class CheckedCardPacks final : public quests::ICardPackManager {
 public:
  void OpenChallengesCardPack() override {
    if (manager == nullptr) std::abort();
    const quests::OngoingQuestsManager& ongoing = manager->OngoingQuestsManager();
    if (ongoing.CollectedPoints() < ongoing.Properties().PointsRequiredForReward()) std::abort();
  }
  quests::QuestsManager* manager = nullptr;
};

struct Fuzzing {
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock installed{clock};
  quests::testing::ShippedQuestWorld world{"FUZZ"};
  CheckedCardPacks packs;
};

void CollectAll(quests::QuestsManager& manager) {
  for (const auto& quest : manager.DailyQuestsManager().Quests()) quest->Collect();
  if (quests::Quest* all = manager.DailyQuestsManager().AllDailyQuestsQuest()) all->Collect();
  for (const auto& quest : manager.OngoingQuestsManager().Quests()) quest->Collect();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static Fuzzing* fuzzing = new Fuzzing();
  Fuzzing& f = *fuzzing;
  StorageDictionary node;
  try {
    node = StorageDictionary(SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size)));
  } catch (const fernwake::persistence::SaveFormatError&) {
    return 0;
  }
  f.clock.Set(foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc));
  try {
    foundation::SystemRandomProvider random(1);
    quests::QuestsManager manager(node, f.world.stats, f.world.runner, *f.world.factory, f.packs,
                                  f.world.properties.QuestsManagerProperties(), &random);
    f.packs.manager = &manager;
    for (int i = 0; i < 5; ++i) f.world.stats.Buildings().AnimalsFed();
    CollectAll(manager);
    f.clock.Set(foundation::DateTime(2026, 12, 2, 0, 0, 1, foundation::DateTimeKind::Utc));
    manager.TryLapseDay();
    f.world.stats.Buildings().AnimalsFed();
    CollectAll(manager);
    const std::vector<uint8_t> first = SaveGameSerialization::ToBytes(*manager.Serialize().InternalDictionary());
    const std::vector<uint8_t> second = SaveGameSerialization::ToBytes(*manager.Serialize().InternalDictionary());
    if (first != second) std::abort();
    manager.Release();
    f.packs.manager = nullptr;
  } catch (...) {
    // A save node of any shape is read with defaults and logged, never thrown over.
    std::abort();
  }
  return 0;
}
