// Two runs over each input.
//
// First, arbitrary sequences over a tutorial manager of fake tutorials, on one island of the tile
// kit with the real game state, statistics, popups, dialogs and breeding manager: triggers fire,
// begin and quit conditions flip, tutorials finish, stop, finish silently or end themselves as
// they begin, the player quits, dialogs queue and end, and the manager is restored from its node.
// The real Zuder Adazuv event tutorial runs among them over milestone event doubles that are added
// and removed, and is driven through its steps, popups and tabs.
// After every step at most one tutorial runs, the triggers are on exactly when none runs, the
// interstitial request is held exactly while one runs, and no event tutorial outlives its event.
//
// Then the running game, with the tutorials the game itself holds, on its game scene over the
// shipped balance, campaign and island: a new install, or a player past the initial tutorial with
// one of its tutorials left open. The player taps anywhere, taps what the tutorial shows (its
// continue button or where its pointer points), names the player and the park when asked, presses
// the island's buildings, opens the entrance
// and story chapter popups, turns the entrance's overlay on and off, closes and drops popups,
// presses back, levels up, earns money, quits the tutorials, leaves the app for a while (which
// saves), restarts it (which loads), and time passes. After every step at most one tutorial view
// is bound, and only to the running tutorial; while none runs, no tutorial holds an input-disable
// request (the island camera's included) or a HUD hide request; and a run of the entrance's
// tutorial that ended left the entrance's overlay off.
// Run from the repository or with FERNWAKE_SOURCE_DIR set, so the shipped files are found.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/abtests/local_ab_test_manager.h"
#include "app/device/user.h"
#include "app/performance/performance_monitor.h"
#include "app/profile/about_you_data.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "device_environment.h"
#include "app/popups/feature_popup_requests.h"
#include "buildings/zoo_entrance_building.h"
#include "buildings/zoo_entrance_extension_building.h"
#include "fuzz_bytes.h"
#include "game_scene_world.h"
#include "host/loop/screen.h"
#include "island/island.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "popups/popup_manager_view.h"
#include "views/habitats/naming_popups.h"
#include "views/tutorials/tutorial_manager_view.h"
#include "views/tutorials/tutorial_view.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "habitats/breeding/breeding_manager.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/islands_manager.h"
#include "island/ports/store.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/milestones_event_tutorials.h"
#include "tutorials/ports/milestones_events.h"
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

class MilestonesEvent final : public foundation::EventBase, public tutorials::IMilestonesEvent {
 public:
  bool IsTutorialFinished() const override { return tutorialFinished; }
  void SetTutorialFinished() override { tutorialFinished = true; }
  bool IsGoldPassPurchased() const override { return goldPass; }
  void OpenGoldPassPopup() override {}
  app::Currency MilestonesEventCurrency() const override { return app::Currency("ZuderAdazuvEventPoint", 0); }
  const economy::RequestableAsset* EventAsset() const override { return nullptr; }
  std::vector<tutorials::MilestoneRewardsState> MilestoneRewardsStates() const override { return milestones; }
  void RequestInfoPopup(const tutorials::MilestonesEventInfoPopupRequestData&) override {}
  bool tutorialFinished = false;
  bool goldPass = false;
  std::vector<tutorials::MilestoneRewardsState> milestones{{}, {}};
  std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);
};

class Director final : public tutorials::IEventDirector {
 public:
  bool HasActiveEvent(foundation::EventType type) const override {
    return type == foundation::EventType::ZuderAdazuv ? !milestoneEvents.empty() : active.count(type) > 0;
  }
  foundation::EventBase* GetActiveEvent(foundation::EventType type, const Predicate& predicate) const override {
    if (type != foundation::EventType::ZuderAdazuv) return HasActiveEvent(type) ? &event : nullptr;
    for (MilestonesEvent* running : milestoneEvents)
      if (!predicate || predicate(*running)) return running;
    return nullptr;
  }
  // The running milestone events; every one made stays alive until the run ends, as a removed
  // event may still be named by a popup request.
  std::vector<MilestonesEvent*> milestoneEvents;
  std::vector<std::unique_ptr<MilestonesEvent>> made;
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
// After the fakes in priority order.
constexpr TutorialType kEventTutorial = TutorialType::ZuderAdazuvEvent;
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
    catalogue.push_back({kEventTutorial, [this](const tutorials::TutorialArguments& arguments) {
                           auto made = std::make_unique<tutorials::ZuderAdazuvEventTutorial>(arguments, director);
                           eventTutorial = made.get();
                           return made;
                         }});
    tutorials::TutorialManagerServices managerServices{s.properties.FeatureFlagProperties(), ads, *islands, s.popups,
                                                       s.stats, s.gameState, dialogManager, breeding, director};
    manager = std::make_unique<tutorials::TutorialManager>(node, managerServices, catalogue);
    intermediary.SetTutorialManager(&manager->Intermediary());
  }

  void Check() const {
    const tutorials::Tutorial* active = manager->ActiveTutorial();
    int running = 0;
    for (Fake* fake : fakes) running += fake->IsRunning() ? 1 : 0;
    running += eventTutorial->IsRunning() ? 1 : 0;
    if (running != (active != nullptr ? 1 : 0)) std::abort();
    // A bound event is a running one. (The player's quit of the tutorials leaves a tutorial that
    // cannot be quit bound while no longer active; the event's removal still lets it go.)
    if (const foundation::EventBase* bound = eventTutorial->EventBase()) {
      bool found = false;
      for (const MilestonesEvent* e : director.milestoneEvents) found = found || e == bound;
      if (!found) std::abort();
    }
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
  tutorials::ZuderAdazuvEventTutorial* eventTutorial = nullptr;
  std::unique_ptr<tutorials::TutorialManager> manager;
};

}  // namespace

void RunOverFakes(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static World* world = new World();
  Run run(*world);
  run.Check();
  for (size_t at = 0; at + 1 < size; at += 2) {
    const uint8_t op = data[at] % 19;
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
      case 16: {
        auto& e = *run.director.made.emplace_back(std::make_unique<MilestonesEvent>());
        e.tutorialFinished = (arg & 0x01) != 0;
        e.goldPass = (arg & 0x02) != 0;
        e.milestones[0].claimedAnyReward = (arg & 0x04) != 0;
        run.director.milestoneEvents.push_back(&e);
        run.director.added.Raise(e);
        break;
      }
      case 17:
        if (!run.director.milestoneEvents.empty()) {
          auto& events = run.director.milestoneEvents;
          MilestonesEvent* gone = events[arg % events.size()];
          std::erase(events, gone);
          run.director.removed.Raise(*gone);
        }
        break;
      case 18: {
        tutorials::ZuderAdazuvEventTutorial& t = *run.eventTutorial;
        auto* bound = dynamic_cast<MilestonesEvent*>(const_cast<foundation::EventBase*>(t.EventBase()));
        MilestonesEvent* target = bound != nullptr ? bound
                                  : run.director.made.empty() ? nullptr
                                                              : run.director.made[arg % run.director.made.size()].get();
        switch (arg % 6) {
          case 0: t.TextDismissed(); break;
          case 1: t.UpdateTabSelected((arg & 0x80) ? tutorials::MilestonesEventTab::Tasks
                                                   : tutorials::MilestonesEventTab::Rewards); break;
          case 2: if (bound != nullptr) bound->MilestoneRefreshedEvent.Raise(); break;
          case 3:
            if (target != nullptr)
              run.s.popups.RequestInActiveSequence(std::make_shared<tutorials::MilestonesEventPopupRequest>(
                  target, host::LifetimePtr<tutorials::IMilestonesEvent>(*target, target->lifetime), std::nullopt,
                  nullptr));
            break;
          case 4:
            if (target != nullptr)
              run.s.popups.RequestInActiveSequence(
                  std::make_shared<tutorials::GoldPassPopupRequest>(target, nullptr, nullptr, nullptr, false));
            break;
          case 5: run.s.popups.CloseAllPopups(true); break;
        }
        break;
      }
    }
    run.Check();
  }
}

namespace {

namespace root = fernwake::root;
namespace views = fernwake::views;

[[noreturn]] void Fail(const std::string& what) {
  host::EngineLog::SetEcho(true);
  host::EngineLog::Error("tutorial_manager: " + what);
  std::abort();
}

// The start: a new install, or past the initial tutorial with one of its tutorials open.
fernwake::fuzzing::GameSceneSession StartOf(uint8_t choice) {
  if (choice % 4 == 0) return fernwake::fuzzing::GameSceneSession(true);
  std::vector<TutorialType> initial;
  for (TutorialType type : tutorials::TutorialManager::PriorityOrder()) {
    initial.push_back(type);
    if (type == tutorials::TutorialManager::IntroductionTutorial) break;
  }
  return fernwake::fuzzing::GameSceneSession(false, initial[choice / 4 % initial.size()]);
}

struct GameRun {
  explicit GameRun(uint8_t choice) : session(StartOf(choice)) {}

  root::Game& Game() const {
    root::Game* game = session.Game();
    if (game == nullptr) Fail("the game scene did not come up");
    return *game;
  }
  root::GameBootstrapper& Scene() const { return *session.Scene(); }
  island::Island* Park() const { return Game().IslandsManager().CurrentIsland(); }
  fernwake::buildings::ZooEntranceBuilding* Entrance() const {
    island::Island* park = Park();
    return park != nullptr ? dynamic_cast<fernwake::buildings::ZooEntranceBuilding*>(fernwake::buildings::FindZooEntrance(*park))
                           : nullptr;
  }

  void PressBuilding(uint8_t arg) {
    island::Island* park = Park();
    if (park == nullptr) return;
    std::vector<island::IslandBuilding*> buildings = park->FindBuildings({});
    if (buildings.empty()) return;
    buildings[arg % buildings.size()]->OnPressed();
    session.Frames(2);
  }

  void Step(FuzzBytes& in) {
    const uint8_t op = in.Next() % 17;
    const uint8_t arg = in.Next();
    app::PopupManager& popups = Game().PopupManager();
    switch (op) {
      case 0:
        session.Tap({static_cast<float>(arg) / 255.0f * static_cast<float>(host::Screen::width()),
                     static_cast<float>(in.Next()) / 255.0f * static_cast<float>(host::Screen::height())});
        break;
      case 1:
      case 2: session.TapWhatTheTutorialShows((arg & 1) != 0); break;
      case 3: PressBuilding(arg); break;
      case 4:
        if (fernwake::buildings::ZooEntranceBuilding* entrance = Entrance()) {
          if (arg & 1) {
            popups.RequestSinglePopup(std::make_shared<island::ZooEntrancePopupRequest>(*entrance));
          } else {
            entrance->UpdateZooEntranceButtonOverlay((arg & 2) != 0);
          }
        }
        break;
      case 5: popups.RequestSinglePopup(std::make_shared<app::StoryChapterPopupRequest>((arg & 1) != 0)); break;
      case 6:
        if (auto top = popups.TopPopupRequest()) popups.ClosePopup(top, (arg & 1) != 0);
        break;
      case 7:
        if (auto top = popups.TopPopupRequest()) popups.RemovePopupRequest(top, (arg & 1) != 0);
        break;
      case 8: popups.CloseAllPopups((arg & 1) != 0); break;
      case 9: session.Back(); break;
      case 10:
        Game().GameState().EarnCurrencies(app::Currency("XP", 1 + arg * 8), foundation::CurrenciesEarnedReason::CheatMenu);
        break;
      case 11:
        Game().GameState().EarnCurrencies(app::Currency("Cash", 1 + arg), foundation::CurrenciesEarnedReason::CheatMenu);
        break;
      case 12: Game().TutorialManager().QuitTutorial(); break;
      case 13: session.Background(1 + arg % 120); break;
      case 14: session.Reload(); break;
      case 15:
        if (arg & 0x80) session.p.clock.Advance(60.0 * (arg & 0x7f));
        session.Frames(1 + arg % 90);
        break;
      case 16:
        // The name the introduction asks for: typed (or left empty) and confirmed.
        if (auto* name = dynamic_cast<views::NameInputPopup*>(Scene()._popupManagerView->TopPopup())) {
          if (name->_inputField) name->_inputField->SetText((arg & 1) ? "" : "Robin");
          name->OnConfirmClicked();
          session.Frames(2);
        }
        break;
    }
  }

  void Check() {
    root::Game& game = Game();
    const tutorials::Tutorial* active = game.TutorialManager().ActiveTutorial();
    if (views::TutorialManagerView* view = Scene()._tutorialManagerView.get()) {
      // Types may share a view: each view counts once.
      std::set<const views::TutorialViewBase*> bound;
      for (const auto& [type, tutorialView] : view->_tutorialViews) {
        if (!tutorialView || !tutorialView->IsBound()) continue;
        bound.insert(tutorialView.get());
        if (tutorialView->BoundTutorial() != active) Fail("a tutorial view is bound to a tutorial that does not run");
      }
      if (bound.size() > 1) Fail("more than one tutorial view is bound");
    }
    if (active == nullptr) {
      if (const std::string held = fernwake::fuzzing::HeldTutorialRequest(Scene()); !held.empty())
        Fail(held + " is held while no tutorial runs");
    }
    const bool entranceRuns = active != nullptr && active->TutorialType() == TutorialType::HighlightZooEntrance;
    if (entranceRan && !entranceRuns) {
      if (fernwake::buildings::ZooEntranceBuilding* entrance = Entrance(); entrance != nullptr && entrance->IsButtonsOverlayShown())
        Fail("the entrance's tutorial ended with the entrance's overlay on");
    }
    entranceRan = entranceRuns;
  }

  fernwake::fuzzing::GameSceneSession session;
  bool entranceRan = false;
};

void RunOverTheGame(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  GameRun run(in.Next());
  run.Check();
  for (int steps = 0; steps < 48 && !in.Empty(); ++steps) {
    run.Step(in);
    run.Check();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunOverFakes(data, size);
  RunOverTheGame(data, size);
  return 0;
}
