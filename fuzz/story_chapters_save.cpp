// Reads arbitrary bytes as the story campaign's save node and restores the campaign over the
// shipped records, with the introduction finished; then drives it: the player levels up, every
// task and chapter is asked to complete twice, each reward popup's collect is tapped twice and
// each gift box continued twice. Then the campaign is saved twice. Nothing may crash or throw, the
// two saves are equal, and no task or chapter completes (pays) more than once.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "app/telemetry/telemetry.h"
#include "device_environment.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/quest_factory.h"
#include "quests/story_chapters_manager.h"
#include "../tests/quests/shipped_quest_world.h"
#include "../tests/support/tutorial_managers.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace quests = fernwake::quests;

namespace {

class NoDialogs final : public quests::IDialogManager {
 public:
  void StartDialog(std::string_view, std::function<void()> onDialogFinished) override {
    if (onDialogFinished) onDialogFinished();
  }
};

struct World : quests::testing::ShippedQuestWorld {
  World() : ShippedQuestWorld("FUZZ") {
    popups.PopupOpenedEvent.Subscribe([this](const app::PopupManager::RequestPtr& r) { opened.push_back(r); });
  }

  NoDialogs dialogs;
  fernwake::testing::FinishedTutorials introduction;
  std::vector<app::PopupManager::RequestPtr> opened;
};

// Taps every reward popup opened so far twice and continues every gift box twice.
void TapEverything(World& w) {
  for (size_t i = 0; i < w.opened.size(); ++i) {
    app::PopupManager::RequestPtr request = w.opened[i];
    if (auto* box = dynamic_cast<app::GiftBoxRewardPopupRequest*>(request.get())) {
      if (box->OnContinueCallback) {
        box->OnContinueCallback();
        box->OnContinueCallback();
      }
    } else if (auto* reward = dynamic_cast<app::ReceiveRewardPopupRequest*>(request.get())) {
      if (reward->OnCollect) {
        reward->OnCollect(reward->Reward);
        reward->OnCollect(reward->Reward);
      }
    }
  }
  w.opened.clear();
  w.popups.CloseAllPopups(true);
}

std::vector<uint8_t> Saved(quests::StoryChaptersManager& manager, StorageDictionary& node) {
  manager.Serialize();
  return SaveGameSerialization::ToBytes(*node.InternalDictionary());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static World* world = new World();
  World& w = *world;
  StorageDictionary node;
  try {
    node = StorageDictionary(SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size)));
  } catch (const fernwake::persistence::SaveFormatError&) {
    return 0;
  }
  app::TelemetryRecorder::Default().Clear();
  try {
    {
      quests::StoryChaptersManager manager(node, w.properties.StoryChaptersProperties(), *w.factory, w.gameState,
                                           w.popups, w.properties, w.tutorials, w.dialogs);
      w.tutorials.SetTutorialManager(&w.introduction);
      for (int round = 0; round < 6; ++round) {
        w.stats.Buildings().AnimalsFed();
        w.gameState.EarnCurrencies(app::Currency::XPCurrency(50), foundation::CurrenciesEarnedReason::UnitTest);
        if (quests::StoryChapter* chapter = manager.ActiveChapter()) {
          chapter->TryCompleteActiveTask({});
          chapter->TryCompleteActiveTask({});
          TapEverything(w);
        }
        if (quests::StoryChapter* chapter = manager.ActiveChapter()) {
          chapter->TryCompleteChapter({});
          chapter->TryCompleteChapter({});
          TapEverything(w);
          TapEverything(w);
        }
      }
      const std::vector<uint8_t> first = Saved(manager, node);
      const std::vector<uint8_t> second = Saved(manager, node);
      if (first != second) std::abort();
      w.tutorials.SetTutorialManager(nullptr);
    }
    w.opened.clear();
    w.popups.CloseAllPopups(true);
  } catch (...) {
    // A save node of any shape is read with defaults and logged, never thrown over.
    std::abort();
  }
  // Each task and chapter completes (and so pays) at most once.
  std::map<std::string, int> completed;
  for (const std::string& call : app::TelemetryRecorder::Default().Texts("StoryChapterAnalytics")) {
    if (call.find("Completed(") != std::string::npos && ++completed[call] > 1) std::abort();
  }
  return 0;
}
