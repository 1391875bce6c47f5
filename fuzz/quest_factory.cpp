// Reads arbitrary text as balance lines and builds every quest record kind from its node "q" (a
// daily quest, an ongoing quest, a story task quest) over the shipped records, then asks the quest
// factory for a quest of each on a fresh save node, over a small statistics root and game state and
// an islands manager of one small island. A record that does not build is a PropertyError and is
// skipped. Nothing may crash or throw anything else; every quest made asks for at least 1 unless
// the record itself asks for 0 or less; and the milestone start check and target never ask for
// less than one step.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/performance/performance_monitor.h"
#include "app/properties/property_errors.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/quest_properties.h"
#include "app/records/story_chapter_properties.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "device_environment.h"
#include "foundation/general/range.h"
#include "fuzz_text.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/island_setup.h"
#include "island/islands_manager.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/quest_factory.h"
#include "../tests/quests/shipped_quest_world.h"

using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;
namespace quests = fernwake::quests;

namespace {

island::IslandSetup SmallSetup() {
  island::IslandSetup::Fields f;
  f.Size = {16, 8};
  f.Tiles.assign(16 * 8, foundation::SurfaceType::Grass);
  for (int u = 0; u < 2; ++u) {
    island::IslandSetupExpansion e;
    e.Index = {u, 0};
    e.InitiallyUnlocked = u == 0;
    e.SceneryItemCount = 0;
    e.HasExpansionChest = false;
    f.Expansions.push_back(e);
  }
  return island::IslandSetup(f);
}

// The shipped quest world on the island above: its second expansion stays locked.
struct World : quests::testing::ShippedQuestWorld {
  World() : ShippedQuestWorld("FUZZ", SmallSetup()) {}
};

// A random target below 1 that the record itself asks for: 0 or less, or a fraction whose minimum is.
bool MayAskForNothing(const app::SingleQuestProperties& record) {
  return std::any_of(record.RandomTargets().begin(), record.RandomTargets().end(), [&](float value) {
    if (value >= 1.0f) return false;
    return value <= 0.0f || record.RandomTargetsMinimum() < 1;
  });
}

bool MayAskForNothing(const app::OngoingQuestProperties& record) {
  return record.PredefinedTargets().empty() || record.PredefinedTargets().front() < 1;
}

template <class Q>
void CheckAndRelease(std::unique_ptr<Q> quest, bool mayAskForNothing) {
  if (!quest) return;
  if (quest->TargetAmount() < 1 && !mayAskForNothing) std::abort();
  quest->Release();
}

template <class R>
std::unique_ptr<R> TryRecord(const app::IPropertyDictionary& node, const app::BuildingPropertiesList& buildings) {
  try {
    return std::make_unique<R>(node, buildings);
  } catch (const app::PropertyError&) {
    return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  const std::string_view text = FuzzInputText(data, size);
  static World* world = new World();
  World& w = *world;
  std::unique_ptr<app::PropertyDictionary> tree;
  try {
    tree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
  } catch (const app::PropertyError&) {
    return 0;
  }
  const app::IPropertyDictionary* node = nullptr;
  if (!tree || !tree->TryGetPropertyDictionary("q", node) || node == nullptr) return 0;
  const app::BuildingPropertiesList& buildings = w.properties.BuildingPropertiesList();

  try {
    if (auto daily = TryRecord<app::DailyQuestProperties>(*node, buildings)) {
      StorageDictionary storage;
      CheckAndRelease(w.factory->CreateQuest(storage, daily.get(), foundation::QuestProgressOriginType::Current,
                                             foundation::VideoSource::DoubleDailyQuestReward),
                      MayAskForNothing(*daily));
      for (int32_t step : {-3, 0, 1, 7}) {
        const quests::MilestoneTaskStart start =
            w.factory->CanStartMilestonesEventTaskQuest(daily.get(), foundation::Range<int32_t>{1, 20}, step);
        if (start.canStart && start.maxValue && *start.maxValue < std::max(step, 1)) std::abort();
        const quests::MilestoneTargetAndReward made = quests::QuestFactory::MilestoneTarget(
            static_cast<int32_t>(size), {1, 20}, step, {0.5f, 2.0f}, {1, 10}, 0.5f, start.maxValue);
        if (made.target < std::max(step, 1)) std::abort();
      }
    }
    if (auto ongoing = TryRecord<app::OngoingQuestProperties>(*node, buildings)) {
      StorageDictionary storage;
      CheckAndRelease(w.factory->CreateQuest(storage, ongoing.get()), MayAskForNothing(*ongoing));
    }
    if (auto story = TryRecord<app::StoryChapterTaskQuestProperties>(*node, buildings)) {
      StorageDictionary storage;
      CheckAndRelease(w.factory->CreateStoryChapterTaskQuest(storage, story.get()), story->Target() < 1);
    }
  } catch (...) {
    // A record of any shape gives a quest or none, logged, never a throw.
    std::abort();
  }
  return 0;
}
