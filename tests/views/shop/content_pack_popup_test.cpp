// The content pack popup and the premium shop: which variant and which prices show, the sale that
// starts or ends while they are open, the discount, and the purchases that spend and mark once.
#include "views/shop/content_pack_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "app/telemetry/telemetry.h"
#include "economy/stats/game_stats.h"
#include "support/minimal_balance.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/hud/live_event_doubles.h"
#include "views/island/island_popup_doubles.h"
#include "views/shop/premium_shop_popup.h"

namespace fernwake::views {
namespace {

// Two packs: alpha with a store-and-currency variant, a hidden one and a currency-only one; beta,
// exclusive, with one store variant; and gamma whose only variant is hidden.
std::string PackBalance() {
  // The variants are indexed in the order a, b, c, hidden ones included, so alpha's index 1 is the
  // hidden b and index 2 is c. The bench record is added because variant a gives one as a reward.
  return fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +

         "alphaPack.type = contentPack\nalphaPack.contentPackEventType = MammothMania\n"
         "alphaPack.availableInPremiumShop = true\nalphaPack.isExclusive = false\n"
         "alphaPack.a.type = contentPackVariant\nalphaPack.a.iap = alpha_sale\nalphaPack.a.fullPriceIap = alpha_full\n"
         "alphaPack.a.currencyCost = Gold,450\nalphaPack.a.discountedCurrencyCost = Gold,300\n"
         "alphaPack.a.currencies = [Cash,500]\nalphaPack.a.buildings = [bench]\n"
         "alphaPack.b.type = contentPackVariant\nalphaPack.b.isHiddenVariant = true\n"
         "alphaPack.b.currencyCost = Gold,600\nalphaPack.b.currencies = [Cash,900]\n"
         "alphaPack.c.type = contentPackVariant\nalphaPack.c.currencyCost = Gold,100\n"
         "alphaPack.c.currencies = [Cash,100]\n"
         "betaPack.type = contentPack\nbetaPack.contentPackEventType = MosasaurusPack\n"
         "betaPack.availableInPremiumShop = true\nbetaPack.isExclusive = true\n"
         "betaPack.a.type = contentPackVariant\nbetaPack.a.iap = beta_sale\nbetaPack.a.fullPriceIap = beta_full\n"
         "betaPack.a.currencies = [Gold,5]\n"
         "gammaPack.type = contentPack\ngammaPack.contentPackEventType = SneakySwamp\n"
         "gammaPack.isExclusive = false\ngammaPack.availableInPremiumShop = false\n"
         "gammaPack.a.type = contentPackVariant\ngammaPack.a.isHiddenVariant = true\n"
         "gammaPack.a.currencyCost = Gold,1\ngammaPack.a.currencies = [Cash,1]\n";
}

// The name has to match an iap or fullPriceIap key of the balance above, as that is how a variant
// and its store price come together. The price is given as text so that it is parsed as an exact
// decimal, with no binary rounding before the discount is worked out.
ui::StoreProductPtr PackProduct(const std::string& name, const char* price) {
  auto product = std::make_shared<app::FERNStoreProduct>();
  product->GameProductName = name;
  product->Category = app::StoreProductCategory::ContentPack;
  product->Price = *foundation::decimal::Parse(price);
  product->FormattedPrice = std::string("$") + price;
  return product;
}

// The running content-pack events; starting or ending one tells the views, as the director does.
class PackDirector final : public ui::EventDirector {
 public:
  // Keeps a reference, so the runner must outlive the director; the fixture declares it first for
  // that reason.
  explicit PackDirector(foundation::RoutineRunner& runner) : _runner(runner) {}
  bool HasActiveEvent(foundation::EventType type) const override {
    return type == foundation::EventType::ContentPack && !_events.empty();
  }
  bool HasEvent(const ContentPackEventPredicate& predicate) const override {
    return GetContentPackEvent(predicate) != nullptr;
  }
  // An empty predicate accepts the first running event. The pointer stays owned by the director
  // and is valid until the events are ended.
  ui::ContentPackEvent* GetContentPackEvent(const ContentPackEventPredicate& predicate) const override {
    for (const auto& event : _events)
      if (!predicate || predicate(*event)) return event.get();
    return nullptr;
  }
  // The event gets its pack and joins the list before the views are told, because a view that
  // reacts by querying the director must already find it. The returned reference survives later
  // starts, since the list holds pointers and the events themselves do not move; it ends with
  // EndAll.
  testing::FakeContentPackEvent& Start(const app::ContentPackProperties* pack) {
    auto event = std::make_unique<testing::FakeContentPackEvent>(_runner, 600);
    event->properties = pack;
    _events.push_back(std::move(event));
    EventAddedEvent.Raise(*_events.back());
    return *_events.back();
  }
  // The list is emptied before the first removal is announced, so a view that asks again from its
  // handler sees no sale. The local list keeps the events alive until the handlers have run.
  void EndAll() {
    auto ended = std::move(_events);
    _events.clear();
    for (auto& event : ended) EventRemovedEvent.Raise(*event);
  }

 private:
  foundation::RoutineRunner& _runner;
  std::vector<std::unique_ptr<testing::FakeContentPackEvent>> _events;
};

class ContentPackPopupTest : public testing::EconomyPopupTest {
 protected:
  // The fixture's members are all built by the time this body runs, so the model can point at
  // them. The model is filled in before the popup view is initialized with it.
  ContentPackPopupTest() {
    fx.model.Balance = &properties;
    fx.model.Store = &store;
    fx.model.Purchases = &purchases;
    fx.model.Game = &state;
    fx.model.Director = &director;
    fx.Initialize({ContentPackPopup::Template(), PremiumShopPopup::Template()});
    // The price pairs fix the discounts expected later: 7.49 of 14.99 is about half, shown as 50%,
    // and 10.00 of 40.00 leaves 75% off.
    store.products = {PackProduct("alpha_sale", "7.49"), PackProduct("alpha_full", "14.99"),
                      PackProduct("beta_sale", "10.00"), PackProduct("beta_full", "40.00")};
    // Every Gold expectation below counts down from this 1000.
    state.EarnCurrencies(app::Currency("Gold", 1000), foundation::CurrenciesEarnedReason::CheatMenu);
    // Keeps each opened request even after it closes, which is how Top can still find gift box and
    // reward requests that have no view here.
    fx.Manager().PopupOpenedEvent.Subscribe(
        [this](const app::PopupManager::RequestPtr& request) { opened.push_back(request); });
  }

  const app::ContentPackProperties* Pack(const char* key) const {
    return properties.ContentPacksProperties().GetProperties(key);
  }
  // The index counts hidden variants too, and one out of range throws instead of reading past the
  // end.
  const app::ContentPackVariantProperties* Variant(const char* pack, size_t i) const {
    return &Pack(pack)->ContentPackVariants().at(i);
  }
  // Returns the popup created for this type, or null if there is none. A popup can be found here
  // and yet be closed, so tests check IsOpen separately.
  ContentPackPopup* Open(std::shared_ptr<app::ContentPackPopupRequest> request) {
    fx.Manager().RequestSinglePopup(std::move(request));
    fx.Step();
    auto it = fx.view.CreatedPopups().find(std::string(ContentPackPopup::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<ContentPackPopup*>(it->second.get());
  }
  template <class T>
  static bool Active(const host::Ref<T>& view) {
    // A missing view counts as not shown. The whole parent chain is considered, so a button that
    // is active under a hidden block does not pass as visible.
    return view && view->gameObject().activeInHierarchy();
  }
  static bool Active(const host::Ref<host::GameObject>& object) { return object && object->activeInHierarchy(); }
  // The last request of that kind the queue opened (the gift box and reward popups have no view
  // here, so they close again at once).
  template <class R>
  std::shared_ptr<R> Top() const {
    // Searches from the newest request back, so an earlier one of the same kind is not returned by
    // mistake.
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if (auto typed = std::dynamic_pointer_cast<R>(*it)) return typed;
    return nullptr;
  }
  int64_t Gold() const { return state.Balance().GetValue("Gold"); }

  // Members are built in the order they are declared, and the later ones take the earlier ones by
  // reference or read from them: the director needs the runner, the stats need the analytics and
  // the properties, and the state needs nearly all of them. Keep this order when adding to the
  // list.
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(PackBalance()), "test"};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  testing::FakeStore store;
  testing::FakePurchases purchases;
  PackDirector director{runner};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, fx.ui.timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  economy::CurrencyAnalyticsSettings analytics;
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, economy::CardRecords::From(properties)};
  economy::GameState state{persistence::StorageDictionary{}, properties.MultiplierProperties(), fx.Manager(), runner,
                           properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}};
  std::vector<app::PopupManager::RequestPtr> opened;
};

TEST_F(ContentPackPopupTest, TheFirstOpeningSweepsTheVisibleVariantsFromLastToFirstAndTheArrowsSkipHiddenOnes) {
  ContentPackPopup* popup = Open(std::make_shared<app::ContentPackPopupRequest>(Pack("alphaPack")));
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  // The sweep starts on the last visible variant.
  EXPECT_EQ(popup->ShownVariant(), Variant("alphaPack", 2));
  // Enough steps for the sweep to run out; the next line checks that it did, so a slower sweep
  // fails there and not in a confusing way further down.
  fx.Step(80);
  EXPECT_FALSE(popup->ScrollRoutineRunning());
  EXPECT_EQ(popup->ShownVariant(), Variant("alphaPack", 0));
  // The first variant has nothing before it, so its back arrow is hidden; on the last visible one
  // the forward arrow goes instead.
  EXPECT_FALSE(Active(popup->_previousVariantButton));
  EXPECT_TRUE(Active(popup->_nextVariantButton));

  popup->ShowNextVariant();
  EXPECT_EQ(popup->ShownVariant(), Variant("alphaPack", 2)) << "the hidden variant is skipped";
  EXPECT_TRUE(Active(popup->_previousVariantButton));
  EXPECT_FALSE(Active(popup->_nextVariantButton));
  // Asking for the next variant at the end keeps the current one: it neither wraps round nor runs
  // past the list.
  popup->ShowNextVariant();
  EXPECT_EQ(popup->ShownVariant(), Variant("alphaPack", 2));
  popup->ShowPreviousVariant();
  EXPECT_EQ(popup->ShownVariant(), Variant("alphaPack", 0));

  // Opened again in the view's lifetime: no sweep, the first variant at once.
  popup->ClosePopup(true);
  // Lets the close finish before the same popup is requested again.
  fx.Step();
  popup = Open(std::make_shared<app::ContentPackPopupRequest>(Pack("alphaPack")));
  EXPECT_EQ(popup->ShownVariant(), Variant("alphaPack", 0));
  EXPECT_FALSE(popup->ScrollRoutineRunning());
}

TEST_F(ContentPackPopupTest, ASaleStartingOrEndingWhileOpenSwitchesThePricesAtOnce) {
  ContentPackPopup* popup = Open(std::make_shared<app::ContentPackPopupRequest>(Pack("alphaPack")));
  ASSERT_NE(popup, nullptr);
  // Waits out the opening sweep, because variant c, where it starts, has no store product and
  // would show other buttons.
  fx.Step(80);
  ASSERT_EQ(popup->ShownVariant(), Variant("alphaPack", 0));
  EXPECT_TRUE(Active(popup->_fullPriceStoreButton));
  EXPECT_TRUE(Active(popup->_fullPriceCurrencyView));
  EXPECT_FALSE(Active(popup->_discountedStoreButton));
  EXPECT_FALSE(Active(popup->_discountedCurrencyView));
  EXPECT_FALSE(Active(popup->_discountText));

  // No step runs between the start of the sale and the checks, so the switch has to happen within
  // the event's own notification and not on a later frame.
  director.Start(Pack("alphaPack"));
  EXPECT_TRUE(Active(popup->_discountedStoreButton));
  EXPECT_TRUE(Active(popup->_discountedCurrencyView));
  EXPECT_FALSE(Active(popup->_fullPriceStoreButton));
  EXPECT_FALSE(Active(popup->_fullPriceCurrencyView));
  ASSERT_TRUE(Active(popup->_discountText));
  // 7.49 against 14.99 saves about 50.03%, shown as a whole 50.
  EXPECT_EQ(Shown(popup->_discountText), " 50%\nOFF");

  // Another pack's sale changes nothing here.
  director.EndAll();
  // A sale is running again, but for beta. The popup has to ask about its own pack, not just
  // whether some content-pack event exists.
  director.Start(Pack("betaPack"));
  EXPECT_TRUE(Active(popup->_fullPriceStoreButton));
  EXPECT_FALSE(Active(popup->_discountText));
}

// The variant's rewards stand side by side in their row, each as wide as its frame, and the
// currency price reads on its button.
TEST_F(ContentPackPopupTest, TheRewardFramesStandSideBySideAndTheCurrencyPriceReads) {
  ContentPackPopup* popup = Open(std::make_shared<app::ContentPackPopupRequest>(Pack("alphaPack")));
  ASSERT_NE(popup, nullptr);
  fx.Step(80);
  ASSERT_EQ(popup->ShownVariant(), Variant("alphaPack", 0));
  // Variant a gives 500 Cash and a bench, so at least two frames exist and the loop over
  // neighbours below has something to compare.
  ASSERT_GE(popup->ShownFrames().size(), 2u);
  std::vector<std::pair<float, float>> spans;
  for (const ContentPackRewardFrameView* frame : popup->ShownFrames()) {
    const auto corners = host::RectTransform::Ensure(frame->gameObject()).GetWorldCorners();
    // Without this, frames collapsed to zero width would pass the overlap check.
    EXPECT_GT(corners[2].x - corners[0].x, 0.0f);
    spans.emplace_back(corners[0].x, corners[2].x);
  }
  // Sorted by left edge, so each span need only be compared with the one before it. The small
  // tolerance in the loop allows for rounding where two frames touch.
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first + 0.001f) << i;
  ASSERT_TRUE(Active(popup->_fullPriceCurrencyView));
  EXPECT_EQ(Shown(popup->_fullPriceCurrencyView->_amountText), "450");
  director.Start(Pack("alphaPack"));
  ASSERT_TRUE(Active(popup->_discountedCurrencyView));
  // During the sale the price to pay is 300, and the field named _discountedAmountText carries the
  // old 450 beside it.
  EXPECT_EQ(Shown(popup->_discountedCurrencyView->_amountText), "300");
  EXPECT_EQ(Shown(popup->_discountedCurrencyView->_discountedAmountText), "450");
}

TEST_F(ContentPackPopupTest, AnUnpricedFullPriceProductShowsNoDiscount) {
  // A full price of 0 gives nothing to take a percentage of, so the discount text must stay hidden
  // instead of showing a meaningless number.
  store.products = {PackProduct("alpha_sale", "7.49"), PackProduct("alpha_full", "0")};
  ContentPackPopup* popup =
      Open(std::make_shared<app::ContentPackPopupRequest>(Pack("alphaPack"), true, Variant("alphaPack", 0)));
  ASSERT_NE(popup, nullptr);
  // No event runs in the director here: the sale prices come from the request itself, which also
  // names the variant.
  EXPECT_TRUE(Active(popup->_discountedStoreButton));
  EXPECT_FALSE(Active(popup->_discountText));
}

TEST_F(ContentPackPopupTest, APackWithOnlyHiddenVariantsOpensNothing) {
  ContentPackPopup* popup = Open(std::make_shared<app::ContentPackPopupRequest>(Pack("gammaPack")));
  fx.Step();
  // Either outcome is accepted, no popup created or one that is closed, as long as nothing is open
  // to the player. The logged error names the pack, so a faulty balance can be traced.
  EXPECT_TRUE(popup == nullptr || !popup->IsOpen());
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Error, "The content pack 'gammaPack' has no variant that is not hidden"));
}

TEST_F(ContentPackPopupTest, ACurrencyPurchaseSpendsOnceGrantsThroughTheGiftBoxAndMarksTheSaleBought) {
  testing::FakeContentPackEvent& sale = director.Start(Pack("alphaPack"));
  ContentPackPopup* popup = Open(std::make_shared<app::ContentPackPopupRequest>(Pack("alphaPack")));
  ASSERT_NE(popup, nullptr);
  fx.Step(80);
  // Two presses in a row with no step between them. The second has to be ignored because the first
  // purchase is still running.
  popup->OnPurchaseWithCurrencyClicked();
  popup->OnPurchaseWithCurrencyClicked();
  fx.Step();
  // 1000 less the sale price of 300. Spending twice would leave 400, and the full price would
  // leave 550.
  EXPECT_EQ(Gold(), 700) << "the discounted price, once";
  auto box = Top<app::GiftBoxRewardPopupRequest>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GiftBoxType, foundation::GiftBoxType::PurpleYellow);
  // Continuing from the gift box is what asks for the reward popup, so the order box, reward,
  // collect has to be followed here.
  box->OnContinueCallback();
  fx.Step();
  auto reward = Top<app::ReceiveRewardPopupRequest>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::ContentPack);
  EXPECT_EQ(reward->WarehouseSource, foundation::WarehouseSource::ContentPack);
  EXPECT_EQ(reward->Reward.Currencies().GetValue("Cash"), 500);
  // The Gold is already gone, but the sale counts as bought only once the reward has been
  // collected.
  EXPECT_EQ(sale.purchased, 0);
  reward->OnCollect(reward->Reward);
  // Gives the purchase time to finish after the collection: it marks the sale, closes the popup
  // and stops running.
  fx.Step(5);
  EXPECT_EQ(sale.purchased, 1);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(popup->PurchaseRunning());
  const auto calls = app::TelemetryRecorder::Default().Texts("ContentPackAnalytics");
  // One record for two presses, with the variant's key, the currency and the amount really spent.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls.front(), "ContentPackAnalytics.content_pack_purchased(alphaPack.a, Gold, 300)");
}

TEST_F(ContentPackPopupTest, AStorePurchaseCollectedMarksTheSaleBoughtOnce) {
  testing::FakeContentPackEvent& sale = director.Start(Pack("alphaPack"));
  ContentPackPopup* popup = Open(std::make_shared<app::ContentPackPopupRequest>(Pack("alphaPack")));
  ASSERT_NE(popup, nullptr);
  fx.Step(80);
  // The first product is alpha_sale, the one on sale for variant a. The repeated click must not
  // reach the store, so a single purchase is recorded.
  popup->OnStoreButtonClicked(store.products.front());
  popup->OnStoreButtonClicked(store.products.front());
  EXPECT_EQ(purchases.bought, (std::vector<std::string>{"alpha_sale"}));
  // Stands for the player collecting what the store delivered; the sale is marked and the popup
  // closes after that.
  purchases.CollectAll();
  fx.Step(5);
  EXPECT_EQ(sale.purchased, 1);
  EXPECT_FALSE(popup->IsOpen());
}

class PremiumShopPopupTest : public ContentPackPopupTest {
 protected:
  PremiumShopPopup* OpenShop() {
    fx.Manager().RequestSinglePopup(std::make_shared<app::PremiumShopPopupRequest>());
    fx.Step();
    auto it = fx.view.CreatedPopups().find(std::string(PremiumShopPopup::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<PremiumShopPopup*>(it->second.get());
  }
  // A missing key is reported as a failure and gives null, but the test goes on, so callers assert
  // the result before using it.
  static PremiumShopPopupContentPacksContentItemView* Item(const PremiumShopPopup& popup, const std::string& key) {
    for (auto* item : popup._contentPacksView->Items())
      if (item->Pack()->FullBaseKey() == key) return item;
    ADD_FAILURE() << "no item of " << key;
    return nullptr;
  }
  // Joins key and position, so one comparison covers which packs are listed, their order and the
  // row of each.
  static std::vector<std::string> Listed(const PremiumShopPopup& popup) {
    std::vector<std::string> listed;
    for (auto* item : popup._contentPacksView->Items())
      listed.push_back(item->Pack()->FullBaseKey() + "@" + std::to_string(item->Position()));
    return listed;
  }
};

TEST_F(PremiumShopPopupTest, TheExclusivePackJoinsWithItsSaleAndTheItemsSwitchPricesAndTheBanner) {
  PremiumShopPopup* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->IsOpen());
  EXPECT_TRUE(shop->HoldsFrameRate());
  EXPECT_EQ(fx.ScreenViews().back(), "ScreenView.UpdateScreenView((none), premium_shop)");
  // beta is exclusive and has no sale yet, and gamma is not available in the premium shop, so
  // alpha stands alone.
  EXPECT_EQ(Listed(*shop), (std::vector<std::string>{"alphaPack@1"}));
  auto* alpha = Item(*shop, "alphaPack");
  ASSERT_NE(alpha, nullptr);
  EXPECT_TRUE(Active(alpha->_fullPriceStoreButton));
  EXPECT_FALSE(Active(alpha->_discountBlock));
  // The content packs tab is the first one. Its banner follows the sales, while the buttons belong
  // to the item.
  auto* packsTab = shop->_tabController->_tabs.front().get();
  EXPECT_FALSE(Active(packsTab->_saleBanner));

  director.Start(Pack("alphaPack"));
  EXPECT_TRUE(Active(alpha->_discountedStoreButton));
  EXPECT_FALSE(Active(alpha->_fullPriceStoreButton));
  EXPECT_TRUE(Active(alpha->_discountBlock));
  EXPECT_EQ(Shown(alpha->_discountText), " 50%\nOFF");
  EXPECT_TRUE(Active(packsTab->_saleBanner));
  director.EndAll();
  EXPECT_TRUE(Active(alpha->_fullPriceStoreButton));
  EXPECT_FALSE(Active(packsTab->_saleBanner));

  // Shown again while the exclusive pack's sale runs: it is listed, the last in balance order
  // first, under the exclusive row.
  shop->ClosePopup(true);
  fx.Step();
  director.Start(Pack("betaPack"));
  shop = OpenShop();
  // The shop has been closed and opened again, so the list reflects beta's sale. Items are looked
  // up anew after this rather than reused from the first opening.
  EXPECT_EQ(Listed(*shop), (std::vector<std::string>{"betaPack@0", "alphaPack@1"}));
  auto* beta = Item(*shop, "betaPack");
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(&beta->gameObject().transform().parent()->gameObject(), shop->_contentPacksView->_exclusiveItemParent.get());
  // 10.00 instead of 40.00 is a quarter of the price, hence 75% off.
  EXPECT_EQ(Shown(beta->_discountText), " 75%\nOFF");

  // A tap on an item opens its pack.
  alpha = Item(*shop, "alphaPack");
  ASSERT_NE(alpha, nullptr);
  alpha->OnItemClicked();
  fx.Step();
  auto request = Top<app::ContentPackPopupRequest>();
  ASSERT_NE(request, nullptr);
  // Compares addresses: the request must carry the very record from the balance.
  EXPECT_EQ(request->ContentPackProperties, Pack("alphaPack"));
}

TEST_F(PremiumShopPopupTest, TheEntranceStylesTabShowsNoContent) {
  fx.Manager().RequestSinglePopup(std::make_shared<app::PremiumShopPopupRequest>(app::PremiumShopTab::ZooEntranceStyles));
  fx.Step();
  auto it = fx.view.CreatedPopups().find(std::string(PremiumShopPopup::Type.Key()));
  ASSERT_NE(it, fx.view.CreatedPopups().end());
  auto& shop = dynamic_cast<PremiumShopPopup&>(*it->second);
  // This tab has no content view of its own. The packs view must be hidden too, or the default
  // tab's content would show under the wrong tab.
  EXPECT_EQ(shop.ActiveContentView(), nullptr);
  EXPECT_FALSE(Active(shop._contentPacksView));
}

TEST_F(PremiumShopPopupTest, AnItemsCurrencyPurchasePressedTwiceSpendsOnce) {
  PremiumShopPopup* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  auto* alpha = Item(*shop, "alphaPack");
  ASSERT_NE(alpha, nullptr);
  alpha->OnPurchaseWithCurrencyClicked();
  alpha->OnPurchaseWithCurrencyClicked();
  fx.Step();
  // No sale is running, so the price is 450 and 1000 becomes 550; a second spend would leave 100.
  EXPECT_EQ(Gold(), 550) << "the full price, once";
  // The purchase stays open from the click until the reward is collected, which is what blocks the
  // second press. It ends within the collect call, with no step needed.
  EXPECT_TRUE(alpha->PurchaseRunning());
  auto box = Top<app::GiftBoxRewardPopupRequest>();
  ASSERT_NE(box, nullptr);
  box->OnContinueCallback();
  fx.Step();
  auto reward = Top<app::ReceiveRewardPopupRequest>();
  ASSERT_NE(reward, nullptr);
  reward->OnCollect(reward->Reward);
  EXPECT_FALSE(alpha->PurchaseRunning());
}

}  // namespace
}  // namespace fernwake::views

namespace fernwake::views {
namespace {

// A frame of a reward sold nowhere else, under each setting of the exclusive-banner flag; and a
// Special one, drawn with the legendary gradient but neither border.
class ContentPackRewardFrameTest : public testing::EconomyPopupTest {
 protected:
  static std::string FrameBalance(bool bannerFlag) {
    std::string text = fernwake::testing::MinimalBalanceText();
    if (bannerFlag) {
      // The flag is switched by replacing its line in place, so the key is not written twice. If
      // the balance text no longer held exactly this line, find would return npos and replace
      // would throw, so the test could not go on quietly with the flag off.
      const std::string off = "featureFlags.contentPackRewardExclusiveBannerEnabled = false";
      text.replace(text.find(off), off.size(), "featureFlags.contentPackRewardExclusiveBannerEnabled = true");
    }
    std::string relic = fernwake::testing::DecorationRecordText("relic");
    // The counts 19 and 23 are the lengths of the two texts searched for, "availability = Shop"
    // and "buildingRarity = Common"; change a count together with its text.
    relic.replace(relic.find("availability = Shop"), 19, "availability = Nowhere");
    relic.replace(relic.find("buildingRarity = Common"), 23, "buildingRarity = Special");
    return text + relic;
  }
  ContentPackRewardFrameView& NewFrame() {
    return host::Instantiate(ContentPackRewardFrameView::Template(), &host::GameObject::Create("Row"));
  }
};

TEST_F(ContentPackRewardFrameTest, AnExclusiveRewardShowsTheBannerOnlyWithTheFlagAndASpecialOneNoBorder) {
  struct Case {
    bool flag;
    bool icon;
    bool banner;
  };
  // The flag chooses between the two marks and never shows both: off gives the icon, on gives the
  // banner.
  for (const Case& c : {Case{false, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(c.flag ? "flag on" : "flag off");
    // Built anew for each case, because the flag is read from the text. It is declared before the
    // frame is set up and so outlasts the frame's use of the record in this round.
    const app::Properties properties(app::PropertiesFileParser::ParsePropertyFileFormat(FrameBalance(c.flag)), "test");
    const app::TARNBuildingProperties* relic = properties.BuildingPropertiesList().GetBuildingProperties("relic");
    ASSERT_NE(relic, nullptr);
    ContentPackRewardFrameView& frame = NewFrame();
    frame.Initialize(*relic, 3, properties.FeatureFlagProperties(), 0, nullptr, std::nullopt);
    EXPECT_EQ(frame.ExclusiveIconShown(), c.icon);
    EXPECT_EQ(frame.ExclusiveBannerShown(), c.banner);
    EXPECT_EQ(frame.ShownRarity(), foundation::VisualRarity::Special);
    // Special borrows the legendary gradient, yet the legendary border, the rare border and the
    // rare particles all stay off, so gradient and borders cannot be derived from one another.
    EXPECT_EQ(frame._innerFrameGradient->frameGradientType(), ui::FrameGradientType::PolaroidLegendary);
    EXPECT_FALSE(frame._legendaryBorder->activeSelf());
    EXPECT_FALSE(frame._rareBorder->activeSelf());
    EXPECT_FALSE(frame._rareParticles->activeSelf());
    EXPECT_TRUE(frame._amountText->gameObject().activeSelf());
    EXPECT_EQ(Shown(frame._amountText), "3x");
    // A currency of amount 1 is named in the singular and shows no amount of its own.
    frame.Deinitialize();
    // The same frame is used again, so anything left over from the relic, such as its exclusive
    // mark or its rarity, would show up in the checks that follow.
    frame.Initialize(app::Currency("Gold", 1), properties, properties.FeatureFlagProperties(), 1, nullptr);
    EXPECT_FALSE(frame.ExclusiveIconShown());
    EXPECT_FALSE(frame.ExclusiveBannerShown());
    EXPECT_EQ(frame.ShownRarity(), foundation::VisualRarity::Common);
  }
}

}  // namespace
}  // namespace fernwake::views
