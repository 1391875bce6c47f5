// Runs arbitrary sequences over a tutorial manager of fake tutorials, on one island of the tile
// kit with the real game state, statistics, popups, dialogs and breeding manager: triggers fire,
// begin and quit conditions flip, tutorials finish, stop, finish silently or end themselves as
// they begin, the player quits, dialogs queue and end, and the manager is restored from its node.
// After every step at most one tutorial runs, the triggers are on exactly when none runs, and the
// interstitial request is held exactly while one runs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/abtests/local_ab_test_manager.h"
#include "app/device/user.h"
#include "app/performance/performance_monitor.h"
#include "app/profile/about_you_data.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "device_environment.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "habitats/breeding/breeding_manager.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/islands_manager.h"
#include "island/ports/store.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/ports/event_director.h"
#include "tutorials/ports/interstitial_ads_manager.h"
#include "tutorials/tutorial_manager.h"
#include "../tests/island/support/island_tile_kit.h"
#include "../tests/support/shipped_services.h"

using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;
namespace tutorials = fernwake::tutorials;
using foundation::TutorialType;

namespace {

island::IslandSetup FuzzSetup() {
  island::IslandSetup::Fields f;
  f.Size = {16, 8};
  f.Tiles.assign(16 * 8, foundation::SurfaceType::Grass);
  island::IslandSetupExpansion open;
  open.Index = {0, 0};
  open.InitiallyUnlocked = true;
  open.SceneryItemCount = 0;
  open.HasExpansionChest = false;
  f.Expansions = {open};
  return island::IslandSetup(f);
}

class Ads final : public tutorials::IInterstitialAdsManager {
 public:
  void PushDisableInterstitialsRequest(const void* requester) override { held.insert(requester); }
  void PopDisableInterstitialsRequest(const void* requester) override { held.erase(requester); }
  std::set<const void*> held;
};

class Director final : public tutorials::IEventDirector {
 public:
  bool HasActiveEvent(foundation::EventType type) const override { return active.count(type) > 0; }
  foundation::EventBase* GetActiveEvent(foundation::EventType type, const Predicate&) const override {
    return HasActiveEvent(type) ? &event : nullptr;
  }
  host::Event<foundation::EventBase&>& EventAddedEvent() override { return added; }
  host::Event<foundation::EventBase&>& EventRemovedEvent() override { return removed; }
  std::set<foundation::EventType> active;
  mutable foundation::EventBase event;
  host::Event<foundation::EventBase&> added, removed;
};

class Dialogs final : public tutorials::IDialogSettingsSource {
 public:
  Dialogs() {
    using Line = tutorials::DialogLineSettings;
    talk = std::make_shared<const tutorials::DialogSettings>(
        tutorials::DialogSettings::DialogCinematicModeType::None,
        std::vector<Line>{Line(tutorials::DialogCharacterData(foundation::DialogCharacterType::Ilvena),
                               tutorials::DialogCharacterData(foundation::DialogCharacterType::None),
                               Line::TalkingCharacterType::Main, tutorials::DialogVisualisationType::Full, "talk.1", {},
                               "continue", false)});
  }
  std::shared_ptr<const tutorials::DialogSettings> FindDialogSettings(std::string_view id) const override {
    return id == "talk" ? talk : nullptr;
  }
  std::shared_ptr<const tutorials::DialogSettings> talk;
};

// What a fake does as it begins.
enum class OnBegin { Nothing, Stop, SilentFinish, Finish };

struct FakeState {
  bool canBegin = false;
  bool canQuit = true;
  OnBegin onBegin = OnBegin::Nothing;
};

class Fake final : public tutorials::Tutorial {
 public:
  Fake(const tutorials::TutorialArguments& arguments, FakeState& state, bool repeatable)
      : Tutorial(arguments), _state(state), _repeatable(repeatable) {}
  bool CanBegin() override { return _state.canBegin && Tutorial::CanBegin(); }
  bool CanQuit() const override { return _state.canQuit; }
  void Begin() override {
    Tutorial::Begin();
    // A tutorial that ends as it begins does so because what it needs is missing.
    if (_state.onBegin != OnBegin::Nothing) _state.canBegin = false;
    switch (_state.onBegin) {
      case OnBegin::Nothing: break;
      case OnBegin::Stop: Stop(); break;
      case OnBegin::SilentFinish: SilentFinish(); break;
      case OnBegin::Finish: Finish(); break;
    }
  }
  void DoStop() { Stop(); }
  void DoSilentFinish() { SilentFinish(); }
  void Step(int32_t step) { StateChanged(step); }

 protected:
  bool IsRepeatable() const override { return _repeatable; }

 private:
  FakeState& _state;
  bool _repeatable;
};

constexpr TutorialType kTypes[] = {TutorialType::Introduction, TutorialType::BuildHabitatIntroduction,
                                   TutorialType::BuildFirstHabitat, TutorialType::BuildHabitatRoad,
                                   TutorialType::HighlightStoryChapterTaskCompleted, TutorialType::Outro,
                                   TutorialType::ZovUzidEvent};
constexpr size_t kCount = std::size(kTypes);

bool Repeatable(TutorialType type) {
  return type == TutorialType::HighlightStoryChapterTaskCompleted || type == TutorialType::ZovUzidEvent;
}

struct World {
  World() : services(fernwake::testing::ShippedRoutines::OnEngine, "FUZZ") {}
  fernwake::testing::ShippedGameServices services;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  island::IslandSetup setup = FuzzSetup();
};

struct Run {
  explicit Run(World& w)
      : world(w),
        s(w.services),
        cranes(StorageDictionary{}, s.timing, s.popups, s.steps, s.abTests, s.properties, s.store),
        requirements(StorageDictionary{}, s.properties.ExpansionRequirementProperties()),
        aboutYou(StorageDictionary{}, s.steps, user),
        dialogManager(s.popups, intermediary, aboutYou, dialogs),
        breeding(StorageDictionary{}, s.properties.BreedingManagerProperties(), s.gameState, s.stats, nullptr, s.timing,
                 s.properties.GoldCostBucketsProperties(), s.properties.AllAnimalProperties(), s.runner, nullptr) {
    island::IslandServices islandServices{s.properties, kit, s.gameState, s.stats, cranes, requirements,
                                          s.steps, s.popups, s.timing, s.runner, nullptr, nullptr, nullptr, {}, {}};
    islandServices.makeBuildingBuilder = [](island::Island& i) {
      return std::make_unique<island::testing::KitBuilder>(i);
    };
    islandServices.random = [] { return 0.5f; };
    islands = std::make_unique<island::IslandsManager>(root.GetStorageDict(island::IslandsManager::StorageKey), root,
                                                       std::vector<const island::IslandSetup*>{&world.setup},
                                                       islandServices, world.monitor);
    s.intermediary.SetDialogManager(&dialogManager);
    Restore();
  }
  ~Run() {
    intermediary.SetTutorialManager(nullptr);
    manager.reset();
    s.intermediary.SetDialogManager(nullptr);
    islands.reset();
  }

  void Restore() {
    if (manager) {
      Check();
      ads.held.erase(manager.get());
    }
    intermediary.SetTutorialManager(nullptr);
    manager.reset();
    tutorials::TutorialCatalogue catalogue;
    for (size_t i = 0; i < kCount; ++i) {
      catalogue.push_back({kTypes[i], [this, i](const tutorials::TutorialArguments& arguments) {
                             auto made = std::make_unique<Fake>(arguments, states[i], Repeatable(kTypes[i]));
                             fakes[i] = made.get();
                             return made;
                           }});
    }
    tutorials::TutorialManagerServices managerServices{s.properties.FeatureFlagProperties(), ads, *islands, s.popups,
                                                       s.stats, s.gameState, dialogManager, breeding, director};
    manager = std::make_unique<tutorials::TutorialManager>(node, managerServices, catalogue);
    intermediary.SetTutorialManager(&manager->Intermediary());
  }

  void Check() const {
    const tutorials::Tutorial* active = manager->ActiveTutorial();
    int running = 0;
    for (Fake* fake : fakes) running += fake->IsRunning() ? 1 : 0;
    if (running != (active != nullptr ? 1 : 0)) std::abort();
    for (const auto& trigger : manager->Triggers())
      if (trigger->IsEnabled() != (active == nullptr)) std::abort();
    if ((ads.held.count(manager.get()) > 0) != (active != nullptr)) std::abort();
    if (ads.held.size() > 1) std::abort();
  }

  World& world;
  fernwake::testing::ShippedGameServices& s;
  island::CraneManager cranes;
  island::ExpansionRequirementManager requirements;
  island::testing::KitFactory kit;
  StorageDictionary root;
  std::unique_ptr<island::IslandsManager> islands;
  app::User user{StorageDictionary{}};
  app::AboutYouData aboutYou;
  app::TutorialIntermediary intermediary{StorageDictionary{}};
  Dialogs dialogs;
  tutorials::DialogManager dialogManager;
  fernwake::habitats::BreedingManager breeding;
  Ads ads;
  Director director;
  StorageDictionary node;
  FakeState states[kCount];
  Fake* fakes[kCount] = {};
  std::unique_ptr<tutorials::TutorialManager> manager;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static World* world = new World();
  Run run(*world);
  run.Check();
  for (size_t at = 0; at + 1 < size; at += 2) {
    const uint8_t op = data[at] % 16;
    const uint8_t arg = data[at + 1];
    FakeState& state = run.states[arg % kCount];
    Fake& fake = *run.fakes[arg % kCount];
    switch (op) {
      case 0: run.s.gameState.FireVisuallyLevelledUpEvent(arg); break;
      case 1: run.s.gameState.FireBalanceChangedEvent({}, {}, {}); break;
      case 2: run.breeding.BreedingStateUpdatedEvent.Raise(); break;
      case 3: run.dialogManager.FireDialogChangedEvent(); break;
      case 4: run.director.added.Raise(run.director.event); break;
      case 5:
        if (arg & 0x80) run.director.active.insert(foundation::EventType::ZovUzid);
        else run.director.active.erase(foundation::EventType::ZovUzid);
        break;
      case 6: state.canBegin = !state.canBegin; break;
      case 7: state.canQuit = !state.canQuit; break;
      case 8: state.onBegin = static_cast<OnBegin>((arg >> 4) % 4); break;
      case 9: fake.Finish(); break;
      case 10: fake.DoStop(); break;
      case 11: fake.DoSilentFinish(); break;
      case 12: run.manager->QuitTutorial(); break;
      case 13: run.Restore(); break;
      case 14:
        if (arg & 0x80) {
          run.dialogManager.StartDialog("talk", nullptr);
        } else if (const auto& active = run.dialogManager.ActiveDialog()) {
          active->TryNextDialogLine();
        }
        break;
      case 15:
        if (arg & 0x80) fake.Step(arg & 0x7f);
        else run.manager->TryStartTutorial();
        break;
    }
    run.Check();
  }
  return 0;
}
