// The building shop in the game scene over the shipped balance: the HUD's shop button opens it on
// the habitats, it remembers its tab and selection, closing it marks what the player saw, and a
// buy reaches build mode through the build confirmation, which places the building and spends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "buildings/builder/building_builder.h"
#include "buildings/builder/building_builder_request.h"
#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "island/island.h"
#include "island/requests/island_popup_requests.h"
#include "popups/generic_popup.h"
#include "root/scene_fixture.h"
#include "support/minimal_balance.h"
#include "views/buildings/building_preview_view.h"
#include "views/hud/hud_view.h"
#include "views/island/build_confirm_popup.h"
#include "views/shop/tarn_shop_popup.h"

namespace fernwake::root {
namespace {

using foundation::BuildingType;
using views::TARNShopPopup;

// Turns a scene object into the point a scripted tap should hit. When the object has no screen
// point, the expectation records its name and the reason without ending the test, and the default
// vector goes back, so a later tap then lands away from the object.
host::Vector2 ShopScreenCentre(const host::GameObject& object) {
  std::string problem;
  const std::optional<host::Vector2> point = host::PlayScriptRunner::ScreenPointOf(object, problem);
  EXPECT_TRUE(point.has_value()) << object.name << ": " << problem;
  return point.value_or(host::Vector2{});
}

// The shop helpers look the popup up through the scene's popup view on each call instead of
// caching it, because a step may close the shop and put the build confirmation on top.
class ShopPopupSceneTest : public testing::ShippedGameSceneTest {
 public:
  island::Island& Park() { return *game->IslandsManager().CurrentIsland(); }
  // The key has to name a building in the loaded balance, since the record is dereferenced right
  // after the check. The result refers to the game's own record, not to a copy, which lets the
  // tests compare addresses.
  const app::TARNBuildingProperties& Record(const std::string& key) {
    const app::TARNBuildingProperties* record = game->Properties().BuildingPropertiesList().GetBuildingProperties(key);
    EXPECT_NE(record, nullptr) << key;
    return *record;
  }
  // Null both when no popup is up and when the top one is of another kind, so a non-null result
  // shows the shop is in front. Confirm works the same way for the build confirmation.
  TARNShopPopup* Shop() const { return dynamic_cast<TARNShopPopup*>(scene->_popupManagerView->TopPopup()); }
  views::BuildConfirmPopup* Confirm() const {
    return dynamic_cast<views::BuildConfirmPopup*>(scene->_popupManagerView->TopPopup());
  }
  // The default argument is built anew on each call, so an open without arguments carries a fresh
  // request with no tab and no building. The one frame lets the popup view act on the request
  // before Shop looks for the result.
  TARNShopPopup* Open(std::shared_ptr<app::ShopPopupRequest> request = std::make_shared<app::ShopPopupRequest>()) {
    game->PopupManager().RequestSinglePopup(std::move(request));
    fx.Run(1);
    return Shop();
  }
  void CloseAll() {
    game->PopupManager().CloseAllPopups(true);
    fx.Run(1);
  }
  // Goes from the popup to the group's content, then to its sub-tab's content, then to the list. A
  // missing link on the way gives null, which Item passes on as "not shown".
  static views::ShopBuildingsRecyclerScrollRect* List(TARNShopPopup& popup) {
    views::TARNShopPopupBuildingContent* content = popup.ActiveContent();
    views::ShopBuildingContent* sub = content != nullptr ? content->ActiveSubContent() : nullptr;
    return sub != nullptr ? sub->_list.get() : nullptr;
  }
  // Tells two empty cases apart: "no content" when there is no group content or it has no
  // selection object, and "none" when the selection exists but holds no element, as on a sub-tab
  // without buildings.
  static std::string Selected(TARNShopPopup& popup) {
    views::TARNShopPopupBuildingContent* content = popup.ActiveContent();
    if (content == nullptr || content->Selection() == nullptr) return "no content";
    const auto& element = content->Selection()->SelectedBuildingShopItemElement();
    return element ? element->BuildingProperties().BaseKey() : "none";
  }
  // The shown item of the building; none when it is not in view.
  static views::BuildingShopItemView* Item(TARNShopPopup& popup, const std::string& key) {
    views::ShopBuildingsRecyclerScrollRect* list = List(popup);
    if (list == nullptr || !list->Elements()) return nullptr;
    for (size_t i = 0; i < list->Elements()->size(); ++i) {
      // An element's position in the list is also the index of its view, so the key is first
      // matched against the elements and the index then asks for the view. The first match
      // decides.
      if ((*list->Elements())[i]->BuildingProperties().BaseKey() == key) return list->VisibleView(static_cast<int>(i));
    }
    return nullptr;
  }
  int64_t Cash() const { return game->GameState().Balance().GetValue(foundation::CurrencyType::Cash); }
  // Gives a result only when the build confirmation is on top, carries its own kind of request and
  // wraps a builder request that came from the shop. A single non-null check in a test therefore
  // covers the whole hand-over.
  std::shared_ptr<buildings::ShopBuildingBuilderRequest> ConfirmedRequest() const {
    views::BuildConfirmPopup* confirm = Confirm();
    if (confirm == nullptr) return nullptr;
    const auto request = confirm->GetRequest<island::BuildConfirmPopupRequest>();
    return request ? std::dynamic_pointer_cast<buildings::ShopBuildingBuilderRequest>(request->BuildingBuilderRequest())
                   : nullptr;
  }
  // Moves the ghost onto free land and confirms.
  void PlaceAndConfirm(const app::TARNBuildingProperties& record) {
    auto* builder = dynamic_cast<buildings::BuildingBuilder*>(Park().BuildingBuilder());
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(builder->BuildingPreview(), nullptr);
    views::BuildingPreviewView* ghost = Find<views::BuildingPreviewView>("Game");
    ASSERT_NE(ghost, nullptr);
    // The free spot is looked up with the record's own size and surface type, so the helper is not
    // tied to one building. CanPlace is checked before the confirm click, so a bad spot fails here
    // and not later as a missing building. A failed assertion leaves only this helper; the calling
    // test goes on.
    ghost->MoveTo(builder->FindOpenIndex({86, 100}, record.Size(), record.SurfaceType()));
    ASSERT_TRUE(builder->BuildingPreview()->CanPlace());
    views::BuildConfirmPopup* confirm = Confirm();
    ASSERT_NE(confirm, nullptr);
    confirm->OnConfirmClicked();
    fx.Run(2);
  }
  size_t CountOf(const std::string& key) {
    size_t count = 0;
    for (island::IGridObject* b : Park().Buildings()) {
      // The park's list holds grid objects in general; those that are not buildings fail the cast
      // and are skipped.
      auto* building = dynamic_cast<buildings::TARNBuilding*>(b);
      if (building != nullptr && building->BuildingProperties().BaseKey() == key) ++count;
    }
    return count;
  }
  void ExpectNoErrors() {
    for (const std::string& e : Errors()) {
      // The linked overlay of a new habitat's stand-in art is another matter.
      if (e.find("[OverlayLink]") == std::string::npos) ADD_FAILURE() << e;
    }
  }
};

TEST_F(ShopPopupSceneTest, TheHudButtonOpensHabitatsAndATapOnBuyPlacesTheHabitatThroughTheBuildConfirmation) {
  views::HUDView* hud = scene->_hudView.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->ShopButton(), nullptr);
  fx.logs.Clear();
  host::InputScript input(fx);
  input.Tap(ShopScreenCentre(hud->ShopButton()->gameObject()));
  fx.Run(30);
  TARNShopPopup* popup = Shop();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->SelectedTab(), BuildingType::Habitat);
  EXPECT_TRUE(popup->HoldsFrameRate());
  EXPECT_EQ(Selected(*popup), "triceratopsHabitat");
  views::BuildingShopItemView* item = Item(*popup, "triceratopsHabitat");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->_quickBuyButton->gameObject().activeInHierarchy());
  // A new game's first habitat: new, at its price, drawn by its animal.
  EXPECT_EQ(item->UnlockState(), views::BuildingShopUnlockState::New);
  EXPECT_TRUE(item->_animalFrameView->gameObject().activeSelf());
  EXPECT_FALSE(item->_buildingImage->gameObject().activeSelf());
  // No sale runs before the live events: the banners stay hidden. Cash and gold fly to the shop's
  // own bars while it shows.
  ASSERT_FALSE(popup->_saleBanners.empty());
  for (const auto& banner : popup->_saleBanners) EXPECT_FALSE(banner->_root->activeSelf());
  views::ShopPopupCurrencyAnimationTargetFinder& finder = *popup->_currencyAnimationTargetFinder;
  EXPECT_TRUE(finder.IsActive());
  EXPECT_EQ(finder.Priority(), 3);
  EXPECT_EQ(finder.FindCurrencyAnimationTarget(app::Currency("Cash", 5)),
            popup->_currencyBars->_cashCurrencyBarView->CurrencyAnimationTarget());
  EXPECT_EQ(finder.FindCurrencyAnimationTarget(app::Currency("Gold", 5)),
            popup->_currencyBars->_goldCurrencyBarView->CurrencyAnimationTarget());
  // Appeal has no bar among the shop's targets, so the finder answers null for it even while
  // active.
  EXPECT_EQ(finder.FindCurrencyAnimationTarget(app::Currency("Appeal", 5)), nullptr);

  const app::TARNBuildingProperties& record = Record("triceratopsHabitat");
  const app::Currency price = game->BuildingsManager().GetConstructionCost(record);
  // Cash and the number of copies are read before the tap, because the checks after placing are
  // differences against them. The next assertion makes sure the park can pay, so a missing
  // confirmation cannot be down to a lack of cash.
  const int64_t cashBefore = Cash();
  ASSERT_GE(cashBefore, price.Value());
  const size_t before = CountOf("triceratopsHabitat");
  input.Tap(ShopScreenCentre(item->_quickBuyButton->gameObject()));
  fx.Run(2);
  // The popup and its finder are still read after the shop has closed: closing switches their
  // state off but leaves the objects in place.
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(finder.IsActive());
  EXPECT_FALSE(popup->HoldsFrameRate());
  const auto request = ConfirmedRequest();
  ASSERT_NE(request, nullptr);
  // Compares addresses: the request must refer to the balance's own record and not to an equal
  // copy.
  EXPECT_EQ(&request->BuildingProperties(), &record);
  EXPECT_EQ(request->DurationSeconds(), record.ConstructionDurationSeconds());
  EXPECT_EQ(request->Price().Value(), price.Value());
  // Nothing is spent before the confirmation.
  EXPECT_EQ(Cash(), cashBefore);

  PlaceAndConfirm(record);
  EXPECT_EQ(CountOf("triceratopsHabitat"), before + 1);
  EXPECT_EQ(Cash(), cashBefore - price.Value());
  // Counts purchases, not copies. The starting park already holds one of these habitats, so
  // CountOf goes from one to two here while the shop purchases stand at 1.
  EXPECT_EQ(game->BuildingsManager().GetObtainedBuildingCount(record, foundation::BuildingObtainSource::ShopPurchase), 1);
  ExpectNoErrors();
}

TEST_F(ShopPopupSceneTest, OpensOnTheRequestedTabElseTheLastOneAndForABuildingOnItsSubTab) {
  struct Step {
    std::shared_ptr<app::ShopPopupRequest> request;
    std::optional<BuildingType> tab;
    BuildingType subContent;
  };
  // One tab covers three building types, and its value is their flags joined together. The casts
  // are needed because a scoped enum has no built-in "or" operator. Asking for FoodStorage alone
  // thus selects this combined tab, with FoodStorage as the sub-tab.
  const BuildingType facilities =
      static_cast<BuildingType>(static_cast<int32_t>(BuildingType::Commercial) | static_cast<int32_t>(BuildingType::FoodStorage) |
                                static_cast<int32_t>(BuildingType::WaterStorage));
  // The order of the rows matters. Rows without a type expect what the row before left behind: the
  // third expects the facilities tab on FoodStorage only because the second asked for it, and the
  // fifth repeats the fourth. The first must run on a shop that has not been opened yet, to see
  // the habitats as the default.
  const Step steps[] = {
      {std::make_shared<app::ShopPopupRequest>(), BuildingType::Habitat, BuildingType::Habitat},
      {std::make_shared<app::ShopPopupRequest>(BuildingType::FoodStorage), facilities, BuildingType::FoodStorage},
      {std::make_shared<app::ShopPopupRequest>(), facilities, BuildingType::FoodStorage},
      {std::make_shared<app::ShopPopupRequest>(BuildingType::Decoration), BuildingType::AllDecorations, BuildingType::Decoration},
      {std::make_shared<app::ShopPopupRequest>(), BuildingType::AllDecorations, BuildingType::Decoration},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    TARNShopPopup* popup = Open(steps[i].request);
    ASSERT_NE(popup, nullptr) << i;
    EXPECT_EQ(popup->SelectedTab(), steps[i].tab) << i;
    ASSERT_NE(popup->ActiveContent(), nullptr) << i;
    ASSERT_NE(popup->ActiveContent()->ActiveSubContent(), nullptr) << i;
    EXPECT_EQ(popup->ActiveContent()->ActiveSubContent()->BuildingType(), steps[i].subContent) << i;
    // Closing after each row makes the next request open the shop again, so the remembered tab is
    // tested across a close.
    CloseAll();
  }

  // For a building: its group, its sub-tab, the building selected in the grid and the panel.
  TARNShopPopup* popup = Open(std::make_shared<app::ShopPopupRequest>(Record("burgerStand")));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->SelectedTab(), facilities);
  EXPECT_EQ(popup->ActiveContent()->ActiveSubContent()->BuildingType(), BuildingType::Commercial);
  EXPECT_EQ(Selected(*popup), "burgerStand");
  EXPECT_NE(Item(*popup, "burgerStand"), nullptr);
  ASSERT_NE(popup->_infoContent.get(), nullptr);
  // The panel and the grid must agree: the element shown in the panel has to carry the same record
  // the grid has selected.
  EXPECT_EQ(&popup->_infoContent->SelectedElement()->BuildingProperties(), &Record("burgerStand"));
  EXPECT_EQ(popup->PurchaseButtonMaskTransform(), popup->_infoContent->_purchaseButtonMaskTransform.get());
  EXPECT_TRUE(popup->_infoContent->_purchaseButton->gameObject().activeInHierarchy());
  // The grid's three columns.
  EXPECT_EQ(List(*popup)->Columns(), 3);
  CloseAll();

  // The selection survives closing: the habitats show their building again.
  popup = Open(std::make_shared<app::ShopPopupRequest>(Record("burgerStand")));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Selected(*popup), "burgerStand");
}

TEST_F(ShopPopupSceneTest, AnEmptySubTabHidesThePanelAndALockedHabitatIsUndiscovered) {
  // No shop building is a special decoration in the shipped balance.
  TARNShopPopup* popup = Open(std::make_shared<app::ShopPopupRequest>(BuildingType::SpecialDecoration));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Selected(*popup), "none");
  EXPECT_FALSE(popup->_infoContent->_content->activeSelf());
  CloseAll();

  // The tyrannosaurus habitat unlocks at level 8: listed after the unlocked one, locked.
  popup = Open(std::make_shared<app::ShopPopupRequest>(Record("tyrannosaurusRexHabitat")));
  ASSERT_NE(popup, nullptr);
  views::ShopBuildingInfoContent& info = *popup->_infoContent;
  EXPECT_TRUE(info._content->activeSelf());
  EXPECT_TRUE(info._undiscoveredBlock->activeSelf());
  // A locked building keeps its panel, but the undiscovered block takes the place of the price
  // buttons and the stats.
  EXPECT_FALSE(info._purchaseButtonsBlock->activeSelf());
  EXPECT_FALSE(info._statsBlock->activeSelf());
  EXPECT_EQ(info._nameText->text(), "Undiscovered");
  EXPECT_EQ(info._unlockLevelText->text(), "8");
  views::BuildingShopItemView* item = Item(*popup, "tyrannosaurusRexHabitat");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->_lock->activeSelf());
  EXPECT_FALSE(item->_quickBuyButton->gameObject().activeSelf());
  // A locked building does not count as new, although the player has never viewed it; the New
  // state belongs to unlocked ones.
  EXPECT_EQ(item->UnlockState(), views::BuildingShopUnlockState::None);
  ExpectNoErrors();
}

TEST_F(ShopPopupSceneTest, ClosingMarksTheSeenUnlockedBuildingsViewedAndTheBadgesDrop) {
  island::BuildingsManager& buildings = game->BuildingsManager();
  // Counts new buildings of all types, while the tab's badge below counts habitats only. If this
  // were 5, closing the shop on the habitats would leave 4, since just the one unlocked habitat
  // was seen.
  const int newBefore = buildings.GetNewBuildingCount(BuildingType::AllBuildings);
  ASSERT_GT(newBefore, 0);
  TARNShopPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  auto* habitatsTab = dynamic_cast<views::TARNShopPopupBuildingTabView*>(popup->_tabController->_tabs.front().get());
  ASSERT_NE(habitatsTab, nullptr);
  EXPECT_EQ(habitatsTab->BadgeCount(), 1);
  // Opening the shop alone does not mark anything; the building becomes viewed at the close that
  // follows.
  EXPECT_FALSE(buildings.HasViewedShopBuilding(Record("triceratopsHabitat")));
  CloseAll();
  EXPECT_TRUE(buildings.HasViewedShopBuilding(Record("triceratopsHabitat")));
  // Locked habitats wait for their level.
  EXPECT_FALSE(buildings.HasViewedShopBuilding(Record("tyrannosaurusRexHabitat")));
  EXPECT_EQ(buildings.GetNewBuildingCount(BuildingType::AllBuildings), newBefore - 1);
  // The HUD's badge follows the history.
  views::HUDShopButton* hudButton = scene->_hudView->ShopButton();
  ASSERT_NE(hudButton, nullptr);
  // The argument includes inactive children in the search, so the text is found even if the badge
  // is hidden.
  ui::VRNText* count = hudButton->_newBuildingsCountBadge->gameObject().GetInChildren<ui::VRNText>(true);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), std::to_string(newBefore - 1));
  popup = Open();
  ASSERT_NE(popup, nullptr);
  // Read through the pointer taken at the first opening, so this relies on the shop keeping its
  // tab views across a close.
  EXPECT_EQ(habitatsTab->BadgeCount(), 0);
  // Seen now: no banner.
  views::BuildingShopItemView* item = Item(*popup, "triceratopsHabitat");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->UnlockState(), views::BuildingShopUnlockState::None);
  EXPECT_FALSE(item->_newBanner->activeSelf());
}

TEST_F(ShopPopupSceneTest, AnInstantBuyHandsNoDurationAndTheInstantGoldCostAndASecondPressIsIgnored) {
  TARNShopPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  const app::TARNBuildingProperties& record = Record("triceratopsHabitat");
  ASSERT_TRUE(popup->_infoContent->_instantPriceBlock->activeInHierarchy());
  popup->_infoContent->OnBuyButtonClicked(true);
  // The second press comes before a frame has run.
  popup->_infoContent->OnBuyButtonClicked(true);
  // Asks for the timed buy after two instant ones. Had it got through, the request could carry the
  // record's build time and normal price, so the zero duration and the gold price below also show
  // that the first press won.
  popup->_infoContent->OnBuyButtonClicked(false);
  fx.Run(2);
  const auto request = ConfirmedRequest();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->DurationSeconds(), 0);
  const app::Currency instant = game->BuildingsManager().GetInstantConstructionCost(record);
  EXPECT_EQ(request->Price().Name(), instant.Name());
  EXPECT_EQ(request->Price().Value(), instant.Value());
  EXPECT_EQ(request->Price().ToCurrencyType(), foundation::CurrencyType::Gold);
  // Cancelled, nothing else waits: the other presses handed build mode nothing.
  Confirm()->OnCancelClicked();
  fx.Run(3);
  // A second confirmation waiting behind the first would come up once the first is cancelled, so
  // both the top popup and the requested ones are checked.
  EXPECT_EQ(Confirm(), nullptr);
  EXPECT_FALSE(game->PopupManager().IsPopupRequested<island::BuildConfirmPopupRequest>());
}

TEST_F(ShopPopupSceneTest, ABuildingWhoseSurfaceTheIslandLacksGetsTheUnavailableSurfacePopup) {
  // A decoration for snow, which the first island has none of.
  const std::string text = fernwake::testing::MinimalBalanceText() +
                           fernwake::testing::WithoutKeys(fernwake::testing::DecorationRecordText("snowman"), "snowman.surface") +
                           "snowman.surface = Snow\n";
  // The snowman lives in a separate balance, and the game's own stays unchanged. Its surface key
  // is removed before the Snow line is appended, so the key occurs once. The balance stays in
  // scope to the end of the test because the buy takes a reference into it.
  const app::Properties balance(app::PropertiesFileParser::ParsePropertyFileFormat(text), "Resources");
  const app::TARNBuildingProperties* snowman = balance.BuildingPropertiesList().GetBuildingProperties("snowman");
  ASSERT_NE(snowman, nullptr);
  TARNShopPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  const size_t before = Park().Buildings().size();
  // Calls the buy directly, since the shop's list does not offer this building.
  popup->BuyBuilding(*snowman, false, app::Currency("Cash", 10));
  fx.Run(2);
  auto* generic = dynamic_cast<popups::GenericPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(generic->AnalyticsScreenName(), "unavailable_surface");
  EXPECT_FALSE(game->PopupManager().IsPopupRequested<island::BuildConfirmPopupRequest>());
  CloseAll();
  EXPECT_EQ(Park().Buildings().size(), before);

  // A habitat that may stand on grass or water is for sale on an island with either.
  popup = Open(std::make_shared<app::ShopPopupRequest>(Record("ichthyosaurusHabitat")));
  ASSERT_NE(popup, nullptr);
  popup->BuyBuilding(Record("ichthyosaurusHabitat"), false, app::Currency("Cash", 10));
  fx.Run(2);
  EXPECT_NE(ConfirmedRequest(), nullptr);
}

}  // namespace
}  // namespace fernwake::root

namespace fernwake::root {
namespace {

TEST_F(ShopPopupSceneTest, GoToScrollsTheCameraToAPlacedCopyAndClosesTheShopEitherWay) {
  struct Case {
    const char* key;
    bool scrolls;
  };
  // The starting park holds a triceratops habitat and no tyrannosaurus habitat.
  const Case cases[] = {{"triceratopsHabitat", true}, {"tyrannosaurusRexHabitat", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TARNShopPopup* popup = Open(std::make_shared<app::ShopPopupRequest>(Record(c.key)));
    ASSERT_NE(popup, nullptr);
    std::vector<float> durations;
    // Declared after the vector it fills, so it is destroyed first and the callback cannot reach a
    // dead vector. It also lives for one case only, so the scrolls of one building are not counted
    // for the other.
    host::EventSubscription<foundation::GridPoint, float> scrolled(
        Park().CameraOperator().ScrollToEvent, [&durations](foundation::GridPoint, float duration) { durations.push_back(duration); });
    popup->_infoContent->OnGoToClicked();
    fx.Run(2);
    EXPECT_FALSE(popup->IsOpen());
    // Compares the whole list, so the placed habitat must cause exactly one scroll, lasting 0.6,
    // and the absent one none at all.
    EXPECT_EQ(durations, c.scrolls ? std::vector<float>{0.6f} : std::vector<float>{});
    CloseAll();
  }
}

}  // namespace
}  // namespace fernwake::root
