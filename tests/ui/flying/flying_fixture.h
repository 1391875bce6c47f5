/*
 * Builds the scene in which the flight tests run and the fakes that drive it. Tests trigger the
 * game state, the cranes or the warehouse; the animator looks up bars through the finder, and the
 * spawner launches flyers as its own children, which report to the recording listener on each bar.
 * Time passes only in Run, so whatever is recorded before it happened inside the triggering call.
 * Members are built in declaration order and many use earlier ones, so that order matters, and the
 * destructor removes the scene before the members it listens to.
 */
#pragma once
// The game scene of the flight tests: the real game state (four player levels), a UI camera, the
// spawner with a flyer template for Cash, Gold, XP, Crane and Building (a linear half-second flight
// on the Unscaled clock, aimed by follow-a-target tracks), the currency animator over the crane pool
// and a warehouse the test drives, and bars that record what lands. Frames are 0.05 s on every
// clock, the trusted one included, so the Game clock moves with the frames.

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties_list.h"
#include "app/records/game_state_properties.h"
#include "app/records/multiplier_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/state/game_state_fixture.h"
#include "economy/stats/game_stats.h"
#include "economy/stats/stats_fixture.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/game_object.h"
#include "host/render/camera.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "island/cranes/crane_manager.h"
#include "island/cranes/crane_pool_parts.h"
#include "support/minimal_balance.h"
#include "ui/audio/effect_sounds.h"
#include "ui/flying/currency_animation_spawner.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/flying/currency_animator.h"
#include "ui/flying/flying_currency.h"
#include "ui/ports/buildings.h"
#include "ui/ports/islands.h"
#include "ui/ports/recording_building_image.h"
#include "ui/tweening/tracks.h"
#include "ui/tweening/tweener.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::testing {

constexpr float kFrame = 0.05f;
constexpr float kFlightTime = 0.5f;

// Values are copied at the moment of take-off, because the flyer moves on and is destroyed after
// its flight.
struct Takeoff {
  int32_t index;
  int64_t amount;
  float multiplier;
  host::Vector3 position;
  double time;
};

struct Landing {
  // Null when the bar was told without a flight. Otherwise use it for comparison only, since the
  // flyer may be gone by the time a test looks.
  const FlyingCurrency* flyer;
  std::string currency;
  int64_t amount;
  bool animateHudElement;
  double time;
  host::Vector3 position;  // of the flyer as it lands
};

// A bar: adds what lands to the value it shows.
class RecordingListener : public host::Behaviour, public ICurrencyAnimationTarget {
 public:
  void FlyingCurrencyStartedPlaying(FlyingCurrency& flyer) override {
    takeoffs.push_back({flyer.Index(), flyer.Currency().Value(), flyer.Multiplier(),
                        flyer.gameObject().transform().position(), host::Host::Get().clocks().time});
  }
  void FlyingCurrencyFinishedPlaying(FlyingCurrency* flyer, const app::Currency& currency, bool animate) override {
    // Without a flyer there is no place to record, so the position is left at zero.
    landings.push_back({flyer, currency.Name(), currency.Value(), animate, host::Host::Get().clocks().time,
                        flyer != nullptr ? flyer->gameObject().transform().position() : host::Vector3{}});
    // Landings of 0, 0 and 3 give three records, one count-up and a shown value of 3.
    if (currency.Value() != 0) ++countUps;
    shown += currency.Value();
  }

  void Reset() {
    takeoffs.clear();
    landings.clear();
    countUps = 0;
    shown = 0;
  }

  std::vector<Takeoff> takeoffs;
  std::vector<Landing> landings;
  int countUps = 0;
  int64_t shown = 0;
};

// Answers the currencies of its table while active.
class TableFinder : public CurrencyAnimatorTargetFinderBase {
 public:
  int32_t Priority() const override { return priority; }
  CurrencyAnimationTarget* FindCurrencyAnimationTarget(const app::Currency& currency) override {
    // Counted before the lookup, so a search for a currency missing from the table counts too.
    ++asked;
    auto it = table.find(currency.Name());
    return it == table.end() ? nullptr : it->second.get();
  }

  int32_t priority = 0;
  std::map<std::string, host::Ref<CurrencyAnimationTarget>> table;
  int asked = 0;
};

// Only the added event is raised by the tests; the remaining members give fixed answers to
// complete the interface.
struct FakeWarehouse final : IBuildingWarehouseManager {
  host::Event<const app::TARNBuildingProperties&>& WarehouseBuildingAddedEvent() override { return added; }
  host::Event<const app::TARNBuildingProperties&>& WarehouseBuildingRemovedEvent() override { return removed; }
  host::Event<>& ViewedSlotsChangedEvent() override { return viewed; }
  bool HasNewBuildings() const override { return false; }
  bool IsBuildingFromWarehouse() const override { return false; }
  host::Event<const app::TARNBuildingProperties&> added;
  host::Event<const app::TARNBuildingProperties&> removed;
  host::Event<> viewed;
};

// An island camera that doubles x and y and moves them by (1, 1).
struct FakeIslandView : IBaseIslandView {
  host::Vector3 WorldToScreenPoint(host::Vector3 world) const override {
    // For example (40, 30, 0) becomes (81, 61, 10). The change of scale and offset shows whether a
    // position really went through this view, and the depth is the same for every point.
    return {world.x * 2 + 1, world.y * 2 + 1, 10};
  }
  host::Camera* IslandCamera() const override { return nullptr; }
};

struct FakeBuilderView final : IBuildingBuilderView {
  host::Event<ITARNBuildingPreview&>& BuilidCancelledEvent() override { return cancelled; }
  host::Event<ITARNBuildingPreview&> cancelled;
};

struct FakeFullIslandView final : IIslandView {
  // Returns the point unchanged, as the tests with this view are about its build mode and not
  // about positions.
  host::Vector3 WorldToScreenPoint(host::Vector3 world) const override { return world; }
  host::Camera* IslandCamera() const override { return nullptr; }
  // None: a full island view whose build mode has not landed.
  IBuildingBuilderView* GetBuildingBuilderView() override { return hasBuilder ? &builder : nullptr; }
  FakeBuilderView builder;
  bool hasBuilder = true;
};

struct FakeIslands final : IIslandsManagerView {
  bool IsLoading() const override { return false; }
  void DisableCurrentIslandPointerInput() override {}
  IBaseIslandView* CurrentIslandView() const override { return current; }
  host::Event<IBaseIslandView*>& IslandChangedEvent() override { return changed; }
  void Show(IBaseIslandView* view) {
    // Set before the event is raised, so a listener that reads CurrentIslandView during the event
    // sees the same view it was passed. Assigning `current` directly changes the view without
    // telling anyone.
    current = view;
    changed.Raise(view);
  }
  IBaseIslandView* current = nullptr;
  host::Event<IBaseIslandView*> changed;
};

struct FakePreview final : ITARNBuildingPreview {
  // The preview keeps only the record's address, so the record must outlive it. In the tests it
  // belongs to the fixture's building list.
  FakePreview(BuildingAnimationSource source, const app::TARNBuildingProperties& record)
      : source(source), record(&record) {}
  BuildingAnimationSource BuildingSource() const override { return source; }
  const app::TARNBuildingProperties& BuildingProperties() const override { return *record; }
  BuildingAnimationSource source;
  const app::TARNBuildingProperties* record;
};

// A flyer: image, two follow-a-target tracks, a tweener, a building image for the Building flyer,
// and particles lasting `particleSeconds` when that is above 0.
inline FlyingCurrency& BuildFlyer(const std::string& name, float particleSeconds) {
  // Made without a parent, as the model for a template; the flyers made from it are found under
  // the spawner.
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform& rect = host::RectTransform::Ensure(root);
  auto& image = root.Add<host::Image>();
  // Ten frames of 0.05 s at an even pace, so half the time is half the way.
  const tweening::TrackTiming timing{.delay = 0, .duration = kFlightTime, .curve = Linear()};
  // Each track moves one axis, so the flyer needs a pair of them with the same timing to travel in
  // a straight line.
  auto& x = root.Add<tweening::RectTransformPositionXTweenerTrack>(
      tweening::RectTransformPositionXTweenerTrack::Settings{.component = &rect, .dynamicFrom = true, .timing = timing});
  auto& y = root.Add<tweening::RectTransformPositionYTweenerTrack>(
      tweening::RectTransformPositionYTweenerTrack::Settings{.component = &rect, .dynamicFrom = true, .timing = timing});
  auto& tweener = root.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&x, &y}});
  auto& flyer = root.Add<FlyingCurrency>();
  flyer._currencyImage = &image;
  flyer._tweener = &tweener;
  flyer._rectTransformPositionXTweenerTrack = &x;
  flyer._rectTransformPositionYTweenerTrack = &y;
  // Added to every flyer whatever its currency, so a test can read what image was asked for.
  flyer._buildingImage = &root.Add<RecordingBuildingImage>();
  // With 0 the flyer has no particle system and is gone once it lands; otherwise it waits for the
  // particles to end.
  if (particleSeconds > 0) {
    auto& particles = host::GameObject::Create("Particles", &root).Add<host::ParticleSystem>();
    particles.main.duration = particleSeconds;
    flyer._particleSystem = &particles;
  }
  return flyer;
}

inline FlyingCurrencyTemplate FlyerTemplate(foundation::CurrencyType type, float particleSeconds = 0) {
  const std::string name = foundation::EnumExtensions::EnumName(type) + "Flyer";
  // The lambda copies the name and the seconds, because the template keeps it and may call it
  // after this function has returned. References to them would dangle.
  return {std::make_shared<const host::Template<FlyingCurrency>>(
              name, [name, particleSeconds]() -> FlyingCurrency& { return BuildFlyer(name, particleSeconds); }),
          type};
}

class FlyingTest : public economy::testing::StatsTest {
 protected:
  using CurrencyType = foundation::CurrencyType;

  // All members exist by now, so this only connects them. The finder needs both Initialize and
  // Activate, since one that is not activated is not asked for bars.
  FlyingTest() {
    uiCamera.SetAspect(1);
    spawner.Initialize(ui.timing, &islands, &uiCamera);
    animator.Initialize(spawner, state, &cranes, &warehouse);
    finder.table = {{"Cash", &cashBar}, {"XP", &xpBar}, {"Gold", &goldBar}, {"Crane", &craneBar},
                    {"Building", &buildingBar}};
    finder.Initialize();
    finder.Activate();
  }
  // The scene goes before the game state it listens to.
  ~FlyingTest() override { host::DestroyNow(sceneRoot); }

  // A target element at a UI position with one recording listener.
  CurrencyAnimationTarget& Bar(const std::string& name, host::Vector3 position) {
    host::GameObject& object = ui.Element(name, &sceneRoot);
    object.transform().SetPosition(position);
    auto& target = object.Add<CurrencyAnimationTarget>(&host::RectTransform::Ensure(object));
    // One recorder per bar, on the same object as the target, which is how Listener finds it
    // again.
    target.AddTarget(object.Add<RecordingListener>());
    return target;
  }
  // Goes through the target component, so call it before that component is destroyed and keep the
  // reference if it is needed later.
  static RecordingListener& Listener(CurrencyAnimationTarget& bar) { return *bar.gameObject().Get<RecordingListener>(); }

  // Frames of kFrame on every clock until `seconds` have passed.
  void Run(double seconds) {
    // Rounds to the nearest frame: 0.55 / 0.05 may come out just under 11, and cutting it off
    // would lose the landing frame. A rest below half a frame is dropped.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      // The clock moves before the frame is stepped, so code running in that frame already sees
      // the new time.
      ui.clock.Advance(kFrame);
      ui.fx.Step(1);
    }
  }
  double Now() const { return ui.fx.clocks().time; }
  // Flyers are the spawner's only children, so this is the number still in the air or waiting for
  // their particles.
  size_t Flyers() const { return spawner.gameObject().ChildCount(); }

  // Comes first because later members take its timing or create their objects through it.
  UiFixture ui{kFrame};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, ui.timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, Records()};
  // Parsed before the multipliers and the levels, which are both built from it.
  std::unique_ptr<app::PropertyDictionary> levelBalance =
      app::PropertiesFileParser::ParsePropertyFileFormat(economy::testing::LevelBalance());
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*levelBalance)};
  app::GameStateProperties levels{*levelBalance};
  economy::GameState state{persistence::StorageDictionary{}, multipliers, popups, runner, levels, steps, stats,
                           economy::BalanceCurrencies{}};

  // A second, separate balance text that adds the decoration "bench", the one building record the
  // tests fly.
  std::unique_ptr<app::PropertyDictionary> park = app::PropertiesFileParser::ParsePropertyFileFormat(
      fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench"));
  app::MultiplierProperties parkMultipliers{static_cast<const app::IPropertyDictionaryRoot&>(*park)};
  app::BuildingPropertiesList buildings{*park, parkMultipliers};

  island::testing::CranePoolParts craneParts;
  island::CraneManager cranes{persistence::StorageDictionary{}, ui.timing, popups, steps, craneParts.abTests,
                              craneParts.properties, craneParts.store};
  FakeWarehouse warehouse;
  FakeIslands islands;
  EffectSounds sounds{Clip::Woosh};

  // Declared after the game's parts, and every object below hangs under it, so destroying this one
  // object takes down the whole scene.
  host::GameObject& sceneRoot = ui.Element("Scene");
  host::Camera& uiCamera = host::GameObject::Create("UICamera", &sceneRoot).Add<host::Camera>();
  // No template is given for Shovel; the tests for missing templates depend on that, so adding one
  // here would break them.
  CurrencyAnimationSpawner& spawner = ui.Element("Spawner", &sceneRoot).Add<CurrencyAnimationSpawner>(
      std::vector<FlyingCurrencyTemplate>{FlyerTemplate(CurrencyType::Cash), FlyerTemplate(CurrencyType::Gold),
                                          FlyerTemplate(CurrencyType::XP), FlyerTemplate(CurrencyType::Crane),
                                          FlyerTemplate(CurrencyType::Building)});
  CurrencyAnimator& animator = host::GameObject::Create("Animator", &sceneRoot).Add<CurrencyAnimator>();
  // Each bar has its own position, so the place where a flyer lands tells which bar it was sent
  // to.
  CurrencyAnimationTarget& cashBar = Bar("CashBar", {300, 500, 0});
  CurrencyAnimationTarget& xpBar = Bar("XpBar", {100, 500, 0});
  CurrencyAnimationTarget& goldBar = Bar("GoldBar", {500, 500, 0});
  CurrencyAnimationTarget& craneBar = Bar("CraneBar", {0, 400, 0});
  CurrencyAnimationTarget& buildingBar = Bar("ShopButton", {600, 0, 0});
  // Keeps the default priority of 0, so a test can outrank it with any higher number.
  TableFinder& finder = host::GameObject::Create("Hud", &sceneRoot).Add<TableFinder>();
};

}  // namespace fernwake::ui::testing
