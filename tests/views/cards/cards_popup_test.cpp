/*
 * Opens the cards popup through the popup manager and checks its pack shop and card collection
 * against the shipped balance. The fixture gives the collection 40 generated cards, puts its
 * services into the model and registers the popup templates. A test then requests the popup, steps
 * a few frames, reads the view's own fields and often changes the balance or the store to see what
 * is redrawn. The view made by the first opening serves later ones too, so some tests close and
 * reopen it to see what it remembers.
 */
#include "views/cards/cards_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/cards_popup_requests.h"
#include "app/popups/feature_popup_requests.h"
#include "app/popups/generic_popup_request.h"
#include "economy/rewards/rewards_fixture.h"
#include "foundation/text/enum_extensions.h"
#include "host/testing/pointer_actions.h"
#include "shop/iap_store.h"
#include "support/shipped_services.h"
#include "popups/generic_popup.h"
#include "views/readable_label.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using foundation::CardPackType;
using EarnedReason = foundation::CurrenciesEarnedReason;

// Many common cards, so that the grid shows only some of them at once.
std::string ManyCards(const app::Properties& shipped, int count) {
  std::string species;
  // There is no break, so the last common animal in the list is used; without a common animal the
  // name would stay empty.
  for (const app::AnimalProperties& animal : shipped.AllAnimalProperties())
    if (animal.AnimalRarity() == foundation::AnimalRarity::Common)
      species = foundation::EnumExtensions::EnumName(animal.AnimalType());
  std::string text;
  for (int i = 0; i < count; ++i) {
    // The leading zero keeps name order equal to index order, as C09 sorts before C10. This holds
    // up to 100 cards, since C100 would sort before C11.
    char name[8];
    std::snprintf(name, sizeof name, "C%02d", i);
    const std::string k = std::string(name) + ".";
    // Only the card with index count - 1 unlocks at level 9. For a count of 40 that is C39, which
    // the tests look up by name.
    text += k + "type = card\n" + k + "stringReference = " + name + "\n" + k + "animalType = " + species + "\n" + k +
            "unlockLevel = " + (i == count - 1 ? "9" : "1") + "\n" + k + "purchaseCosts = []\n" + k +
            "sellValue = CardDust,3\n" + k + "availabilityType = AlwaysAvailable\n";
  }
  return text;
}

class CardsPopupTest : public testing::EconomyPopupTest {
 protected:
  // The members below are already built when this body runs. The model is filled before Initialize
  // so that the popup views find their services from the start.
  CardsPopupTest() {
    fx.model.Balance = &balance.properties;
    fx.model.Game = &balance.gameState;
    fx.model.Stats = &balance.stats;
    fx.model.CardPacks = packs.get();
    fx.model.Cards = &cards;
    fx.model.VideoAds1 = &video;
    fx.Initialize({CardsPopup::Template(), CardPackContentsPopup::Template(), popups::GenericPopup::Template()});
    Logs().Clear();
  }
  // packs and cards are destroyed with this class, before the base fixture that holds fx. The
  // model must let go of both here or it would keep dangling pointers.
  ~CardsPopupTest() override {
    fx.model.CardPacks = nullptr;
    fx.model.Cards = nullptr;
  }

  // Two frames let the manager take up the request and create the view. Without a tab the popup
  // chooses one itself: the packs at first, later the tab last shown. The returned view stays
  // usable after Close.
  CardsPopup& Open(std::optional<app::CardsTab> tab = std::nullopt) {
    fx.Manager().RequestSinglePopup(std::make_shared<app::CardsPopupRequest>(tab));
    fx.Step(2);
    auto it = fx.view.CreatedPopups().find(std::string(CardsPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<CardsPopup&>(*it->second);
  }
  void Close() {
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
  }
  void Earn(const std::string& key) { balance.gameState.EarnCurrencies(app::Currency(key, 1), EarnedReason::Unknown); }
  // Borrowed from the manager's shared pointer, so use it only while the request is alive. A null
  // stays null through the callers' dynamic_cast and fails their ASSERT.
  const app::PopupRequest* Top() { return fx.Manager().TopPopupRequest().get(); }

  // Members are built from top to bottom and later ones draw on earlier ones: tree needs balance,
  // records needs tree, cards needs records, and packs needs video, distributor and store. Keep
  // this order.
  fernwake::testing::ShippedGameServices balance{fernwake::testing::ShippedRoutines::OnEngine, "FRIEND-1"};
  std::unique_ptr<app::PropertyDictionary> tree = app::PropertiesFileParser::ParsePropertyFileFormat(ManyCards(balance.properties, 40));
  std::vector<app::CardProperties> records = app::CardProperties::CreateAll(*tree);
  cards::CardsManager cards{{}, balance.gameState, balance.stats, records, balance.properties.AllAnimalProperties()};
  economy::testing::ScriptedVideoBudget video;
  shop::IAPStore store{persistence::StorageDictionary(), nullptr};
  economy::RewardDistributor distributor{persistence::StorageDictionary{}, balance.properties.BuildingPropertiesList(),
                                         balance.properties.WalkerPropertiesList()};
  std::unique_ptr<cards::CardPackManager> packs = std::make_unique<cards::CardPackManager>(
      persistence::StorageDictionary{}, balance.properties.CardPackManagerProperties(),
      balance.properties.BuildingPropertiesList(), balance.properties.AllCardProperties(),
      balance.properties.AllAnimalProperties(),
      cards::CardPackManager::Services{.gameState = balance.gameState,
                                       .gameStats = balance.stats,
                                       .routineRunner = balance.runner,
                                       .popupManager = fx.Manager(),
                                       .videoAdsManager = video,
                                       .rewardDistributor = distributor,
                                       .store = &store});
};

TEST_F(CardsPopupTest, WithoutATargetOrASelectedTabTheShopShowsItsPacksInOrder) {
  CardsPopup& popup = Open();
  ASSERT_EQ(popup.ActiveContentView(), popup._cardPackShopContentView.get());
  EXPECT_EQ(popup._tabController->SelectedTabId(), app::CardsTab::CardPacks);
  std::vector<CardPackType> types;
  std::vector<int32_t> positions;
  for (BaseCardPackShopItemView* item : popup._cardPackShopContentView->RowItems()) {
    types.push_back(item->Pack()->Type());
    positions.push_back(item->Position());
    EXPECT_TRUE(item->gameObject().activeInHierarchy());
  }
  EXPECT_EQ(types, (std::vector<CardPackType>{CardPackType::Wild, CardPackType::Explore, CardPackType::Basic, CardPackType::Free}));
  EXPECT_EQ(positions, (std::vector<int32_t>{0, 1, 2, 3}));
  // Each enters after the one before it: the free pack, last, waits three delay steps.
  BaseCardPackShopItemView& last = *popup._cardPackShopContentView->RowItems().back();
  EXPECT_FLOAT_EQ(last.EntranceDelay(), 3 * last._delayStep);
  EXPECT_TRUE(last.EntranceRunning());
  fx.Step(5);
  EXPECT_FALSE(last.EntranceRunning());

  // No video is ready: the free pack asks the player to wait, without consent to manage here.
  video.ready = false;
  FreeCardPackShopItemView& free = *popup._cardPackShopContentView->_freeItem;
  free.OnItemClicked();
  fx.Step(2);
  // If the cards popup were still on top the cast would give null, so the ASSERT also proves that
  // a notice opened over it.
  const auto* notice = dynamic_cast<const app::GenericPopupRequest*>(Top());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->AnalyticsScreenName, "video_not_available");
}

// Earning exactly the Basic pack's cost makes that pack payable and leaves Wild out of reach. No
// frame is stepped after it, so the redraw must happen within the call to EarnCurrencies.
TEST_F(CardsPopupTest, ATokenBalanceChangeWhileTheShopIsOpenRedrawsThePaidPacksTokenButtons) {
  CardsPopup& popup = Open();
  RegularCardPackShopItemView& basic = *popup._cardPackShopContentView->_regularItems.at(CardPackType::Basic);
  RegularCardPackShopItemView& wild = *popup._cardPackShopContentView->_regularItems.at(CardPackType::Wild);
  ASSERT_FALSE(basic._tokenButton->IsInteractable());
  balance.gameState.EarnCurrencies(packs->GetCardPack(CardPackType::Basic)->Properties().Cost(), EarnedReason::Unknown);
  EXPECT_TRUE(basic._tokenButton->IsInteractable());
  EXPECT_FALSE(wild._tokenButton->IsInteractable());
  // Without a store product there is no store button.
  EXPECT_FALSE(basic._storeButtonObject->activeSelf());
}

TEST_F(CardsPopupTest, AStoreProductFoundWhileTheShopIsOpenRebuildsTheRowWithItsPrice) {
  CardsPopup& popup = Open();
  RegularCardPackShopItemView& basic = *popup._cardPackShopContentView->_regularItems.at(CardPackType::Basic);
  ASSERT_FALSE(basic._storeButtonObject->activeSelf());
  // The product arrives while the row is on screen. No frame follows, so the pack and its item
  // must both be updated within this call.
  store.ApplyPricePoints(
      "version = 1\nbasic.name = fernwake.cardpack.basic\nbasic.dollar = 1.99\nbasic.euro = 1.99\n"
      "basic.available = true\nbasic.type = consumable\nbasic.game_category = cardPack\n"
      "basic.properties = game_product_name:card_pack_basic\n",
      "test");
  ASSERT_NE(packs->GetCardPack(CardPackType::Basic)->StoreProduct(), nullptr);
  EXPECT_TRUE(basic._storeButtonObject->activeSelf());
  EXPECT_EQ(popup._cardPackShopContentView->RowItems().size(), 4u);
}

TEST_F(CardsPopupTest, TheShopsPriceButtonsAndTabsReadTheirLabels) {
  // Applied before the popup opens, so that the Basic item has its store button from the start.
  // Dollar and euro prices are equal, so the price check at the end does not depend on the
  // currency shown.
  store.ApplyPricePoints(
      "version = 1\nbasic.name = fernwake.cardpack.basic\nbasic.dollar = 1.99\nbasic.euro = 1.99\n"
      "basic.available = true\nbasic.type = consumable\nbasic.game_category = cardPack\n"
      "basic.properties = game_product_name:card_pack_basic\n",
      "test");
  CardsPopup& popup = Open();
  fx.Step();
  RegularCardPackShopItemView& basic = *popup._cardPackShopContentView->_regularItems.at(CardPackType::Basic);
  const auto background = [](const host::Ref<ui::buttons::VRNButton>& button) {
    return button->gameObject().Get<host::Image>();
  };
  struct Case {
    const char* what;
    const ui::VRNText* label;
    const host::Image* background;
  };
  std::vector<Case> cases = {
      {"store price", basic._storePriceText.get(), background(basic._storeButton)},
      {"token price", basic._tokenCostView->_amountText.get(), background(basic._tokenButton)},
  };
  for (const auto& tab : popup._tabController->_tabs)
    cases.push_back({"tab", tab->_button->texts().front().get(), background(tab->_button)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(testing::ReadsOn(c.label, c.background));
  }
  EXPECT_NE(basic._storePriceText->text().find("1.99"), std::string::npos);
}

// The item is taken out of the view made by the first opening. The second opening uses the same
// view, finds nothing for Explore, and the other packs keep their order without a gap.
TEST_F(CardsPopupTest, APackTheRowHasNoItemForIsLoggedAndLeftOut) {
  CardsPopup& popup = Open();
  Close();
  popup._cardPackShopContentView->_regularItems.erase(CardPackType::Explore);
  Logs().Clear();
  Open();
  std::vector<CardPackType> types;
  for (BaseCardPackShopItemView* item : popup._cardPackShopContentView->RowItems()) types.push_back(item->Pack()->Type());
  EXPECT_EQ(types, (std::vector<CardPackType>{CardPackType::Wild, CardPackType::Basic, CardPackType::Free}));
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Error, "No shop item for the card pack type Explore"));
}

// With the requested tab already selected no change event fires, so the popup must show the
// content by itself. The counter is attached after the first opening, so a change made by that one
// is not counted.
TEST_F(CardsPopupTest, ATargetEqualToTheSelectedTabShowsItsContentWithoutATabChange) {
  CardsPopup& first = Open(app::CardsTab::Collection);
  ASSERT_EQ(first.ActiveContentView(), first._collectionContentView.get());
  Close();
  int changes = 0;
  // The handler writes to changes by reference. Locals are destroyed in reverse order, so the
  // subscription goes before its counter.
  host::EventSubscription<app::CardsTab> counting = host::EventSubscription<app::CardsTab>::WhileAlive(
      *first._tabController, first._tabController->TabChangedEvent, [&changes](app::CardsTab) { ++changes; });
  CardsPopup& again = Open(app::CardsTab::Collection);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(again.ActiveContentView(), again._collectionContentView.get());
  EXPECT_TRUE(again._collectionContentView->gameObject().activeInHierarchy());
  Close();
  // No target: the tab last shown.
  CardsPopup& last = Open();
  EXPECT_EQ(last.ActiveContentView(), last._collectionContentView.get());
}

// One copy of each of the 40 cards makes 40 new ones. Closing clears the mark on those that had a
// view: if the grid showed 12, 28 stay new.
TEST_F(CardsPopupTest, OnlyTheCardsTheGridShowedStopBeingNewAndTheBadgeFollows) {
  for (const auto& card : cards.Cards()) Earn(card->Identifier());
  ASSERT_EQ(cards.NewCards(), 40);
  CardsPopup& popup = Open(app::CardsTab::Collection);
  CardsCollectionRecyclerScrollRect& list = *popup._collectionContentView->_list;
  // Read while the popup is still open. With 0 or 40 cards shown the test could not tell cleared
  // cards from untouched ones, hence the two limits below.
  const size_t shown = list.VisibleViewCount();
  ASSERT_GT(shown, 0u);
  ASSERT_LT(shown, 40u);
  const auto& collectionTab = *popup._tabController->_tabs[1];
  EXPECT_EQ(collectionTab.HighlightedAmount(), 40);
  Close();
  EXPECT_EQ(cards.NewCards(), 40 - static_cast<int32_t>(shown)) << "cards never scrolled into view stay new";
  EXPECT_TRUE(cards.FindCard("C39")->IsNew());
}

// The locked card comes first because its last check needs a run in which the contents popup was
// never created, and the second half of the test does create it.
TEST_F(CardsPopupTest, ALockedCardShowsTheLevelNoticeAndOpensNoContents) {
  CardsPopup& popup = Open(app::CardsTab::Collection);
  CardsCollectionRecyclerScrollRect& list = *popup._collectionContentView->_list;
  // The grid runs by name; the last card unlocks at level 9.
  ASSERT_TRUE(list.Elements().has_value());
  // Index 39 here. The grid shows only some cards at once, so the card must be scrolled to before
  // its view can be clicked.
  const int last = static_cast<int>(list.Elements()->size()) - 1;
  CardsCollectionItemView* locked = list.ScrollToElement(last);
  ASSERT_NE(locked, nullptr);
  ASSERT_EQ(locked->Element()->Card().Identifier(), "C39");
  locked->OnCardFrameClicked();
  fx.Step(2);
  const auto* notice = dynamic_cast<const app::GenericPopupRequest*>(Top());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->AnalyticsScreenName, "keep_on_playing");
  EXPECT_EQ(fx.view.CreatedPopups().count(std::string(CardPackContentsPopup::Type.Key())), 0u);
  Close();

  // An unlocked common card opens the Basic pack's contents.
  CardsPopup& again = Open(app::CardsTab::Collection);
  CardsCollectionItemView* first = again._collectionContentView->_list->ScrollToElement(0);
  ASSERT_NE(first, nullptr);
  first->OnCardFrameClicked();
  fx.Step(2);
  const auto* contents = dynamic_cast<const app::CardPackContentsPopupRequest*>(Top());
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(contents->CardPack().Type(), CardPackType::Basic);
}

}  // namespace
}  // namespace fernwake::views
