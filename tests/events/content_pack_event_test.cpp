/*
 * Takes a content pack sale from its organizer through the director's running event to the popup,
 * and a pack purchase through its product consumer to the reward. Restart writes organizer and
 * director to text and loads them back, so the tests see only what a save really carries. Popups,
 * clock and balance belong to the fixture and outlive a restart, which lets a test leave a popup
 * open or swap the balance between two loads. The organizer is given a pointer to the director, so
 * it is released first and gets the new pointer before it is initialised again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/content_pack_popup_request.h"
#include "app/popups/hud_popup_requests.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/telemetry/telemetry.h"
#include "economy/state/game_state_fixture.h"
#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/kinds/content_pack_event.h"
#include "events/model/event_dependencies.h"
#include "events/test_event.h"
#include "persistence/storage/storage.h"
#include "shop/product_consumers.h"
#include "support/minimal_balance.h"

namespace fernwake::events {
namespace {

using foundation::DateTime;

// Both packs name alpha_full, so looking up that product has two candidates. Alpha pays 10 gold
// and beta only cash, so the gold in a reward tells which pack granted it: 10 for alpha, 0 for
// beta.
std::string EventPackBalance(bool withBeta = true) {
  std::string text = fernwake::testing::MinimalBalanceText() +
      "alphaPack.type = contentPack\n"
      "alphaPack.contentPackEventType = MammothMania\n"
      "alphaPack.availableInPremiumShop = true\n"
      "alphaPack.isExclusive = false\n"
      "alphaPack.regular.type = contentPackVariant\n"
      "alphaPack.regular.iap = alpha_sale\n"
      "alphaPack.regular.fullPriceIap = alpha_full\n"
      "alphaPack.regular.currencies = [Gold,10]\n";
  // Leaving beta out gives a balance that lacks a pack which a saved event still names.
  if (withBeta)
    text +=
        "betaPack.type = contentPack\n"
        "betaPack.contentPackEventType = MosasaurusPack\n"
        "betaPack.isExclusive = false\nbetaPack.availableInPremiumShop = false\n"
        "betaPack.regular.type = contentPackVariant\n"
        "betaPack.regular.iap = beta_sale\n"
        "betaPack.regular.fullPriceIap = alpha_full\n"
        "betaPack.regular.currencies = [Cash,99]\n";
  return text;
}

std::unique_ptr<app::Properties> PackProperties(bool withBeta = true) {
  return std::make_unique<app::Properties>(app::PropertiesFileParser::ParsePropertyFileFormat(EventPackBalance(withBeta)),
                                           "Resources");
}

// Going through text means that a loaded object shares nothing with the saved one and that each
// value has to survive the format.
std::string PackNodeText(const persistence::StorageDictionary& node) {
  return persistence::Storage::DictToString(*node.InternalDictionary());
}

class ContentPackEventTest : public economy::testing::GameStateTest {
 protected:
  ContentPackEventTest() {
    // The kind is registered before any organizer or director needs it. The registration is
    // global, so the destructor resets it for the next test.
    RegisterContentPackEventKind();
    gameState = Build();
    StartDirector({});
    organizerDependencies.RoutineRunner = &runner;
    organizerDependencies.PopupManager = &popups;
    organizerDependencies.GameState = gameState.get();
    organizerDependencies.GameStats = &stats;
    organizerDependencies.RequestableAssets = &assets;
    organizerDependencies.AllEventsProperties = &properties->AllEventsProperties();
  }
  ~ContentPackEventTest() override {
    // The organizer goes before the director it points at, and the factory is reset last, when
    // neither is left.
    DropOrganizer();
    if (director) director->Release();
    director.reset();
    EventFactory::ResetForTests();
  }

  ContentPackEventOrganizer& New(const std::string& packKey, double secondsLeft = 3600) {
    // The window opened one second ago and closes secondsLeft from now, so the sale can start at
    // once; the default of an hour keeps it from running out unless the test moves the clock that
    // far.
    organizer = std::make_unique<ContentPackEventOrganizer>(
        ContentPackEventOrganizerSpecs(PropertiesEventSpecs("R-1", "", packKey), 0, 1, std::nullopt,
                                       clock.UtcNow().AddSeconds(-1), clock.UtcNow().AddSeconds(secondsLeft),
                                       std::nullopt, std::nullopt),
        organizerDependencies);
    organizer->Initialize();
    // The start date has passed: the event starts on the next steps.
    fx.Step(2);
    return *organizer;
  }
  // Saves both, lets them go as the game does, and loads them again, the organizer first.
  // `touchEvent` edits the saved event's node first, as a save from elsewhere could hold it.
  void Restart(const std::function<void(persistence::SaveValue::MapPtr&)>& touchEvent = nullptr) {
    // Both are serialised before either is released, so nothing that Release does can reach the
    // saved text.
    std::string organizerText = PackNodeText(organizer->Serialize());
    persistence::StorageDictionary directorNode = director->Serialize();
    if (touchEvent) {
      // Takes the first entry of the saved event list without a check, so touchEvent may be passed
      // only while an event is running.
      auto& events = directorNode.InternalDictionary()->find(LiveEventDirector::EventsKey)->second;
      touchEvent(*events.AsList()->items.begin()->If<persistence::SaveValue::MapPtr>());
    }
    const std::string directorText = PackNodeText(directorNode);
    DropOrganizer();
    director->Release();
    director.reset();
    // The director gets its dependencies here but is not initialised until the end of this method,
    // after the organizer has been restored and initialised.
    StartDirector(persistence::StorageDictionary(persistence::Storage::StringToDict(directorText)), false);
    organizer = RestoreEventOrganizer<ContentPackEventOrganizer>(
        persistence::StorageDictionary(persistence::Storage::StringToDict(organizerText)));
    // A failure here leaves only Restart; the calling test goes on.
    ASSERT_NE(organizer, nullptr);
    // These dependencies already name the new director, because StartDirector has just stored it
    // in them.
    organizer->ResolveDependencies(organizerDependencies);
    organizer->Initialize();
    director->Initialize();
  }
  void DropOrganizer() {
    // Tests that never call New have no organizer, so teardown may find null here.
    if (organizer) organizer->Release();
    organizer.reset();
  }
  // Null means that no pack event is running, whether it was cancelled, has ended or never
  // started. The pointer belongs to the current director, so fetch it again after each Restart.
  LiveContentPackEvent* Running() const {
    auto found = director->GetEvents<LiveContentPackEvent>();
    return found.empty() ? nullptr : found.front();
  }
  // Filters by type so that other open popups, such as the premium shop, do not count. The
  // pointers are borrowed from the popup manager and hold only while it keeps the requests.
  std::vector<const app::ContentPackPopupRequest*> PackPopups() const {
    std::vector<const app::ContentPackPopupRequest*> found;
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto* typed = dynamic_cast<const app::ContentPackPopupRequest*>(request.get())) found.push_back(typed);
    return found;
  }

  // Declared before the director and the organizer, so it is destroyed after them.
  std::unique_ptr<app::Properties> properties = PackProperties();
  testing::FakeRequestableAssets assets;
  std::unique_ptr<economy::GameState> gameState;
  EventDirector::EventDependencies eventDependencies;
  EventOrganizerDependencies organizerDependencies;
  std::unique_ptr<LiveEventDirector> director;
  std::unique_ptr<ContentPackEventOrganizer> organizer;

 private:
  void StartDirector(persistence::StorageDictionary node, bool initialize = true) {
    director = std::make_unique<LiveEventDirector>(std::move(node));
    eventDependencies.RoutineRunner = &runner;
    eventDependencies.RequestableAssets = &assets;
    eventDependencies.PopupManager = &popups;
    eventDependencies.Properties = properties.get();
    director->ResolveDependencies(eventDependencies);
    if (initialize) director->Initialize();
    // Without this a restored organizer would be handed the pointer to the director that Restart
    // has just destroyed.
    organizerDependencies.EventDirector = director.get();
  }
};

TEST_F(ContentPackEventTest, ThePopupOpensAtStartAndAtEveryLoadUntilBoughtButNeverTwiceAtOnce) {
  New("alphaPack");
  ASSERT_NE(Running(), nullptr);
  const app::ContentPackProperties* alpha = properties->ContentPacksProperties().GetProperties("alphaPack");
  // Compares addresses: the event refers to the entry in the balance itself and not to a copy.
  EXPECT_EQ(Running()->EventProperties(), alpha);
  ASSERT_EQ(PackPopups().size(), 1u);
  EXPECT_EQ(PackPopups()[0]->ContentPackProperties, alpha);
  EXPECT_FALSE(PackPopups()[0]->ForceASale);
  EXPECT_EQ(PackPopups()[0]->SpecificVariantProperties, nullptr);

  // Loaded again while that popup is still open: no second one.
  Restart();
  EXPECT_EQ(PackPopups().size(), 1u);

  popups.CloseAllPopups(true);
  Restart();
  EXPECT_EQ(PackPopups().size(), 1u);

  // Bought: the next load asks nothing, and the sale runs on.
  Running()->SetPurchased();
  // A popup still open would also keep the count at one, so it is closed first; an empty list
  // after the load then shows that none was requested.
  popups.CloseAllPopups(true);
  Restart();
  EXPECT_TRUE(PackPopups().empty());
  ASSERT_NE(Running(), nullptr);
  EXPECT_TRUE(Running()->IsPurchased());
  EXPECT_EQ(Running()->State(), EventState::Active);
}

TEST_F(ContentPackEventTest, ARestoredEventWhosePackLeftTheBalanceIsCancelledWithoutAPopup) {
  New("betaPack");
  popups.CloseAllPopups(true);
  // The balance of the next version no longer has the pack.
  properties = PackProperties(false);
  Restart();
  EXPECT_EQ(Running(), nullptr);
  EXPECT_TRUE(PackPopups().empty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "the content pack 'betaPack' is not in the balance"));
}

TEST_F(ContentPackEventTest, ASavedPurchaseOfTheWrongKindReadsAsNotBoughtAndUnknownKeysStay) {
  New("alphaPack");
  popups.CloseAllPopups(true);
  Restart([](persistence::SaveValue::MapPtr& node) {
    // Puts a string where the event expects a bool. The load logs an error and falls back to not
    // bought, which is why the popup is requested again.
    node->insert_or_assign(std::string(LiveContentPackEvent::IsPurchasedKey), persistence::SaveValue(std::string("yes")));
    node->insert_or_assign(std::string("FutureKey"), persistence::SaveValue(static_cast<int32_t>(7)));
  });
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "\"IsPurchased\" reads as false"));
  ASSERT_NE(Running(), nullptr);
  EXPECT_FALSE(Running()->IsPurchased());
  EXPECT_EQ(PackPopups().size(), 1u);
  persistence::StorageDictionary saved = Running()->Serialize();
  EXPECT_TRUE(saved.Contains("FutureKey"));
  // The fallback passed here is true, so a missing key would fail the check; the false must have
  // been written by Serialize.
  EXPECT_FALSE(saved.Get<bool>(LiveContentPackEvent::IsPurchasedKey, true));
}

TEST_F(ContentPackEventTest, AnExpiredSaleEndsOnlyOnceThePremiumShopAndThePackPopupAreClosed) {
  // The start of the sale opens the pack popup, and the shop opened below is the second popup that
  // holds the event back.
  New("alphaPack", 60);
  auto shop = std::make_shared<app::PremiumShopPopupRequest>();
  popups.RequestSinglePopup(shop);
  // One second past the 60 second sale: the event turns Expired but stays with the director while
  // either popup is open.
  clock.Advance(61);
  fx.Step(1);
  ASSERT_NE(Running(), nullptr);
  EXPECT_EQ(Running()->State(), EventState::Expired);
  popups.ClosePopup(shop, true);
  EXPECT_NE(Running(), nullptr) << "the pack popup is still open";
  // No step follows, so the event ends from within the closing of the last popup and not on a
  // later tick.
  popups.CloseAllPopups(true);
  EXPECT_EQ(Running(), nullptr);
}

struct ConsumerCase {
  const char* name;
  std::string gameProductName;
  bool accepted;
  int64_t gold;  // the reward's gold when accepted; beta's variant pays cash instead
};

TEST_F(ContentPackEventTest, TheConsumerGrantsTheFirstVariantSellingTheProductThroughTheGiftBox) {
  const ConsumerCase cases[] = {
      {"discounted product", "alpha_sale", true, 10},
      // Both packs name it; the first pack in balance order wins.
      {"full-price product", "alpha_full", true, 10},
      {"another pack's product", "beta_sale", true, 0},
      {"no variant sells it", "gamma_sale", false, 0},
  };
  app::TelemetryRecorder telemetry;
  // The recorder is a local installed for global use, so it is taken out again at the end of the
  // test.
  app::ContentPackAnalytics::Install(&telemetry);
  for (const ConsumerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Popups left by the previous case would spoil the counts below, which expect exactly one gift
    // box or, for a refused product, nothing.
    popups.CloseAllPopups(true);
    auto record = std::make_shared<app::FERNStoreProduct>();
    record->GameProductName = c.gameProductName;
    record->Title = "Pack " + c.gameProductName;
    record->Category = app::StoreProductCategory::ContentPack;
    shop::StoreConsumableProduct product(record);
    ContentPackProductConsumer consumer(*properties, popups);
    // The consumer claims even the product that no variant sells; that one is turned down only in
    // ConsumeProduct, which returns false and logs the product's title.
    ASSERT_TRUE(consumer.ShouldConsumeProduct(product));
    // Counts only callbacks that carry true, so zero means that no success has been reported yet.
    int consumedTrue = 0;
    const bool accepted = consumer.ConsumeProduct(product, [&](bool ok) { consumedTrue += ok ? 1 : 0; });
    EXPECT_EQ(accepted, c.accepted);
    if (!c.accepted) {
      EXPECT_TRUE(popups.OpenedPopupRequests().empty());
      EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Can't consume product 'Pack gamma_sale' because it could not be "
                                                       "converted to valid ContentPackVariantProperties."));
      continue;
    }
    ASSERT_EQ(popups.OpenedPopupRequests().size(), 1u);
    auto box = std::dynamic_pointer_cast<app::GiftBoxRewardPopupRequest>(popups.OpenedPopupRequests().back());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GiftBoxType, foundation::GiftBoxType::PurpleYellow);
    // Stands in for the player continuing from the gift box. The call requests the reward popup,
    // so back() yields a different request afterwards.
    box->OnContinueCallback();
    auto reward = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(popups.OpenedPopupRequests().back());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::IAP);
    EXPECT_EQ(reward->WarehouseSource, foundation::WarehouseSource::IAP);
    EXPECT_TRUE(reward->DistributeRewards);
    EXPECT_EQ(reward->RewardHeaderTitleType, foundation::RewardHeaderTitleType::Congratulations);
    // The sale price and the full price of alpha both lead to the same variant and 10 gold;
    // beta_sale gives 0 because its variant holds only cash.
    EXPECT_EQ(reward->Reward.Currencies().GetValue(foundation::CurrencyType::Gold), c.gold);
    EXPECT_EQ(consumedTrue, 0) << "granted only once collected";
    // Collecting completes the purchase: the gift box request is gone, the callback has reported
    // true once, and the purchase has been sent to telemetry.
    reward->OnCollect(reward->Reward);
    EXPECT_FALSE(popups.IsPopupRequested(std::static_pointer_cast<app::PopupRequest>(box)));
    EXPECT_EQ(consumedTrue, 1);
    ASSERT_FALSE(telemetry.Calls().empty());
    // The event carries the product that was bought and not the pack, so the full-price case
    // records alpha_full although the variant is the one that also sells alpha_sale.
    EXPECT_EQ(telemetry.Calls().back(),
              (app::TelemetryCall{"ContentPackAnalytics", "content_pack_purchased", {c.gameProductName}}));
  }
  app::ContentPackAnalytics::Install(nullptr);
}

}  // namespace
}  // namespace fernwake::events
