/*
 * The parts that don't change are built once in DragWorld, and each Drags builds a fresh game on
 * top of them. A bar pays through DragPayment, which reaches the game state at once, later or not
 * at all; the spent event then adds to spentBy. Feeding shows up as a rise in a pen's needs and
 * goes into fedBy, while a watered decoration's reward raises watered. Check sets these books
 * against each other and aborts on a mismatch. givenBack and fromElsewhere are only read here, so
 * whoever drives the game must keep them up to date for Check to hold.
 */
#pragma once
// A small game for the feed and water mode bars without the island's views: its own game state and
// popup queue, an island of real habitats (two meat pens that need 5, a vegetable pen that needs 3,
// one that needs nothing) and two wilted special decorations, a bare view of each building, both
// bars bound to it, and a payment that answers at once, refuses or waits. It keeps the books the
// fuzz target checks: what left each balance for good against what the bars fed or watered. No
// test framework: the fuzz target and the benchmark include it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/abtests/local_ab_test_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/hud_popup_requests.h"
#include "app/popups/popup_manager.h"
#include "app/popups/water_mode_popup_request.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/decoration_building.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/modules/helicopter_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "habitats/habitat_building.h"
#include "habitats/habitat_building_maker.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/island.h"
#include "island/ports/store.h"
#include "popups/popup_model.h"
#include "views/buildings/tarn_building_view.h"
#include "views/buildings/water_mode_popup.h"
#include "views/habitats/feed_mode_popup.h"
#include "../../island/support/island_tile_kit.h"
#include "../../popups/test_popup_model.h"

namespace fernwake::views::testing {

namespace app = fernwake::app;
namespace buildings = fernwake::buildings;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace habitats = fernwake::habitats;
namespace island = fernwake::island;
namespace views = fernwake::views;
using fernwake::persistence::StorageDictionary;
using foundation::CurrencyType;


// A road-free 2 × 2 habitat whose one animal level needs `needs` of its food.
inline std::string DragPenText(const std::string& key, const std::string& food, int needs) {
  const std::string k = key + ".";
  // The key doubles as the string reference, so the pens differ from one another in key, food and
  // amount alone.
  std::string text = k + "type = habitat\n" + k + "blocksX = 2\n" + k + "blocksY = 2\n" + k + "surface = Grass\n" + k +
                     "constructionDurationSeconds = 0\n" + k + "demolishDurationSeconds = 0\n" + k +
                     "stringReference = " + key + "\n" + k + "buildingRarity = Common\n" + k + "availability = Shop\n" +
                     k + "animalType = Triceratops\n" + k + "needsType = " + food + "\n" + k +
                     "speciesStringReference = triceratops\n" + k + "animalPrefabIdentifier = tri\n" + k +
                     "constructionCost = Cash,800\n" + k + "checkForRoad = false\n";
  // The two levels are both adult males and differ in what they need: meatPen has 0 for empty and
  // 5 for father. With needs of 0, as in quietPen, the father asks for nothing either.
  const std::pair<const char*, int> levels[] = {{"empty", 0}, {"father", needs}};
  for (const auto& [name, amount] : levels) {
    const std::string b = k + name + ".";
    text += b + "type = habitatLevel\n" + b + "animalAge = Adult\n" + b + "animalGender = Male\n" + b +
            "foodNeedsAmount = " + std::to_string(amount) + "\n" + b + "unlockLevel = 1\n" + b +
            "cardCost = TriceratopsCard,1\n" + b + "instantUnlockCost = Gold,5\n" + b +
            "timedUnlockCost = Cash,200\n" + b + "unlockDurationSeconds = 600\n" + b + "unlockReward = XP,1\n" + b +
            "profitMaxStacks = 3\n" + b + "profitIntervalSeconds = 120\n" + b + "profitPerStack = [Appeal,5]\n";
  }
  return text;
}

inline island::IslandSetup DragSetup() {
  island::IslandSetup::Fields f;
  f.Size = {16, 8};
  // One tile per cell is needed, 16 * 8 = 128, so this count must change along with Size.
  f.Tiles.assign(16 * 8, foundation::SurfaceType::Grass);
  // The single expansion starts unlocked, so the buildings can be placed without an expansion step
  // first.
  island::IslandSetupExpansion open;
  open.Index = {0, 0};
  open.InitiallyUnlocked = true;
  open.SceneryItemCount = 0;
  open.HasExpansionChest = false;
  f.Expansions = {open};
  return island::IslandSetup(f);
}

// Kept for the run: the host, the clock, the balance and the island's setup.
struct DragWorld {
  // The body runs after the members are constructed, so the clock exists by the time its address
  // is installed.
  DragWorld() {
    host::EngineLog::SetEcho(false);
    foundation::TrustedClock::Install(&clock);
  }
  // The host is declared first and is therefore constructed before the initialiser of properties
  // loads text through host::Resources.
  host::HeadlessHost host{0.1f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // The pens are appended to the game's own balance text and parsed in one go, which makes them
  // ordinary building records that AddHabitat finds by key.
  app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(*host::Resources::LoadText("fern.objects.properties") +
                                                         DragPenText("meatPen", "FoodMeat", 5) +
                                                         DragPenText("vegPen", "FoodVegetables", 3) +
                                                         DragPenText("quietPen", "FoodMeat", 0)),
      "Resources"};
  island::IslandSetup setup = DragSetup();
};

// Made on the first call and never deleted, so the references that each Drags takes from it stay
// valid up to the end of the process.
inline DragWorld& TheDragWorld() {
  static DragWorld* world = new DragWorld();
  return *world;
}

// Spends at once, refuses, or waits for the script (late answers may never come).
class DragPayment final : public views::NeedsPayment {
 public:
  enum class Mode { Pass, Refuse, Later };
  void Spend(economy::GameState& gameState, const app::Currency& price, foundation::CurrenciesSpentReason reason,
             Answer answer) override {
    // A refusal leaves the game state untouched: no spent event follows, and spentBy stays as it
    // was.
    if (mode == Mode::Refuse) {
      // The answer may be empty, and calling an empty one would fail, hence the test here and in
      // the late path.
      if (answer) answer(false);
      return;
    }
    if (mode == Mode::Later) {
      // The price and reason are copied because the call's references may be gone when the entry
      // runs. The game state is held by reference, so an entry must not run after its game has
      // ended. Moving the answer out makes each entry good for one run.
      pending.push_back([&gameState, price, reason, answer = std::move(answer)]() mutable {
        // The charge happens when the entry runs, not when the bar asked, so it is judged against
        // the balance of that later moment.
        gameState.SpendCurrencies(price, reason,
                                  [answer = std::move(answer)](bool ok, const std::optional<app::Currencies>&,
                                                               const std::optional<app::StorePurchase>&) {
                                    if (answer) answer(ok);
                                  });
      });
      return;
    }
    NeedsPayment::Spend(gameState, price, reason, std::move(answer));
  }
  // Answers the oldest waiting payment and does nothing when none waits.
  void AnswerOne() {
    if (pending.empty()) return;
    // The entry leaves the queue before it runs, so an answer that asks for another payment or
    // calls AnswerOne again finds the queue in order.
    auto next = std::move(pending.front());
    pending.pop_front();
    next();
  }
  Mode mode = Mode::Pass;
  std::deque<std::function<void()>> pending;
};

// One input's game: its own game state, island, buildings, views and the two bars.
struct Drags {
  // The bars find buildings under the finger through the islands view when one is given.
  explicit Drags(fernwake::ui::IIslandsManagerView* islandsView = nullptr)
      : stats(StorageDictionary{}, economy::CurrencyAnalyticsSettings{}, economy::CardRecords::From(TheDragWorld().properties)),
        gameState(StorageDictionary{}, TheDragWorld().properties.MultiplierProperties(), popups, runner,
                  TheDragWorld().properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}),
        cranes(StorageDictionary{}, timing, popups, steps, abTests, TheDragWorld().properties, store),
        requirements(StorageDictionary{}, TheDragWorld().properties.ExpansionRequirementProperties()),
        helicopters(StorageDictionary{}, timing),
        dependencies{.PopupManager = popups,
                     .RoutineRunner = runner,
                     .GameState = gameState,
                     .GameStats = stats,
                     .Timing = timing,
                     .CraneManager = cranes,
                     .HelicopterManager = helicopters,
                     .GameEventSequenceManager = steps,
                     .GoldCostBucketsProperties = TheDragWorld().properties.GoldCostBucketsProperties(),
                     .AllAnimalProperties = &TheDragWorld().properties.AllAnimalProperties(),
                     .AllHabitatObjectProperties = &TheDragWorld().properties.AllHabitatObjectProperties(),
                     .AllCardProperties = &TheDragWorld().properties.AllCardProperties(),
                     .TutorialIntermediary = &tutorials},
        factory(dependencies, &maker) {
    island::IslandServices services{TheDragWorld().properties, factory, gameState, stats, cranes, requirements,
                                    steps, popups, timing, runner, nullptr, nullptr, nullptr, {}, {}};
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<island::testing::KitBuilder>(i); };
    // A fixed value in place of chance keeps the island the same from run to run, so an input that
    // fails once can be replayed.
    services.random = [] { return 0.5f; };
    // The island must exist before the first AddHabitat, because Build places into it.
    park = std::make_unique<island::Island>(StorageDictionary{}, TheDragWorld().setup, std::move(services), true);
    // The pens are two blocks wide, so x = 1, 3 and 5 put the first three side by side without
    // overlap. This order also fixes the indices in pens and buildingViews.
    AddHabitat("meatPen", {1, 1});
    AddHabitat("meatPen", {3, 1});
    AddHabitat("vegPen", {5, 1});
    AddHabitat("quietPen", {1, 3});
    AddDecoration({3, 3});
    AddDecoration({5, 3});
    model.Manager = &popups;
    model.Game = &gameState;
    model.Balance = &TheDragWorld().properties;
    model.GameTiming = &timing;
    feed = &views::FeedModePopup::Build();
    water = &views::WaterModePopup::Build();
    // Both bars share one payment object, so a change of its mode applies to whichever bar is
    // shown. The model is filled in above because Initialize receives it.
    for (views::NeedsPopup* bar : {static_cast<views::NeedsPopup*>(feed), static_cast<views::NeedsPopup*>(water)}) {
      fernwake::popups::PopupViewModel viewModel;
      viewModel.SetIslandsManagerView(islandsView);
      bar->Initialize(model, viewModel);
      bar->SetPayment(payment);
      objects.push_back(&bar->gameObject());
    }
    // Subscribed last, so spentBy starts at zero after the setup. It adds up gross amounts;
    // refunds are booked apart in givenBack.
    gameState.CurrenciesSpentEvent.Subscribe([this](const app::Currencies& spent) {
      spent.ProcessCurrencies([this](const app::Currency& c) { spentBy[c.Name()] += c.Value(); });
    });
  }
  // objects holds the building views first and the bars after them. They go before the park, which
  // owns the buildings that the views were initialised with.
  ~Drags() {
    for (host::GameObject* object : objects) host::DestroyNow(*object);
    park.reset();
  }

  // Takes a building from its initial state to a finished one on the island, then gives it a view.
  // B must be the building's real type or a base of it, as the cast to a reference throws
  // otherwise.
  template <class B>
  B& Build(std::unique_ptr<island::IslandBuilding> building, foundation::GridIndex index) {
    building->InitializeState();
    auto& placed = dynamic_cast<B&>(*building);
    // Aborting works without a test framework and without assert, so a layout that doesn't fit
    // stops the run at once.
    if (!park->PlaceBuilding(building, index, false)) std::abort();
    placed.StartConstructing(true);
    placed.FinishConstruction();
    // Popups opened by the construction are closed here, so they don't wait in the queue ahead of
    // the bars.
    popups.CloseAllPopups(true);
    host::GameObject& object = host::GameObject::Create("View");
    objects.push_back(&object);
    auto& view = object.Add<views::TARNBuildingView>(views::GridTileViewParts{}, views::TARNBuildingViewParts{});
    view.Initialize(placed, viewDependencies);
    // Views are kept in the order of building: 0 to 3 are the pens, 4 and 5 the decorations.
    buildingViews.push_back(&view);
    return placed;
  }
  void AddHabitat(const char* key, foundation::GridIndex index) {
    // The stored node has the father bought and unlocked, so the pen has its animal from the start
    // and no purchase enters the books.
    StorageDictionary node, family, slots, slot;
    slot.Set(habitats::HabitatAnimalSlot::IsUnlockedKey, true);
    slot.Set(habitats::HabitatAnimalSlot::IsBoughtKey, true);
    slots.Set("father", slot);
    family.Set(habitats::HabitatUpgradeBuildingModule::AnimalSlotsStorageKey, slots);
    node.Set(habitats::HabitatUpgradeBuildingModule::StorageKey, family);
    const auto& record = dynamic_cast<const app::HabitatBuildingProperties&>(
        *TheDragWorld().properties.BuildingPropertiesList().GetBuildingProperties(key));
    auto& habitat = Build<habitats::HabitatBuilding>(
        habitats::HabitatBuilding::Create(std::move(node), record, dependencies, index,
                                          foundation::BuildingObtainSource::ShopPurchase),
        index);
    auto& needs = habitat.HabitatNeedsModule();
    pens.push_back(&habitat);
    // The starting level is recorded before the subscription, so the first change is measured from
    // it. pens and previousNeeds grow together, which makes the captured index fit both.
    previousNeeds.push_back(needs.CurrentNeeds());
    needs.NeedsChangedEvent.Subscribe([this, &needs, at = pens.size() - 1] {
      const int64_t now = needs.CurrentNeeds();
      // A rise is food given and a fall is not: going from 0 to 5 books 5, and dropping back to 0
      // books nothing. Rises under fromElsewhere are left out because no bar paid for them.
      if (now > previousNeeds[at] && !fromElsewhere) {
        // The enum's name serves as the key and must match the currency name that Check looks up,
        // such as "FoodMeat".
        fedBy[foundation::EnumExtensions::EnumName(needs.NeedsType())] += now - previousNeeds[at];
      }
      // The level is updated even when nothing was booked; otherwise the next rise would be
      // measured from an old value.
      previousNeeds[at] = now;
    });
  }
  // Uses a special decoration record from the balance and aborts if there is none, since the water
  // bar would have nothing to water.
  void AddDecoration(foundation::GridIndex index) {
    const auto* record = TheDragWorld().properties.BuildingPropertiesList().GetGridTilePropertiesOfType<app::SpecialDecorationBuildingProperties>();
    if (record == nullptr) std::abort();
    auto& decoration = Build<buildings::SpecialDecorationBuilding>(
        std::make_unique<buildings::SpecialDecorationBuilding>(StorageDictionary{}, *record, dependencies, index,
                                                               foundation::BuildingObtainSource::ShopPurchase),
        index);
    // Wilted after it is built, and before the reward is subscribed to, so the count starts with
    // the first watering.
    decoration.DeteriorationModule().Deteriorate();
    decoration.DeteriorationModule().RewardReceivedEvent.Subscribe([this](const app::Currency&) { ++watered; });
    flowers.push_back(&decoration);
  }

  views::NeedsPopup& Bar() { return feedShown ? static_cast<views::NeedsPopup&>(*feed) : *water; }
  // The pick wraps around the number of buttons, so any byte is valid: with three buttons, 7 gives
  // index 1. The bar must have at least one button.
  views::NeedButton& Button(uint8_t pick) {
    auto& buttons = Bar()._needButtons;
    return *buttons[pick % buttons.size()];
  }
  // One slot more than there are views stands for a finger over no building. With six views the
  // pick is taken modulo 7: 9 gives index 2, the vegetable pen, and 6 or 13 gives null.
  views::TARNBuildingView* Over(uint8_t pick) {
    const size_t at = pick % (buildingViews.size() + 1);
    return at < buildingViews.size() ? buildingViews[at] : nullptr;
  }
  void Show(bool feedBar) {
    // The old bar is closed before feedShown changes, because Bar() chooses by that flag; the
    // other way round, the newly chosen bar would be closed and the old one left open.
    Bar().CloseView(true);
    feedShown = feedBar;
    if (feedBar) {
      feed->OpenPopup(std::make_shared<app::FeedModePopupRequest>());
    } else {
      water->OpenPopup(std::make_shared<app::WaterModePopupRequest>());
    }
  }
  // For each currency the balance must not be negative, and the amount spent less the amount given
  // back must equal the amount used. If 8 FoodMeat was spent and 3 given back, the meat pens must
  // have risen by 5 in all.
  void Check() const {
    // No pen here eats FoodFish, so its net spending has to stay at 0.
    for (const char* name : {"FoodMeat", "FoodVegetables", "FoodFish", "Water"}) {
      const int64_t balance = gameState.Balance().GetValue(name);
      if (balance < 0) std::abort();
      // The maps are searched with find because the method is const; a currency with no entry
      // counts as 0.
      const auto spent = spentBy.find(name);
      const int64_t out = spent == spentBy.end() ? 0 : spent->second;
      const auto given = givenBack.find(name);
      const int64_t back = given == givenBack.end() ? 0 : given->second;
      // Water is compared one for one with the number of waterings, so this holds as long as a
      // watering costs exactly 1 Water.
      const int64_t used = std::string(name) == "Water" ? watered : (fedBy.count(name) ? fedBy.at(name) : 0);
      // Refunds earn the payment back: what left for good was used.
      if (out - back != used) std::abort();
    }
  }

  // Members are constructed in declaration order, whatever the initialiser list says. gameState
  // takes popups, runner, steps and stats, and dependencies refers to most of the members above
  // it, so these must stay above their users.
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager steps{StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3}, runner, "FUZZ"};
  app::DialogIntermediary intermediary;
  app::PopupManager popups{intermediary};
  app::LocalAbTestManager abTests{StorageDictionary{}};
  island::UninitializedIAPStore store;
  app::TutorialIntermediary tutorials{StorageDictionary{}};
  economy::GameStats stats;
  economy::GameState gameState;
  island::CraneManager cranes;
  island::ExpansionRequirementManager requirements;
  buildings::HelicopterManager helicopters;
  buildings::GridTileDependencies dependencies;
  habitats::HabitatBuildingMaker maker;
  buildings::GridTileFactory factory;
  std::unique_ptr<island::Island> park;
  // Left without fields, so the building views get no overlay manager or popup manager from it.
  views::GridObjectViewDependencies viewDependencies{views::GridObjectViewDependencies::Fields{}};
  fernwake::popups::testing::TestPopupModel model;
  std::shared_ptr<DragPayment> payment = std::make_shared<DragPayment>();
  views::FeedModePopup* feed = nullptr;
  views::WaterModePopup* water = nullptr;
  bool feedShown = true;
  std::vector<host::GameObject*> objects;
  std::vector<views::TARNBuildingView*> buildingViews;
  std::vector<habitats::HabitatBuilding*> pens;
  std::vector<int64_t> previousNeeds;
  std::vector<buildings::SpecialDecorationBuilding*> flowers;
  std::map<std::string, int64_t> spentBy, givenBack, fedBy;
  int64_t watered = 0;
  // To be set while needs rise by something other than a paid drag on a bar, and cleared
  // afterwards.
  bool fromElsewhere = false;
};

}  // namespace fernwake::views::testing
