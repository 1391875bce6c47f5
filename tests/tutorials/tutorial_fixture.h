/*
 * Runs a tutorial manager in surroundings the test controls and logs what it reports. SetUp builds
 * the world, the islands, the breeding manager and the dialog table, but the manager waits for
 * Make or MakeFrom, which runs the catalogue's factories, starts the event log and connects the
 * intermediary. Setups and save nodes must be ready before that call; fakes already made are
 * changed through Fake. The save in managerNode outlives Unmake, so a second manager starts from
 * what the first one left. TearDown detaches listeners and pointers before their targets are
 * destroyed.
 */
#pragma once
// A tutorial manager over the real islands manager (one island of the tile kit, open), dialog
// manager, popup queue, game state, statistics and breeding manager, with fake tutorials whose
// begin and quit conditions the test flips, an ads double that keeps the interstitial requests,
// an event director double, and a recorder of the manager's events.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/device/user.h"
#include "app/profile/about_you_data.h"
#include "app/telemetry/telemetry.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/modules/helicopter_manager.h"
#include "buildings/zoo_entrance_building.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "foundation/text/enum_extensions.h"
#include "habitats/breeding/breeding_manager.h"
#include "island/islands_manager.h"
#include "island/model/island_fixture.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/ports/event_director.h"
#include "tutorials/ports/interstitial_ads_manager.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials::testing {

using foundation::TutorialType;
using persistence::StorageDictionary;

// Keeps the requests as a set, as the ads do, and counts the calls.
class RecordingAds final : public IInterstitialAdsManager {
 public:
  // A requester pushing twice is held once but counted twice, and a single pop releases it.
  // Compare held for the state and the counters for unbalanced calls.
  void PushDisableInterstitialsRequest(const void* requester) override {
    ++pushes;
    held.insert(requester);
  }
  void PopDisableInterstitialsRequest(const void* requester) override {
    ++pops;
    held.erase(requester);
  }
  std::set<const void*> held;
  int pushes = 0;
  int pops = 0;
};

class FakeEvent final : public foundation::EventBase {};

class FakeEventDirector final : public IEventDirector {
 public:
  bool HasActiveEvent(foundation::EventType type) const override { return active.count(type) > 0; }
  // One event object serves all types, so the type matters only for whether it is active. An empty
  // predicate accepts the event; one that refuses it gives null.
  foundation::EventBase* GetActiveEvent(foundation::EventType type, const Predicate& predicate) const override {
    if (!HasActiveEvent(type)) return nullptr;
    return !predicate || predicate(event) ? &event : nullptr;
  }
  host::Event<foundation::EventBase&>& EventAddedEvent() override { return added; }
  host::Event<foundation::EventBase&>& EventRemovedEvent() override { return removed; }
  // Only raises the event. A test that wants the type to count as active must put it into active
  // itself, before raising if the listeners ask for it.
  void Add() { added.Raise(event); }

  std::set<foundation::EventType> active;
  // Mutable because the const GetActiveEvent hands out a non-const pointer to it.
  mutable FakeEvent event;
  host::Event<foundation::EventBase&> added, removed;
};

// What a fake tutorial is made with; the test changes the fake's fields afterwards.
struct FakeSetup {
  // False by default, so a fake does not start until the test allows it.
  bool canBegin = false;
  bool canQuit = true;
  bool repeatable = false;
  bool tracked = true;
};

// A tutorial whose answers come from public fields, read at each call, so a test can flip them
// while the manager runs. It also opens the base class's protected steps to the test.
class FakeTutorial final : public Tutorial {
 public:
  FakeTutorial(const TutorialArguments& arguments, const FakeSetup& setup)
      : Tutorial(arguments),
        canBegin(setup.canBegin),
        canQuit(setup.canQuit),
        repeatable(setup.repeatable),
        tracked(setup.tracked) {}

  // The flag can only forbid: when it is true, the base class's own conditions still have to hold.
  bool CanBegin() override { return canBegin && Tutorial::CanBegin(); }
  bool CanQuit() const override { return canQuit; }
  // The base begins first, so the hook meets a tutorial that has already begun and may stop or
  // finish it from inside Begin.
  void Begin() override {
    Tutorial::Begin();
    ++begins;
    if (onBegin) onBegin(*this);
  }
  void DoStop() { Stop(); }
  void DoSilentFinish() { SilentFinish(); }
  void Step(int32_t step) { StateChanged(step); }
  int32_t Highest() const { return HighestStepReached(); }
  island::Island* HeldIsland() const { return CurrentIsland(); }

  bool canBegin;
  bool canQuit;
  bool repeatable;
  bool tracked;
  int begins = 0;
  int popupsOpened = 0;
  std::function<void(FakeTutorial&)> onBegin;

 protected:
  bool IsRepeatable() const override { return repeatable; }
  bool IsTracked() const override { return tracked; }
  void OnPopupOpened(const app::PopupManager::RequestPtr&) override { ++popupsOpened; }
};

// The tutorial analytics sent since the last call.
inline std::vector<std::string> TutorialCalls() {
  // Clears the whole recorder, including calls that are not about tutorials, so other telemetry
  // has to be read before this.
  std::vector<std::string> out;
  for (const app::TelemetryCall& call : app::TelemetryRecorder::Default().Calls())
    if (call.operation.starts_with("Tutorial")) out.push_back(call.ToString());
  app::TelemetryRecorder::Default().Clear();
  return out;
}

inline std::string Name(TutorialType type) { return foundation::EnumExtensions::EnumName(type); }

class TutorialTest : public island::testing::IslandTest {
 protected:
  void SetUp() override {
    Build(IslandLayout(), {}, Balance());
    // The kit's own island is dropped because the islands manager below makes the one the tests
    // use.
    island.reset();
    island::IslandServices services{world->parts.properties, factory, *world->gameState, *world->stats, *world->cranes,
                                    *world->requirements, steps, popups, timing, runner, nullptr, nullptr, nullptr, {}, {}};
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<island::testing::KitBuilder>(i); };
    services.random = [this] { return NextRandom(); };
    islands = std::make_unique<island::IslandsManager>(root.GetStorageDict(island::IslandsManager::StorageKey), root,
                                                       std::vector<const island::IslandSetup*>{&world->setup}, services,
                                                       monitor);
    const app::Properties& properties = world->parts.properties;
    breeding = std::make_unique<habitats::BreedingManager>(
        StorageDictionary{}, properties.BreedingManagerProperties(), *world->gameState, *world->stats, nullptr, timing,
        properties.GoldCostBucketsProperties(), properties.AllAnimalProperties(), runner, nullptr);
    // The shared hook points at this fixture's dialog manager from here on, and TearDown sets it
    // back to null before that manager is destroyed.
    dialogs.SetDialogManager(&dialogManager);
    // One line only, so a single TryNextDialogLine ends the dialog that QueueDialog starts.
    dialogTable.Dialogs["talk"] = std::make_shared<const DialogSettings>(
        DialogSettings::DialogCinematicModeType::None,
        std::vector<DialogLineSettings>{DialogLineSettings(
            DialogCharacterData(foundation::DialogCharacterType::Ilvena),
            DialogCharacterData(foundation::DialogCharacterType::None), DialogLineSettings::TalkingCharacterType::Main,
            DialogVisualisationType::Full, "talk.1", {}, "continue", false)});
  }
  void TearDown() override {
    // The entrance stands on the current island and has to leave before the islands are reset. The
    // subscriptions and the intermediary's pointer then go before the manager they refer to, and
    // the game state goes last because the manager may have been made over it.
    RemoveEntrance();
    Unfollow();
    intermediary.SetTutorialManager(nullptr);
    manager.reset();
    dialogs.SetDialogManager(nullptr);
    breeding.reset();
    islands.reset();
    gameState.reset();
  }

  // The island the manager's islands stand on.
  virtual island::IslandSetup IslandLayout() const { return island::testing::TwoBlockSetup(); }
  // The island's small balance, with levels enough for the initial tutorial's level rule.
  virtual std::string Balance() const {
    std::string levels;
    // Six levels, each 100 xp above the one before: level 1 needs 0, level 3 needs 200 and level 6
    // needs 500.
    for (int i = 1; i <= 6; ++i) {
      const std::string key = "tutorialLevel" + std::to_string(i);
      levels += key + ".type = level\n" + key + ".xpNeeded = " + std::to_string((i - 1) * 100) + "\n" + key +
                ".reward = [Cash,0]\n";
    }
    return island::testing::IslandBalance() + levels;
  }

  // Fake tutorials of the types, in the given order, each made with its setup (the default one
  // unless given).
  TutorialCatalogue Fakes(const std::vector<TutorialType>& types) {
    TutorialCatalogue catalogue;
    for (TutorialType type : types) {
      // The factory runs when the manager is made, so the setup is read then and later changes to
      // setups do not reach the fake. A type without a setup gets the default entry. The manager
      // owns the fake; the map keeps a plain pointer for the test.
      catalogue.push_back({type, [this](const TutorialArguments& arguments) {
                             auto made = std::make_unique<FakeTutorial>(arguments, setups[arguments.type]);
                             fakes[arguments.type] = made.get();
                             return made;
                           }});
    }
    return catalogue;
  }
  TutorialManagerServices Services() {
    // The game state from AtLevel is used if there is one, otherwise the world's.
    return {world->parts.properties.FeatureFlagProperties(), ads, *islands, popups, *world->stats,
            gameState ? *gameState : *world->gameState, dialogManager, *breeding, director};
  }
  // Fakes only prepares the factories, so the Unmake inside MakeFrom clears the old pointers and
  // not the new ones.
  TutorialManager& Make(const std::vector<TutorialType>& types) { return MakeFrom(Fakes(types)); }
  void Unmake() {
    // Listeners and the intermediary let go before the manager dies, and the fakes map is cleared
    // because the manager owned what it points to. The save in managerNode is left alone.
    Unfollow();
    intermediary.SetTutorialManager(nullptr);
    manager.reset();
    fakes.clear();
  }
  TutorialManager& MakeFrom(const TutorialCatalogue& catalogue) {
    // The old manager has to be gone first; assigning over it would build the new one while the
    // old one still existed.
    Unmake();
    manager = std::make_unique<TutorialManager>(managerNode, Services(), catalogue);
    // Following starts after construction, so events raised while the manager is being made are
    // not logged.
    Follow(*manager);
    intermediary.SetTutorialManager(&manager->Intermediary());
    return *manager;
  }
  void Unfollow() {
    // The event without an argument has another subscription type, so it cannot share the vector
    // and is reset by itself.
    subscriptions.clear();
    noNew.Reset();
  }
  void Follow(TutorialManager& m) {
    // All four events write to one list, so a test can check their order relative to each other,
    // such as "stopped X" before "none".
    subscriptions.emplace_back(m.TutorialStartedEvent, [this](Tutorial& t) { Note("started", t); });
    subscriptions.emplace_back(m.TutorialStoppedEvent, [this](Tutorial& t) { Note("stopped", t); });
    subscriptions.emplace_back(m.TutorialFinishedEvent, [this](Tutorial& t) { Note("finished", t); });
    noNew = host::EventSubscription<>(m.NoNewTutorialStartedEvent, [this] { events.push_back("none"); });
  }
  void Note(const char* what, Tutorial& t) { events.push_back(std::string(what) + " " + Name(t.TutorialType())); }
  // Hands over the log and leaves it empty, so each call covers only what happened since the last
  // one.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  // Throws if no fake of the type was made by the current manager's catalogue.
  FakeTutorial& Fake(TutorialType type) { return *fakes.at(type); }
  StorageDictionary Node(TutorialType type) {
    // Tutorials are saved under the number of their type, written as decimal text. Fill the node
    // before Make to give the manager a saved state, or read it afterwards to see what was saved.
    return managerNode.GetStorageDict(std::to_string(static_cast<int32_t>(type)));
  }
  bool TriggersOn() const {
    // Not the opposite of TriggersOff: a mix of enabled and disabled triggers makes both false,
    // and no triggers at all makes both true. A manager must exist.
    for (const auto& trigger : manager->Triggers())
      if (!trigger->IsEnabled()) return false;
    return true;
  }
  bool TriggersOff() const {
    for (const auto& trigger : manager->Triggers())
      if (trigger->IsEnabled()) return false;
    return true;
  }
  // A game state at the level, for the next manager made.
  void AtLevel(int32_t level) {
    // The old manager may refer to the game state replaced below, so it goes first and the test
    // must call Make again. The islands and the breeding manager keep the world's game state; only
    // the tutorial manager sees this level.
    Unmake();
    StorageDictionary node;
    node.Set(economy::GameState::LevelKey, level);
    const app::Properties& properties = world->parts.properties;
    gameState = std::make_unique<economy::GameState>(node, properties.MultiplierProperties(), popups, runner,
                                                     properties.GameStateProperties(), steps, *world->stats,
                                                     economy::BalanceCurrencies{});
  }
  // The grid tiles' dependencies over this world, made at the first call.
  buildings::GridTileDependencies& TileDependencies() {
    // The helicopter manager is made first because the dependencies refer to it. Both are kept as
    // members, so buildings made over them can rely on them for the whole test.
    if (!tileDependencies) {
      const app::Properties& properties = world->parts.properties;
      helicopters = std::make_unique<buildings::HelicopterManager>(StorageDictionary{}, timing);
      tileDependencies = std::make_unique<buildings::GridTileDependencies>(buildings::GridTileDependencies{
          .PopupManager = popups,
          .RoutineRunner = runner,
          .GameState = *world->gameState,
          .GameStats = *world->stats,
          .Timing = timing,
          .CraneManager = *world->cranes,
          .HelicopterManager = *helicopters,
          .GameEventSequenceManager = steps,
          .GoldCostBucketsProperties = properties.GoldCostBucketsProperties(),
          .AllAnimalProperties = &properties.AllAnimalProperties(),
          .AllHabitatObjectProperties = &properties.AllHabitatObjectProperties(),
          .AllCardProperties = &properties.AllCardProperties(),
          .TutorialIntermediary = &intermediary});
    }
    return *tileDependencies;
  }
  // The real park entrance on the current island, with the name saved on it (none: no name yet).
  buildings::ZooEntranceBuilding& PlaceEntrance(const std::string& savedName = "") {
    // One entrance at a time: a second call takes the earlier one down, which ends references to
    // it.
    RemoveEntrance();
    StorageDictionary node;
    // With no name given the key stays absent, which differs from saving an empty name.
    if (!savedName.empty()) node.Set(buildings::ZooEntranceBuilding::ZooNameKey, savedName);
    // A cast to a reference throws if the zooEntrance record is of another type, so a wrong record
    // ends the test here.
    const auto& record = dynamic_cast<const app::ZooEntranceBuildingProperties&>(Tile("zooEntrance"));
    entrance = std::make_unique<buildings::ZooEntranceBuilding>(node, record, TileDependencies(),
                                                                foundation::GridIndex{1, 1});
    entrance->AddToIsland(*islands->CurrentIsland());
    return *entrance;
  }
  void RemoveEntrance() {
    // TearDown and PlaceEntrance call this without knowing whether an entrance stands, so having
    // none is a normal case.
    if (!entrance) return;
    // The fixture owns the entrance, so it must leave the island before it is destroyed.
    entrance->RemoveFromIsland();
    entrance.reset();
  }
  // Queues a dialog that plays until the test ends it.
  void QueueDialog() { dialogManager.StartDialog("talk", nullptr); }

  StorageDictionary root;
  // Kept apart from root and not reset by Unmake, so completions pass from one manager to the next
  // within a test.
  StorageDictionary managerNode;
  // Declared before the monitor that is constructed from it; members are initialised in
  // declaration order.
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  std::unique_ptr<island::IslandsManager> islands;
  std::unique_ptr<habitats::BreedingManager> breeding;
  // Null until AtLevel is called.
  std::unique_ptr<economy::GameState> gameState;
  app::User user{StorageDictionary{}};
  app::AboutYouData aboutYou{StorageDictionary{}, steps, user};
  app::TutorialIntermediary intermediary{StorageDictionary{}};
  struct Table final : IDialogSettingsSource {
    std::shared_ptr<const DialogSettings> FindDialogSettings(std::string_view id) const override {
      auto it = Dialogs.find(std::string(id));
      // Null for an unknown id, so only the dialogs put into the table can be found.
      return it == Dialogs.end() ? nullptr : it->second;
    }
    std::map<std::string, std::shared_ptr<const DialogSettings>> Dialogs;
  } dialogTable;
  // Must follow the intermediary, the about-you data and the dialog table, which its constructor
  // takes.
  DialogManager dialogManager{popups, intermediary, aboutYou, dialogTable};
  RecordingAds ads;
  FakeEventDirector director;
  std::map<TutorialType, FakeSetup> setups;
  // Plain pointers to tutorials the manager owns, valid until the next Unmake.
  std::map<TutorialType, FakeTutorial*> fakes;
  std::unique_ptr<TutorialManager> manager;
  std::unique_ptr<buildings::HelicopterManager> helicopters;
  std::unique_ptr<buildings::GridTileDependencies> tileDependencies;
  std::unique_ptr<buildings::ZooEntranceBuilding> entrance;
  std::vector<host::EventSubscription<Tutorial&>> subscriptions;
  host::EventSubscription<> noNew;
  std::vector<std::string> events;
};

}  // namespace fernwake::tutorials::testing
