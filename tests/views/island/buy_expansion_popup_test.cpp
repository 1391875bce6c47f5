/*
 * Exercises the land purchase popup on a real island with its view, camera, grid colours and game
 * state. Make() builds this world from a short balance record, a tap on a buyable block opens the
 * popup, and the test then moves the game along in frames of 0.1 s. Discounts come from a querier
 * that the island and the popup share, so one call changes the prices of the blocks while the
 * popup holds its locks. The tests compare balances, block states, button visibility and colours
 * before and after such changes. The last two run the live event director and roster against the
 * same island.
 */
#include "views/island/buy_expansion_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/performance/performance_monitor.h"
#include "app/popups/currency_iap_shop_popup_request.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/get_more_popup_request.h"
#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/director/event_roster.h"
#include "events/kinds/emergency_expansions_event.h"
#include "events/kinds/munching_madness_event.h"
#include "events/model/event_dependencies.h"
#include "host/loop/screen.h"
#include "host/testing/pointer_actions.h"
#include "island/islands_manager.h"
#include "island/model/island_fixture.h"
#include "island_popups_fixture.h"
#include "land_discount_events.h"
#include "popups/generic_popup.h"
#include "ui/collections/presentation_collections.h"
#include "ui/ports/live_events.h"
#include "views/island/island_kit_views.h"
#include "views/island/island_view_template.h"
#include "views/island/islands_manager_view.h"

namespace fernwake::views {
namespace {

using foundation::decimal;
using foundation::EmergencyExpansionsDiscountType;
using island::ExpansionBlock;
using island::ExpansionBlockUnlockState;

using testing::LandDiscountEvent;
using testing::LandDiscountQuery;

// One land discount at a time, told to every query that follows it.
class LandDiscountQuerier final : public foundation::EventQuerier {
 public:
  // Ignores the requested type: whoever asks gets the query that carries the current land
  // discount.
  std::shared_ptr<foundation::IEventQuery<foundation::EventBase>> GetActiveEventQuery(foundation::EventType) override {
    return any;
  }
  std::shared_ptr<foundation::IEventQuery<foundation::MunchingMadnessEvent>> GetMunchingMadnessEventByFoodType(
      foundation::MunchingMadnessFoodType) override {
    return nullptr;
  }
  std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>> GetEmergencyExpansionsEventByDiscountType(
      EmergencyExpansionsDiscountType type) override {
    // The enum value is the index, so it has to stay below the four entries the list holds.
    return discounts[static_cast<size_t>(type)];
  }
  // Points the queries at the new event before the old one is destroyed, which happens in the last
  // assignment. A listener told during Change() can therefore still touch the previous discount.
  // Queries of other types are set to null, so two land discounts do not overlap. The loop starts
  // at 1 and leaves entry 0 alone.
  void Start(EmergencyExpansionsDiscountType type, double multiplier) {
    auto next = std::make_unique<LandDiscountEvent>(type, multiplier);
    for (size_t i = 1; i < discounts.size(); ++i)
      discounts[i]->Change(i == static_cast<size_t>(type) ? next.get() : nullptr);
    any->Change(static_cast<const ui::EventBase*>(next.get()));
    event = std::move(next);
  }
  // Clears the queries before freeing the event, so that none of them is left with a dangling
  // pointer.
  void End() {
    for (auto& query : discounts) query->Change(nullptr);
    any->Change(nullptr);
    event.reset();
  }

  std::shared_ptr<LandDiscountQuery<foundation::EventBase>> any = std::make_shared<LandDiscountQuery<foundation::EventBase>>();
  // Holds one query object per discount type for the whole test. Subscribers keep the same query
  // while the event inside it changes.
  std::vector<std::shared_ptr<LandDiscountQuery<foundation::EmergencyExpansionsEvent>>> discounts{
      std::make_shared<LandDiscountQuery<foundation::EmergencyExpansionsEvent>>(),
      std::make_shared<LandDiscountQuery<foundation::EmergencyExpansionsEvent>>(),
      std::make_shared<LandDiscountQuery<foundation::EmergencyExpansionsEvent>>(),
      std::make_shared<LandDiscountQuery<foundation::EmergencyExpansionsEvent>>()};
  std::unique_ptr<LandDiscountEvent> event;
};

// Three blocks of 8 × 8 grass in a row: the middle one open, the outer two buyable, two pieces of
// scenery on each of them, inside bounds that leave the camera room.
island::IslandSetup LandRowSetup() {
  island::IslandSetup::Fields f;
  f.Size = {24, 8};
  f.Tiles.assign(24 * 8, foundation::SurfaceType::Grass);
  f.BaseHappiness = 5;
  // Room around the island for the camera.
  f.IslandBounds = host::Bounds({400, -400, 0}, {6000, 6000, 0});
  island::IslandSetupExpansion left = island::testing::Entry(0, 0);
  left.SceneryItemCount = 2;
  island::IslandSetupExpansion right = island::testing::Entry(2, 0);
  right.SceneryItemCount = 2;
  // Listed from left to right as columns 0, 1 and 2, the numbers that Block() and OpenOn() take.
  // The middle entry is the one created open.
  f.Expansions = {left, island::testing::Entry(1, 0, true), right};
  return island::IslandSetup(f);
}

// The island kit's balance with one expansion record "cashCost,shovelCost,appealLevelRequired,
// unlockTimeSeconds" and any extra lines.
std::string LandBalance(const std::string& record, const std::string& extra) {
  std::vector<std::string> v;
  std::string field;
  // The added comma closes the last field: "100000,10,0,600," splits into four values. A record
  // needs all four, since v[0] to v[3] are read below.
  for (char ch : record + ",") {
    if (ch == ',') {
      v.push_back(field);
      field.clear();
    } else {
      field += ch;
    }
  }
  const std::string k = "landRecord.";
  // The kit's own record is taken out first, then the new lines are added and extra goes last.
  // Extra lines must bring their own line breaks.
  return fernwake::testing::WithoutKeys(island::testing::IslandBalance(), "expansionRecord") + k +
         "type = expansion\n" + k + "cashCost = " + v[0] + "\n" + k + "shovelCost = " + v[1] + "\n" + k +
         "appealLevelRequired = " + v[2] + "\n" + k + "unlockTimeSeconds = " + v[3] + "\n" + extra;
}

// The buy popup over the game scene's islands view showing a real island of LandRowSetup, whose
// blocks and the popup follow the test's land discounts.
class BuyExpansionPopupTest : public testing::IslandPopupTest {
 protected:
  // A phone's portrait screen, so the island camera has room to zoom.
  BuyExpansionPopupTest() : screen(host::Screen::Facts()) {
    // The shared facts were copied into the screen member before these writes, and the destructor
    // puts them back, so the portrait size does not leak into other tests.
    host::Screen::Facts().width = 1080;
    host::Screen::Facts().height = 1920;
    host::Screen::Facts().dpi = 0;
  }
  // Takes things down from the user to the used: popups first, then the islands view they work on,
  // then the manager that view was initialized with. viewObject is still null if a test never
  // called Make().
  ~BuyExpansionPopupTest() override {
    host::Screen::Facts() = screen;
    fx.Manager().CloseAllPopups(true);
    if (viewObject) host::DestroyNow(*viewObject);
    manager.reset();
  }

  // Stand-ins for the offers the requirement rows open (the shop and the get-more popup), so that
  // they show and can be looked at.
  void BindWithOffers() {
    // Needs the islands view component to exist already, because the view model hands it to the
    // popups. Make() therefore adds the component, calls this, and initializes the component
    // afterwards.
    popups::PopupViewModel viewModel(&fx.uiCamera, &fx.hudRegionUpdater, &fx.rewardDistributorView, &inputDisable);
    viewModel.SetIslandsManagerView(islands);
    fx.view._popupTemplates = IslandPopupTemplates();
    fx.view._popupTemplates.push_back(popups::GenericPopup::Template());
    fx.view._popupTemplates.push_back(popups::testing::TestPopupTemplate(app::PopupTypes::GetMorePopup));
    fx.view._popupTemplates.push_back(popups::testing::TestPopupTemplate(app::PopupTypes::CurrencyIAPShopPopup));
    fx.view.Initialize(fx.Manager(), fx.model, viewModel);
  }
  // The island, its view and the popups, over the record (as LandBalance takes it).
  void Make(const std::string& record = "100000,10,0,600", const std::string& extraBalance = "") {
    // Builds from the bottom up: the world with its balance, the services, the manager, and then
    // the views. The services hold pointers and references into the world and the fixture, so
    // those must outlive the manager.
    const std::string balance = LandBalance(record, extraBalance);
    world = std::make_unique<island::testing::ExpansionWorld>(
        island::testing::ExpansionGround{fx.ui.timing, fx.Manager(), steps, runner}, balance, LandRowSetup());
    island::IslandServices services{world->parts.properties, factory, *world->gameState, *world->stats,
                                    *world->cranes, *world->requirements, steps, fx.Manager(), fx.ui.timing, runner,
                                    nullptr, &querier, nullptr, {}, {}};
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<island::testing::KitBuilder>(i); };
    // Replaces chance with nine fixed values used in turn, so that a run repeats exactly. Draws 0,
    // 9 and 18 give 0.13 again.
    services.random = [this] { return cycle[randomAt++ % std::size(cycle)]; };
    manager = std::make_unique<island::IslandsManager>(root.GetStorageDict(island::IslandsManager::StorageKey), root,
                                                       std::vector<const island::IslandSetup*>{&world->setup}, services,
                                                       monitor);
    fx.model.Game = world->gameState.get();
    fx.model.Events = &querier;
    viewObject = &host::GameObject::Create("IslandsManagerView");
    islands = &viewObject->Add<IslandsManagerView>();
    islands->_islandViewTemplate = &IslandViewTemplate();
    BindWithOffers();
    islands->Initialize(*manager, fx.ui.timing, &inputDisable, nullptr, fx.Manager(), &fx.uiCamera, &fx.view,
                        *world->gameState, &objectViews);
    // The island loads, and its camera settles on the entrance.
    Frames(40);
    // A failed ASSERT leaves just this function; the test body that called Make() still goes on.
    ASSERT_NE(IslandShown(), nullptr);
  }

  // Frames of 0.1 s; the game clocks follow the trusted clock, moved with them.
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      // The clock moves before the frame runs, so code in that frame already sees the new time.
      // Ten frames are one second of game time.
      clock.Advance(0.1);
      fx.Step(1);
    }
  }
  // Null when the view on show is of another type.
  IslandView* IslandShown() const { return dynamic_cast<IslandView*>(islands->CurrentBaseIslandView()); }
  island::Island& Island() const { return *manager->CurrentIsland(); }
  // Dereferences the lookup, so the column must be one that the setup defines, 0 to 2.
  ExpansionBlock& Block(int column) const { return *Island().Expansions().GetBlock(column, 0); }
  // A tap on the island at a cell, through the island's input.
  void Tap(int u, int v) {
    host::PointerData tap;
    // Cell (3, 5) becomes grid point (2.5, 4.5), away from whole-number coordinates.
    tap.pointerCurrentRaycast.worldPosition = IslandShown()->GridView()->GridPointToWorldPosition({u - 0.5f, v - 0.5f});
    IslandShown()->IslandInput()->OnPointerClick(tap);
  }
  // Blocks are 8 cells wide, so column 0 is tapped at u 3 and column 2 at u 19. The ten frames
  // give the popup time to open. A view can exist while closed, so null is returned unless it is
  // open, and the tests assert on that.
  BuyExpansionPopup* OpenOn(int column) {
    Tap(8 * column + 3, 5);
    Frames(10);
    BuyExpansionPopup* popup = View<BuyExpansionPopup>();
    return popup != nullptr && popup->IsOpen() ? popup : nullptr;
  }
  void Earn(const std::string& name, int64_t amount) {
    world->gameState->EarnCurrencies(app::Currency(name, amount), foundation::CurrenciesEarnedReason::CheatMenu);
  }
  int64_t Balance(const std::string& name) const { return world->gameState->Balance().GetValue(name); }

  // The confirmation on top, once it shows.
  std::shared_ptr<app::GenericPopupRequest> Confirmation() {
    // Waits a second for the confirmation to arrive. The result is null if the top request is of
    // another type or has another screen name, so an unrelated generic popup is not taken for it.
    Frames(10);
    auto top = std::dynamic_pointer_cast<app::GenericPopupRequest>(fx.Manager().TopPopupRequest());
    return top && top->AnalyticsScreenName == BuyExpansionPopup::ExpandNowScreenName ? top : nullptr;
  }
  // Dereferences the view at once; call it after Confirmation() has returned a request.
  popups::GenericPopup& ConfirmationView() { return *View<popups::GenericPopup>(); }

  host::Color32 CellColor(foundation::GridIndex cell) const {
    // The overlay's textures have one pixel per cell, so a grid index can be used as a pixel
    // position.
    return IslandShown()->GetGridOverlay()->CellColorsTexture()->GetPixel(cell.u, cell.v);
  }
  host::Color32 LineColor(foundation::GridIndex cell) const {
    return IslandShown()->GetGridOverlay()->LineColorsTexture()->GetPixel(cell.u, cell.v);
  }
  // The colour the grid shows on the cell by its own rule, with no highlight.
  host::Color32 RuleColor(const ExpansionBlock& block, foundation::GridIndex cell) const {
    return host::Color32(IslandShown()->GetGridColorManager()->GetColorForElement(cell.u, cell.v, &block));
  }
  // The renderers of the scenery standing on the block.
  std::vector<host::SpriteRendererComponent*> SceneryRenderers(const ExpansionBlock& block) const {
    // Leaves out scenery without a view or renderer group. An empty result would let a loop over
    // it pass without checking anything, so the opening test asserts that there is some.
    std::vector<host::SpriteRendererComponent*> found;
    for (island::IGridObject* object : Island().Grid().GetInArea(block.Area())) {
      if (dynamic_cast<island::IslandScenery*>(object) == nullptr) continue;
      GridObjectView* view = IslandShown()->GridView()->GetGridObjectView(object);
      if (view != nullptr && view->RendererGroup() != nullptr) found.push_back(view->RendererGroup()->SpriteRenderer());
    }
    return found;
  }
  // Material and colour must both match, since a highlight that restored just one of the two would
  // still be visible.
  static bool Tinted(const host::SpriteRendererComponent& renderer) {
    return renderer.sharedMaterial() == ui::MaterialAssetCollection::GetAsset(ui::MaterialType::SpriteTransparentTintLighten) &&
           renderer.color == host::Color{0, 1, 1, 1};
  }
  static bool Plain(const host::SpriteRendererComponent& renderer) {
    return renderer.sharedMaterial() == ui::MaterialAssetCollection::GetAsset(ui::MaterialType::SpriteTransparent) &&
           renderer.color == host::Color{1, 1, 1, 1};
  }
  // Whether the camera has come to rest on the block's sign, at the popup's zoom and offset.
  bool CameraOnSign(ExpansionBlock& block) {
    // The camera aims 150 units below the sign: with the sign at y 200 it must rest at y 50, at
    // zoom 350, within half a unit. It is false while the camera is still moving, so callers step
    // frames first.
    IslandCameraOperatorView* camera = IslandShown()->CameraOperatorView();
    GridObjectView* sign = IslandShown()->GridView()->GetGridObjectView(block.BuySign());
    if (camera == nullptr || sign == nullptr || camera->IsAnimating()) return false;
    const host::Vector3 at = sign->gameObject().transform().position();
    return std::abs(camera->CameraPosition().x - at.x) < 0.5f && std::abs(camera->CameraPosition().y - (at.y - 150)) < 0.5f &&
           std::abs(camera->Zoom() - 350) < 0.5f;
  }

  host::ScreenFacts screen;
  static constexpr float cycle[] = {0.13f, 0.71f, 0.42f, 0.95f, 0.05f, 0.58f, 0.27f, 0.84f, 0.36f};
  // Runs on through the whole test, so later draws depend on how many came before.
  size_t randomAt = 0;
  island::testing::KitFactory factory;
  LandDiscountQuerier querier;
  // Declared after the factory and the querier it is used with, and before the manager. Members
  // are destroyed in reverse order, so the world outlives the manager and the querier outlives
  // both.
  std::unique_ptr<island::testing::ExpansionWorld> world;
  persistence::StorageDictionary root;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  std::unique_ptr<island::IslandsManager> manager;
  testing::KitObjectViews objectViews;
  host::GameObject* viewObject = nullptr;
  IslandsManagerView* islands = nullptr;
};

// Compares the island before, during and after one opening, so that everything the popup switches
// on is seen to be switched off again.
TEST_F(BuyExpansionPopupTest, OpeningHighlightsTheBlockAndTurnsTheIslandInputOffUntilClosed) {
  Make();
  ExpansionBlock& block = Block(0);
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->AnalyticsScreenName(), "buy_expansion");
  EXPECT_EQ(popup->SelectedBlock(), &block);
  ASSERT_EQ(inputDisable.OpenRequests().size(), 1u);
  EXPECT_EQ(inputDisable.OpenRequests().front(), BuyExpansionPopup::InputDisableRequest());
  // 6 has two bits set, in line with the two inputs found disabled below. The camera's own input
  // is not among them and stays on.
  EXPECT_EQ(static_cast<int>(BuyExpansionPopup::InputDisableRequest().Flags()), 6);
  EXPECT_EQ(BuyExpansionPopup::InputDisableRequest().Source(), app::InputDisableRequestSource::ExpansionPopup);
  EXPECT_TRUE(inputDisable.IsDisabled(app::InputHandlerFlags::IslandInput));
  EXPECT_TRUE(inputDisable.IsDisabled(app::InputHandlerFlags::IslandOverlay));
  EXPECT_FALSE(IslandShown()->CameraOperatorView()->IsInputDisabled());

  const foundation::GridIndex cell = block.AvailableIndices().front();
  EXPECT_EQ(CellColor(cell), host::Color32(host::Color{1, 0, 0, 1}));
  EXPECT_EQ(LineColor(cell), host::Color32(host::Color{0, 1, 1, 1}));
  // Collected while the popup is open and checked again after it closes, so the same renderers are
  // seen to change back.
  const auto scenery = SceneryRenderers(block);
  ASSERT_FALSE(scenery.empty());
  for (const auto* renderer : scenery) EXPECT_TRUE(Tinted(*renderer));
  EXPECT_EQ(popup->ExpansionScenery().size(), scenery.size());
  Frames(10);
  EXPECT_TRUE(CameraOnSign(block));

  popup->OnCloseClicked();
  Frames(10);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(inputDisable.OpenRequests().empty());
  EXPECT_FALSE(inputDisable.IsDisabled(app::InputHandlerFlags::IslandInput));
  // The cell returns to the colour that the grid's rule gives it now, which need not be a colour
  // remembered from before the opening.
  EXPECT_EQ(CellColor(cell), RuleColor(block, cell));
  EXPECT_EQ(LineColor(cell), host::Color32(host::Color{0, 0, 0, 0}));
  for (const auto* renderer : scenery) EXPECT_TRUE(Plain(*renderer));
  EXPECT_TRUE(popup->ExpansionScenery().empty());
}

TEST_F(BuyExpansionPopupTest, TappingASecondBlockMovesTheSelectionColoursCameraAndLocks) {
  Make();
  ExpansionBlock& first = Block(0);
  ExpansionBlock& second = Block(2);
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  Frames(10);
  // Read while the popup still holds its lock on this block, before any discount runs.
  const app::Currency firstCash = first.CashPrice().CurrentCurrency();

  // The same point OpenOn(2) would tap, but with the popup already open: the selection moves and
  // no second popup is opened.
  Tap(19, 5);
  Frames(10);
  EXPECT_EQ(popup->SelectedBlock(), &second);
  // One open request shows that the existing popup was retargeted, not stacked.
  EXPECT_EQ(fx.view.OpenedPopupRequests().size(), 1u);
  EXPECT_TRUE(popup->IsOpen());
  const foundation::GridIndex firstCell = first.AvailableIndices().front();
  const foundation::GridIndex secondCell = second.AvailableIndices().front();
  EXPECT_EQ(CellColor(firstCell), RuleColor(first, firstCell));
  EXPECT_EQ(CellColor(secondCell), host::Color32(host::Color{1, 0, 0, 1}));
  for (const auto* renderer : SceneryRenderers(first)) EXPECT_TRUE(Plain(*renderer));
  for (const auto* renderer : SceneryRenderers(second)) EXPECT_TRUE(Tinted(*renderer));
  EXPECT_TRUE(CameraOnSign(second));

  // The first block's lock is gone: its price follows the discount. The popup takes its locks on
  // the second anew, at the discounted price.
  const app::Currency secondCash = second.CashPrice().CurrentCurrency();
  querier.Start(EmergencyExpansionsDiscountType::CashCost, 0.5);
  // A lock left behind on the first block would keep its full price here, so the halved value
  // shows that it was released.
  EXPECT_EQ(first.CashPrice().CurrentCurrency().Value(), firstCash.Value() / 2);
  EXPECT_EQ(second.CashPrice().CurrentCurrency().Value(), secondCash.Value() / 2);
  EXPECT_EQ(popup->SelectedBlock(), &second);
}


// One block record and the requirement rows it should lead to.
struct RowsCase {
  const char* name;
  const char* record;
  const char* extraBalance;
  bool appeal, shovel, cash;
};
// GoogleTest prints a failing case by this name instead of dumping its bytes.
void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

// Adds a parameter to the popup fixture, so the parameterized tests can use Make(), OpenOn() and
// the other helpers.
class BuyExpansionRowsTest : public BuyExpansionPopupTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(BuyExpansionRowsTest, ShowsOnlyTheRequirementsTheBlockHas) {
  const RowsCase& c = GetParam();
  Make(c.record, c.extraBalance);
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_appealLevelRequirementView->gameObject().activeSelf(), c.appeal);
  EXPECT_EQ(popup->_shovelPriceRequirementView->gameObject().activeSelf(), c.shovel);
  EXPECT_EQ(popup->_cashPriceRequirementView->gameObject().activeSelf(), c.cash);
  // Nothing asked is nothing missing: only then may the opening start at once.
  const bool nothing = !c.appeal && !c.shovel && !c.cash;
  // The two buttons exclude each other. Nothing has been earned at this point, so a single
  // requirement is enough to bring up the expand-now button.
  EXPECT_EQ(Active(popup->_expandButton), nothing);
  EXPECT_EQ(Active(popup->_expandNowButton), !nothing);
}

// A 0 in the record removes the appeal level or the shovel price. The cash price is removed by a
// multiplier of 0 while the record keeps its 100000, so the row has to follow the computed price.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BuyExpansionRowsTest,
    ::testing::Values(RowsCase{"every_requirement", "100000,10,3,600", "", true, true, true},
                      RowsCase{"no_appeal_level", "100000,10,0,600", "", false, true, true},
                      RowsCase{"no_shovel_price", "100000,0,3,600", "", true, false, true},
                      RowsCase{"no_cash_price", "100000,10,3,600", "multipliers.expansionCashCost = 0\n", true, true, false},
                      RowsCase{"nothing_at_all", "100000,0,0,600", "multipliers.expansionCashCost = 0\n", false, false,
                               false}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

TEST_F(BuyExpansionPopupTest, EarningTheMissingCashSwitchesFromExpandNowToExpand) {
  Make("100000,10,0,600");
  Earn("Shovel", 10);
  // One short of the 100000 asked, so the single unit earned later is what tips the requirement
  // while the popup stays open.
  Earn("Cash", 99999);
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Active(popup->_expandNowButton));
  EXPECT_FALSE(Active(popup->_expandButton));
  Earn("Cash", 1);
  EXPECT_FALSE(Active(popup->_expandNowButton));
  EXPECT_TRUE(Active(popup->_expandButton));
}

TEST_F(BuyExpansionPopupTest, ADiscountWhileOpenShowsTheBannerAndTheNewLockedPrice) {
  Make("100000,10,0,600");
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->_eventBanner->gameObject().activeSelf());
  ExpansionRequirementView& cashRow = *popup->_cashPriceRequirementView;

  // Halves the price from 100000 to 50000, and the popup shows this without being reopened.
  querier.Start(EmergencyExpansionsDiscountType::CashCost, 0.5);
  EXPECT_TRUE(popup->_eventBanner->gameObject().activeSelf());
  EXPECT_EQ(Block(0).CashPrice().CurrentCurrency().Value(), 50000);
  EXPECT_TRUE(Active(cashRow._discountBadgeRoot));
  EXPECT_EQ(Shown(cashRow._discountPercentageText), "-50%");
  // Exactly the discounted price. Once the discount ends, the same balance is 50000 short of the
  // full price, so the expand-now button returns.
  Earn("Cash", 50000);
  Earn("Shovel", 10);
  EXPECT_TRUE(Active(popup->_expandButton));

  querier.End();
  EXPECT_FALSE(popup->_eventBanner->gameObject().activeSelf());
  EXPECT_EQ(Block(0).CashPrice().CurrentCurrency().Value(), 100000);
  EXPECT_FALSE(Active(cashRow._discountBadgeRoot));
  EXPECT_TRUE(Active(popup->_expandNowButton));
}

// A discount that starts or ends between the confirmation and the press changes neither the cash
// nor the shovels charged: the amounts the confirmation was built with are spent.
struct ChargeCase {
  const char* name;
  EmergencyExpansionsDiscountType type;
  // False starts the discount after the confirmation is up; true has it running before the popup
  // opens and ends it at that point.
  bool endsInstead;
};
void PrintTo(const ChargeCase& c, std::ostream* out) { *out << c.name; }

class BuyExpansionChargeTest : public BuyExpansionPopupTest, public ::testing::WithParamInterface<ChargeCase> {};

// Fixes the order that matters: read the prices, open the confirmation, change the discount,
// press.
TEST_P(BuyExpansionChargeTest, TheAmountsShownAreTheAmountsCharged) {
  const ChargeCase& c = GetParam();
  Make("100000,10,0,600");
  // Started before the popup opens, so the price it locks is already the discounted one.
  if (c.endsInstead) querier.Start(c.type, 0.5);
  Earn("Cash", 200000);
  Earn("Shovel", 20);
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  ExpansionBlock& block = Block(0);
  // Read before the confirmation is built. In the case where a cash discount ends, this is 50000,
  // and 150000 of the 200000 must remain although the price has gone back up when the button is
  // pressed.
  const int64_t cash = block.CashPrice().CurrentCurrency().Value();
  const int64_t shovels = block.ShovelPrice().CurrentCurrency().Value();
  popup->OnExpandClicked();
  auto confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  EXPECT_EQ(Shown(ConfirmationView()._greenButton._buttonWithoutIconLabel), "Start");

  if (c.endsInstead) {
    querier.End();
  } else {
    querier.Start(c.type, 0.5);
  }
  host::Click(ConfirmationView()._greenButton._button->gameObject());
  Frames(20);
  // Paying starts the timer and does not open the land yet, which sets this path apart from the
  // gold ones.
  EXPECT_EQ(block.State(), ExpansionBlockUnlockState::Unlocking);
  EXPECT_EQ(Balance("Cash"), 200000 - cash);
  EXPECT_EQ(Balance("Shovel"), 20 - shovels);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(inputDisable.OpenRequests().empty());
  const foundation::GridIndex cell = block.AvailableIndices().front();
  EXPECT_EQ(CellColor(cell), RuleColor(block, cell));
}

INSTANTIATE_TEST_SUITE_P(
    Discounts, BuyExpansionChargeTest,
    ::testing::Values(ChargeCase{"cash_discount_starts", EmergencyExpansionsDiscountType::CashCost, false},
                      ChargeCase{"shovel_discount_starts", EmergencyExpansionsDiscountType::ShovelCost, false},
                      ChargeCase{"cash_discount_ends", EmergencyExpansionsDiscountType::CashCost, true},
                      ChargeCase{"shovel_discount_ends", EmergencyExpansionsDiscountType::ShovelCost, true}),
    [](const ::testing::TestParamInfo<ChargeCase>& info) { return std::string(info.param.name); });

// Covers the two ways of paying with gold, which start from different buttons in the buy popup.
struct GoldCase {
  const char* name;
  bool requirementsMet;
  int64_t gold;  // what the gold button shows and spends
};
void PrintTo(const GoldCase& c, std::ostream* out) { *out << c.name; }

class BuyExpansionGoldTest : public BuyExpansionPopupTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(BuyExpansionGoldTest, GoldSkipsTheRequirementsOrTheTimer) {
  const GoldCase& c = GetParam();
  Make("100000,10,0,600");
  Earn("Gold", 100);
  if (c.requirementsMet) {
    Earn("Cash", 100000);
    Earn("Shovel", 10);
  }
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  // Makes sure that the popup offers the button this case is about before its handler is called
  // directly.
  ASSERT_EQ(Active(popup->_expandButton), c.requirementsMet);
  if (c.requirementsMet) {
    popup->OnExpandClicked();
  } else {
    popup->OnExpandNowClicked();
  }
  auto confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  ASSERT_TRUE(confirmation->GoldButton.has_value());
  EXPECT_EQ(confirmation->GoldButton->TextAnchor(), host::TextAnchor::MiddleRight);
  EXPECT_TRUE(confirmation->ShowGoldCurrencyBar);
  EXPECT_EQ(Shown(ConfirmationView()._goldButton._buttonWithIconLabel), std::to_string(c.gold));
  host::Click(ConfirmationView()._goldButton._button->gameObject());
  Frames(20);
  EXPECT_EQ(Block(0).State(), ExpansionBlockUnlockState::Unlocked);
  // Expand-now leaves 100 - 25 = 75 gold, and the instant start leaves 100 - 10 = 90.
  EXPECT_EQ(Balance("Gold"), 100 - c.gold);
  // The cash that met the requirement is still there after the instant start: the gold button does
  // not charge it.
  EXPECT_EQ(Balance("Cash"), c.requirementsMet ? 100000 : 0);
  EXPECT_FALSE(popup->IsOpen());
}

// A full block: 25 gold to skip the requirements; its 10-minute timer falls in the first bucket
// (up to 60 minutes), 10 gold.
INSTANTIATE_TEST_SUITE_P(Buttons, BuyExpansionGoldTest,
                         ::testing::Values(GoldCase{"expand_now", false, 25}, GoldCase{"instant", true, 10}),
                         [](const ::testing::TestParamInfo<GoldCase>& info) { return std::string(info.param.name); });

// Pairs a timer multiplier with the number expected on the badge.
struct BadgeCase {
  double multiplier;
  float shown;
};
void PrintTo(const BadgeCase& c, std::ostream* out) { *out << c.multiplier; }

class BuyExpansionBadgeTest : public BuyExpansionPopupTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(BuyExpansionBadgeTest, TheStartButtonsBadgeShowsTheTimerFactorHalvesToEven) {
  const BadgeCase& c = GetParam();
  Make("100000,10,0,600");
  Earn("Cash", 100000);
  Earn("Shovel", 10);
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  // Begins after the popup has opened but before the confirmation is built.
  querier.Start(EmergencyExpansionsDiscountType::TimerDuration, c.multiplier);
  popup->OnExpandClicked();
  auto confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  ASSERT_TRUE(confirmation->GreenButton && confirmation->GreenButton->GetEventMultiplier());
  // The first pair of parentheses fetches the callback and the second runs it. The badge is worked
  // out when asked for, so after End() the same confirmation reports no event.
  const app::ButtonEventMultiplier badge = confirmation->GreenButton->GetEventMultiplier()();
  EXPECT_NE(badge.Event, nullptr);
  EXPECT_EQ(badge.ImageKey, "PopupTimerDurationIcon");
  EXPECT_EQ(badge.Multiplier, c.shown);
  EXPECT_EQ(confirmation->GreenButton->UpperCurrency(), app::Currency::CraneCurrency(1));
  querier.End();
  EXPECT_EQ(confirmation->GreenButton->GetEventMultiplier()().Event, nullptr);
}

// The badge shows 1 / multiplier as a whole number: 0.25 gives 4 and 0.5 gives 2. 0.4 gives 2.5,
// which lies halfway and goes to the even 2, not to 3.
INSTANTIATE_TEST_SUITE_P(Multipliers, BuyExpansionBadgeTest,
                         ::testing::Values(BadgeCase{0.25, 4}, BadgeCase{0.4, 2}, BadgeCase{0.5, 2}));

TEST_F(BuyExpansionPopupTest, RequirementButtonsOfferWhatIsMissing) {
  // The record asks for all three requirements, so each row has a button to press, and nothing has
  // been earned that would meet one.
  Make("100000,10,3,600");
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  // Returns the request on top and closes it, so that the next press starts from the buy popup
  // again. The returned pointer keeps the request alive for the checks.
  auto shown = [this] {
    Frames(2);
    auto top = fx.Manager().TopPopupRequest();
    if (top) fx.Manager().ClosePopup(top, true);
    Frames(2);
    return top;
  };

  host::Click(popup->_shovelPriceRequirementView->_buttonControl->gameObject());
  auto getMore = std::dynamic_pointer_cast<app::GetMorePopupRequest>(shown());
  ASSERT_NE(getMore, nullptr);
  EXPECT_EQ(getMore->Reason(), app::GetMorePopupRequest::OpenReason::GetMoreGenericCurrency);
  const auto* deals = dynamic_cast<const app::CurrencyDealsRequestData*>(getMore->GetMoreData());
  ASSERT_NE(deals, nullptr);
  EXPECT_EQ(deals->CurrencyName(), "Shovel");
  EXPECT_EQ(deals->AmountNeededForLevel(), 0);

  host::Click(popup->_cashPriceRequirementView->_buttonControl->gameObject());
  auto shop = std::dynamic_pointer_cast<app::CurrencyIAPShopPopupRequest>(shown());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Tab(), foundation::CurrencyType::Cash);

  host::Click(popup->_appealLevelRequirementView->_buttonControl->gameObject());
  auto notice = std::dynamic_pointer_cast<app::GenericPopupRequest>(shown());
  ASSERT_NE(notice, nullptr);
  // The expected name is taken from a freshly made request, so the test does not repeat the
  // string.
  EXPECT_EQ(notice->AnalyticsScreenName, app::GenericPopupRequest::CreateWIPRequest()->AnalyticsScreenName);
  EXPECT_TRUE(popup->IsOpen());
}

TEST_F(BuyExpansionPopupTest, ExpandNowWithoutABlockLogsAndClosesAtOnce) {
  Make();
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  // Takes the selection away while the popup is open, a state that the press below has to survive.
  popup->SetSelectedExpansion(nullptr);
  popup->OnExpandNowClicked();
  EXPECT_EQ(Errors("Could not expand, _block is null."), 1u);
  Frames();
  EXPECT_FALSE(popup->IsOpen());
  // Confirmation() waits ten more frames, so one that was merely late would be noticed as well.
  EXPECT_EQ(Confirmation(), nullptr);
}

// A popup destroyed while open (its scene reloads) lets go of the block's prices, which outlive it,
// and of the island's input.
TEST_F(BuyExpansionPopupTest, DestroyedWhileOpenReleasesThePriceLocksAndTheInput) {
  Make();
  BuyExpansionPopup* popup = OpenOn(0);
  ASSERT_NE(popup, nullptr);
  // The block belongs to the island and not to the popup, so this reference stays valid after the
  // popup is destroyed.
  ExpansionBlock& block = Block(0);
  // Skips the normal close, so the cleanup has to happen in the popup's own destruction.
  host::DestroyNow(popup->gameObject());
  EXPECT_TRUE(inputDisable.OpenRequests().empty());
  querier.Start(EmergencyExpansionsDiscountType::CashCost, 0.5);
  // The price follows the new discount. A lock still held would have kept it at 100000.
  EXPECT_EQ(block.CashPrice().CurrentCurrency().Value(), 50000);
  querier.End();
}

// A running expansion discount of the live events over this island: it expires once the last
// block is unlocked, but ends only after the buy popup that was open then has closed, so that a
// purchase begun under the discount finishes under it.
TEST_F(BuyExpansionPopupTest, ADiscountExpiresWithTheLastBlockAndEndsOnceThePopupCloses) {
  Make();
  // Registers the kinds with a factory that outlasts this test, which is why ResetForTests() is
  // called at the end.
  events::RegisterMultiplierEventKinds();
  events::LiveEventDirector director{persistence::StorageDictionary()};
  events::EventDirector::EventDependencies dependencies;
  dependencies.RoutineRunner = &runner;
  dependencies.PopupManager = &fx.Manager();
  dependencies.IslandsManager = manager.get();
  // The dependencies go in before Initialize() and before the first event starts, since the event
  // watches the island and the popups through them.
  director.ResolveDependencies(dependencies);
  director.Initialize();
  const auto specs = [](const char* id) {
    return events::EmergencyExpansionsEventSpecs(id, "", decimal::FromDouble(0.5), EmergencyExpansionsDiscountType::CashCost);
  };
  events::EventBase* event = director.StartEvent(foundation::EventType::EmergencyExpansions, 600, specs("R-1"));
  ASSERT_NE(event, nullptr);
  std::vector<events::EventState> states;
  // Records the states in the order they arrive. The list is declared before the subscription and
  // captured by reference.
  event->StateChangedEvent.Subscribe([&](events::IEventBase& changed) { states.push_back(changed.State()); });

  Block(0).Unlock();
  EXPECT_TRUE(states.empty()) << "another block is still to buy";
  // The popup is opened on the last block before that block is unlocked, so that it is open at the
  // moment the discount runs out.
  ASSERT_NE(OpenOn(2), nullptr);
  Block(2).Unlock();
  // Expired arrives during the unlock itself, with no frame stepped. The director still counts one
  // event because the popup is open.
  EXPECT_EQ(states, std::vector<events::EventState>{events::EventState::Expired});
  EXPECT_EQ(director.Count(), 1u);
  fx.Manager().CloseAllPopups(true);
  Frames(10);
  // Closing the popup adds the second state, and the director then lets go of the event, so the
  // event pointer is not used beyond this point.
  EXPECT_EQ(states, (std::vector<events::EventState>{events::EventState::Expired, events::EventState::Ended}));
  EXPECT_EQ(director.Count(), 0u);

  // Started with every block unlocked, a discount expires and ends as it starts.
  EXPECT_EQ(director.StartEvent(foundation::EventType::EmergencyExpansions, 600, specs("R-2")), nullptr);
  EXPECT_EQ(director.Count(), 0u);
  director.Release();
  events::EventFactory::ResetForTests();
}

// The discount's organizer on this island, whose park has no festival terrain: it is never
// pre-started, and with every block unlocked the expansion gate is the one it waits for.
TEST_F(BuyExpansionPopupTest, TheDiscountIsNotAnnouncedWithoutTheFestivalTerrainOrWithNoLandLeft) {
  Make();
  events::RegisterMultiplierEventKinds();
  events::LiveEventDirector director{persistence::StorageDictionary()};
  events::LiveEventRoster roster{persistence::StorageDictionary()};
  events::EventDirector::EventDependencies eventDependencies;
  eventDependencies.RoutineRunner = &runner;
  eventDependencies.PopupManager = &fx.Manager();
  eventDependencies.IslandsManager = manager.get();
  events::EventOrganizerDependencies dependencies;
  dependencies.EventDirector = &director;
  dependencies.EventRoster = &roster;
  dependencies.RoutineRunner = &runner;
  dependencies.PopupManager = &fx.Manager();
  dependencies.GameState = world->gameState.get();
  dependencies.IslandsManager = manager.get();
  director.ResolveDependencies(eventDependencies);
  // The roster gets the address of the director, so the director is created first and the roster
  // is released first at the end.
  roster.ResolveDependencies(dependencies);
  roster.Initialize();
  director.Initialize();
  // Taken once, so both organizers get the same pair of times, 1 s and 600 s later.
  const foundation::DateTime now = foundation::TrustedClock::UtcNow();
  // Builds an organizer under the given id with specs that are otherwise the same, so the two
  // differ just in the land left when they are made.
  const auto create = [&](const char* id) {
    events::EmergencyExpansionsEventOrganizerSpecs specs(
        events::EmergencyExpansionsEventSpecs(id, "", decimal::FromDouble(0.5), EmergencyExpansionsDiscountType::CashCost), 0,
        1, std::nullopt, now.AddSeconds(1), now.AddSeconds(600), "", "");
    return roster.CreateOrUpdateEventOrganizer(foundation::EventType::EmergencyExpansions, specs, true);
  };
  using Festival = events::ZooEntrancePlazaBuildingUnlockedConditionChecker<buildings::FestivalTerrainBuilding>;

  events::EventOrganizerBase* withLand = create("R-1");
  ASSERT_NE(withLand, nullptr);
  // Three seconds of game time, past the first of the two times and long before the second, so the
  // clock alone does not explain the wait.
  Frames(30);
  EXPECT_EQ(withLand->State(), events::EventOrganizerState::Pending);
  // Block 0 and block 2 are still for sale here, so the condition reported as awaited is the
  // missing festival building.
  EXPECT_NE(dynamic_cast<Festival*>(withLand->GetFirstAwaitingTryPreStartCondition()), nullptr);

  Block(0).Unlock();
  Block(2).Unlock();
  events::EventOrganizerBase* noLand = create("R-2");
  ASSERT_NE(noLand, nullptr);
  Frames(30);
  EXPECT_EQ(noLand->State(), events::EventOrganizerState::Pending);
  // The festival building is still missing, yet the expansion condition is reported now, so it is
  // asked before the other.
  EXPECT_NE(dynamic_cast<events::UnlockableExpansionConditionChecker*>(noLand->GetFirstAwaitingTryPreStartCondition()),
            nullptr);
  // Neither organizer has started an event, although both have waited past their first time.
  EXPECT_EQ(director.Count(), 0u);
  roster.Release();
  director.Release();
  events::EventFactory::ResetForTests();
}

}  // namespace
}  // namespace fernwake::views
