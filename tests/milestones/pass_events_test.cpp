/*
 * Follows the two pass kinds along the whole chain: properties text to record, record to
 * organizer, organizer to running event, event to popup and gold pass. Tests that need a running
 * event create it through the roster, step until its organizer is active, and then look it up in
 * the director. The popup manager is shared within a test, so it is emptied between requests that
 * could be taken for each other. The last test reads the shipped data files and traces the pass of
 * each feed to the store and billing lists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/director/event_product_consumer.h"
#include "events/director/event_roster.h"
#include "events/feed/live_ops_event_parser.h"
#include "events/test_event.h"
#include "milestones/kinds/pass_events.h"
#include "milestones/pass_events_fixture.h"
#include "app/popups/reward_popup_requests.h"
#include "foundation/text/json_vrn.h"
#include "persistence/storage/storage.h"

namespace fernwake::milestones {
namespace {

using events::EventOrganizerState;
using testing::BoughtProduct;
using testing::KindLines;
using testing::PassEventsTest;
using tutorials::MilestonesEventInfoActionType;
using tutorials::MilestonesEventInfoItemType;

TEST_F(PassEventsTest, EachKindCarriesItsOwnConstants) {
  auto zov = ZovUzidEventProperties::ParseProperties(KindLines("zovUzidEvent", "zov_pass"), balance->BuildingPropertiesList());
  auto zuder =
      ZuderAdazuvEventProperties::ParseProperties(KindLines("zuderAdazuvEvent", "zuder_pass"), balance->BuildingPropertiesList());
  ASSERT_NE(zov, nullptr);
  ASSERT_NE(zuder, nullptr);
  struct Row {
    const MilestonesEventProperties* properties;
    foundation::WalletType wallet;
    std::string point, premium;
    foundation::CurrenciesEarnedReason earned;
    foundation::WarehouseSource source;
    foundation::CurrenciesSpentReason spent;
    MilestonesEventType defaultType;
  };
  const Row rows[] = {
      {zov.get(), foundation::WalletType::ZovUzidEvent, "ZovUzidEventPoint", "ZovUzidEventPremiumBoost",
       foundation::CurrenciesEarnedReason::ZovUzidEvent, foundation::WarehouseSource::ZovUzidEvent,
       foundation::CurrenciesSpentReason::ZovUzidEvent, MilestonesEventType::ZovUzidDefault},
      {zuder.get(), foundation::WalletType::ZuderAdazuvEvent, "ZuderAdazuvEventPoint", "ZuderAdazuvEventPremiumUnlock",
       foundation::CurrenciesEarnedReason::ZuderAdazuvEvent, foundation::WarehouseSource::ZuderAdazuvEvent,
       foundation::CurrenciesSpentReason::ZuderAdazuvEvent, MilestonesEventType::ZuderAdazuvBoneBash},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.point);
    EXPECT_EQ(row.properties->WalletType(), row.wallet);
    EXPECT_EQ(row.properties->MilestoneCurrency(), row.point);
    EXPECT_EQ(row.properties->PremiumUnlockCurrency(), row.premium);
    EXPECT_EQ(row.properties->CurrenciesRewardEarnedReason(), row.earned);
    EXPECT_EQ(row.properties->WarehouseSource(), row.source);
    EXPECT_EQ(row.properties->MilestoneBoughtSpentReason(), row.spent);
    // No "milestonesEventType" line: the kind's own default.
    EXPECT_EQ(row.properties->MilestonesEventType(), row.defaultType);
    EXPECT_EQ(row.properties->Milestones().size(), 2u);
  }

  // Built directly and not by the roster, so nobody else releases these two; the test does it at
  // its end.
  ZovUzidEventOrganizer zovOrganizer(ZovUzid("R-1", In(-1), In(3600)), organizerDependencies);
  ZuderAdazuvEventOrganizer zuderOrganizer(ZuderAdazuv("R-2", In(-1), In(3600)), organizerDependencies);
  EXPECT_EQ(zovOrganizer.EarnedReason(), foundation::CurrenciesEarnedReason::ZovUzidEvent);
  EXPECT_EQ(zuderOrganizer.EarnedReason(), foundation::CurrenciesEarnedReason::ZuderAdazuvEvent);
  EXPECT_EQ(zovOrganizer.GetAnnouncementButtonType(), events::AnnouncementButtonType::PlayNow);
  // The items are compared in order. The kinds differ in where the first two lead: here to the
  // page on collecting currency, for the Zuder Adazuv to the tasks.
  EXPECT_EQ(zovOrganizer.InfoItems(),
            (tutorials::MilestonesEventInfoItems{
                {MilestonesEventInfoItemType::ManageYourPark, MilestonesEventInfoActionType::ShowCollectEventCurrency},
                {MilestonesEventInfoItemType::CollectEventCurrency, MilestonesEventInfoActionType::ShowCollectEventCurrency},
                {MilestonesEventInfoItemType::EarnRewards, MilestonesEventInfoActionType::ShowRewards}}));
  EXPECT_EQ(zuderOrganizer.InfoItems(),
            (tutorials::MilestonesEventInfoItems{
                {MilestonesEventInfoItemType::CompleteTasks, MilestonesEventInfoActionType::ShowTasks},
                {MilestonesEventInfoItemType::CollectEventCurrency, MilestonesEventInfoActionType::ShowTasks},
                {MilestonesEventInfoItemType::EarnRewards, MilestonesEventInfoActionType::ShowRewards}}));
  zovOrganizer.Release();
  zuderOrganizer.Release();
}

TEST_F(PassEventsTest, AMissingRequiredKeyIsTheKindsParseError) {
  // Leaves out the price line alone. The rest of the text is the one that parses elsewhere, so the
  // error can come from nothing else.
  auto lines = KindLines("zovUzidEvent", "zov_pass", false);
  std::string error;
  EXPECT_EQ(ZovUzidEventProperties::ParseProperties(lines, balance->BuildingPropertiesList(), error), nullptr);
  EXPECT_NE(error.find("milestoneCurrencyToGoldPrice"), std::string::npos) << error;
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Failed to parse ZovUzidEventProperties properties:\n" + error));

  // A text of the other kind's root group is no record of this kind.
  EXPECT_EQ(ZuderAdazuvEventProperties::ParseProperties(KindLines("zovUzidEvent", "zov_pass"),
                                                        balance->BuildingPropertiesList()),
            nullptr);
  // Matched only up to the heading, because the overload used here hands back no error text to
  // compare with.
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Failed to parse ZuderAdazuvEventProperties properties:\n"));
}

TEST_F(PassEventsTest, TheFeedRefusesARecordWhosePropertiesDoNotParse) {
  // One good record, one without its price, and one whose flag is no boolean. The first shows that
  // the other two are refused for their text and not for their windows, which are the same.
  auto good = ZovUzid("R-1", In(-1), In(3600));
  auto bad = ZovUzid("R-2", In(-1), In(3600), KindLines("zovUzidEvent", "zov_pass", false));
  ZuderAdazuvEventOrganizerSpecs badZuder(
      events::ZuderAdazuvEventSpecs("R-3", "", {"zuderAdazuvEvent.canSkipMilestones = maybe"}), 0, In(-1), In(3600),
      std::nullopt);
  // Relies on the checks that the fixture registered for each kind. A refusal is logged with the
  // event's id in front, so the bad record can be found among the others of a feed.
  EXPECT_TRUE(events::LiveOpsEventValidator::Validate(&good, *balance));
  EXPECT_FALSE(events::LiveOpsEventValidator::Validate(&bad, *balance));
  EXPECT_FALSE(events::LiveOpsEventValidator::Validate(&badZuder, *balance));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[R-2] The event's properties could not be parsed"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[R-3] The event's properties could not be parsed"));
}

TEST_F(PassEventsTest, OnlyOneEventOfAKindRunsAtATime) {
  // Two Zov Uzid windows overlap; the Zuder Adazuv may run beside the first.
  Create(ZovUzidEventOrganizer::Type, ZovUzid("R-1", In(-1), In(100)));
  // Its window is open from the start as well; it has to wait only because R-1 is of the same
  // kind.
  Create(ZovUzidEventOrganizer::Type, ZovUzid("R-2", In(-1), In(3600)));
  Create(ZuderAdazuvEventOrganizer::Type, ZuderAdazuv("R-3", In(-1), In(3600)));
  fx.Step(3);
  EXPECT_EQ(roster->FindOrganizerById("R-1")->State(), EventOrganizerState::Active);
  EXPECT_NE(roster->FindOrganizerById("R-2")->State(), EventOrganizerState::Active);
  EXPECT_EQ(roster->FindOrganizerById("R-3")->State(), EventOrganizerState::Active);
  EXPECT_NE(RunningEvent<ZovUzidEvent>("R-1"), nullptr);
  EXPECT_EQ(RunningEvent<ZovUzidEvent>("R-2"), nullptr);
  EXPECT_NE(RunningEvent<ZuderAdazuvEvent>("R-3"), nullptr);

  // The first expires at its timer and ends once its last-chance offer is closed; its organizer
  // leaving Active lets the second start its event from inside the first one's end, and the ended
  // event stays whole until that end is over.
  clock.Advance(101);
  // 101 seconds lie past the end of R-1 at 100 and well before the 3600 of the other two, so just
  // one timer has run out.
  fx.Step(2);
  // The event still exists while Expired: it has earned no points, m1 holds free Gold at 10, and
  // the offer for it has to be answered first.
  ASSERT_NE(RunningEvent<ZovUzidEvent>("R-1"), nullptr);
  EXPECT_EQ(RunningEvent<ZovUzidEvent>("R-1")->State(), events::EventState::Expired);
  EXPECT_TRUE(popups.IsPopupRequested<MilestonesEventEndPopupRequest>());
  popups.CloseAllPopups(true);
  fx.Step(2);
  EXPECT_EQ(RunningEvent<ZovUzidEvent>("R-1"), nullptr);
  EXPECT_NE(RunningEvent<ZovUzidEvent>("R-2"), nullptr);
  EXPECT_EQ(roster->FindOrganizerById("R-2")->State(), EventOrganizerState::Active);
  EXPECT_NE(RunningEvent<ZuderAdazuvEvent>("R-3"), nullptr);
  // Saves right after one event has ended and another has started. The two events counted are R-2
  // and R-3; R-1 is no longer held.
  director->Serialize();
  EXPECT_EQ(director->Count(), 2u);
}

TEST_F(PassEventsTest, TheSelectedTabIsTheKindsOwnAfterEveryLoad) {
  Create(ZovUzidEventOrganizer::Type, ZovUzid("R-1", In(-1), In(3600)));
  Create(ZuderAdazuvEventOrganizer::Type, ZuderAdazuv("R-2", In(-1), In(3600)));
  fx.Step(3);
  auto* zov = RunningEvent<ZovUzidEvent>("R-1");
  auto* zuder = RunningEvent<ZuderAdazuvEvent>("R-2");
  ASSERT_NE(zov, nullptr);
  ASSERT_NE(zuder, nullptr);
  EXPECT_EQ(zov->SelectedTab(), MilestonesEventTab::Rewards);
  EXPECT_EQ(zuder->SelectedTab(), MilestonesEventTab::Tasks);
  EXPECT_EQ(zov->MilestonesEventCurrency().Name(), "ZovUzidEventPoint");
  EXPECT_EQ(zuder->MilestonesEventCurrency().Name(), "ZuderAdazuvEventPoint");
  // Each is set to the other kind's default, so a tab carried over by the save could not pass for
  // the kind's own. The checks below show that the choice does not outlive a load.
  zov->SetSelectedTab(MilestonesEventTab::Tasks);
  zuder->SetSelectedTab(MilestonesEventTab::Rewards);

  // Through the factory, as the director restores its events.
  for (events::EventBase* event : std::vector<events::EventBase*>{zov, zuder}) {
    // The running event stays in the director. The restored one is a second object that nobody
    // else manages, so it gets its dependencies, its start and its Release() right here.
    const std::string text = persistence::Storage::DictToString(*event->Serialize().InternalDictionary());
    auto restored =
        events::EventFactory::ConstructEvent(persistence::StorageDictionary(persistence::Storage::StringToDict(text)));
    ASSERT_NE(restored, nullptr);
    restored->ResolveDependencies(eventDependencies);
    restored->Initialize();
    // The factory hands back the base type, so the cast also shows that the saved kind was
    // recognised and came back as a milestones event.
    auto* milestones = dynamic_cast<IMilestonesEvent*>(restored.get());
    ASSERT_NE(milestones, nullptr);
    EXPECT_EQ(milestones->SelectedTab(), event == zov ? MilestonesEventTab::Rewards : MilestonesEventTab::Tasks);
    EXPECT_EQ(milestones->Milestones().size(), 2u);
    restored->Release();
  }
}

TEST_F(PassEventsTest, TheOrganizerAsksForTheMilestonesPopups) {
  auto* organizer = Create(ZuderAdazuvEventOrganizer::Type, ZuderAdazuv("R-1", In(-1), In(3600)));
  fx.Step(3);
  ASSERT_EQ(organizer->State(), EventOrganizerState::Active);
  using events::EventBase;
  const EventBase* event = RunningEvent<ZuderAdazuvEvent>("R-1");
  ASSERT_NE(event, nullptr);

  MilestonesEventPopupRequestData onTasks;
  onTasks.Tab = MilestonesEventTab::Tasks;
  organizer->RequestEventPopup(&onTasks);
  // Checks three things at once: the request names the running event, carries the tab asked for,
  // and can still reach the event through its milestones interface.
  EXPECT_TRUE(popups.IsPopupRequested<tutorials::MilestonesEventPopupRequest>(
      [&](const tutorials::MilestonesEventPopupRequest& r) {
        return r.EventBase == event && r.TargetTab == MilestonesEventTab::Tasks && r.MilestonesEvent() != nullptr;
      }));
  popups.CloseAllPopups(true);

  // Plain data, and the calendar's play button: no tab, so the popup takes the event's own.
  events::EventPopupRequestData plain;
  organizer->RequestEventPopup(&plain);
  organizer->HandleEventCalendarPlayAction();
  EXPECT_TRUE(popups.IsPopupRequested<tutorials::MilestonesEventPopupRequest>(
      [](const tutorials::MilestonesEventPopupRequest& r) { return !r.TargetTab; }));
  popups.CloseAllPopups(true);

  MilestonesEventInfoPopupRequestData page;
  page.ContentType = tutorials::MilestonesEventInfoPopupContentType::CollectEventCurrencyInfo;
  organizer->RequestEventInfoPopup(&page);
  // The flags of `page` were left at their defaults, which means: wait in the queue, and not at
  // its front. The items are the organizer's own, recognised by CompleteTasks, which the other
  // kind does not list.
  EXPECT_TRUE(popups.IsPopupRequested<tutorials::MilestonesEventInfoPopupRequest>(
      [&](const tutorials::MilestonesEventInfoPopupRequest& r) {
        return r.ContentType == tutorials::MilestonesEventInfoPopupContentType::CollectEventCurrencyInfo &&
               r.InfoItems.size() == 3 && r.InfoItems.front().first == MilestonesEventInfoItemType::CompleteTasks &&
               r.Enqueue() && !r.FirstInQueue();
      }));
  popups.CloseAllPopups(true);
  // Null data is allowed: the popup is requested without a fixed page and is queued in the same
  // way.
  organizer->RequestEventInfoPopup(nullptr);
  EXPECT_TRUE(popups.IsPopupRequested<tutorials::MilestonesEventInfoPopupRequest>(
      [](const tutorials::MilestonesEventInfoPopupRequest& r) { return !r.ContentType && r.Enqueue(); }));
  popups.CloseAllPopups(true);

  // As the event popup's info button asks: at once, over the event popup, not after it.
  organizer->RequestEventPopup(nullptr);
  // Asserted because the sequence of the top request is read next, and it has to be the event
  // popup's for the info popup to open over it.
  ASSERT_NE(dynamic_cast<const tutorials::MilestonesEventPopupRequest*>(popups.TopPopupRequest().get()), nullptr);
  MilestonesEventInfoPopupRequestData now;
  now.PopupSequence = popups.TopPopupRequest()->ParentPopupSequence();
  now.Enqueue = false;
  now.FirstInQueue = true;
  organizer->RequestEventInfoPopup(&now);
  // Nothing was closed in between, so the info popup has gone over the event popup. Had it been
  // queued, it would be waiting and the event popup would still be on top.
  EXPECT_NE(dynamic_cast<const tutorials::MilestonesEventInfoPopupRequest*>(popups.TopPopupRequest().get()), nullptr);
}

TEST_F(PassEventsTest, OnePurchaseGrantsOnePassWhenTwoEventsAcceptIt) {
  // Both running events sell their pass under the same store product.
  Create(ZovUzidEventOrganizer::Type, ZovUzid("R-1", In(-1), In(3600)));
  Create(ZuderAdazuvEventOrganizer::Type, ZuderAdazuv("R-2", In(-1), In(3600), "zov_pass"));
  fx.Step(3);
  auto* zov = RunningEvent<ZovUzidEvent>("R-1");
  auto* zuder = RunningEvent<ZuderAdazuvEvent>("R-2");
  ASSERT_NE(zov, nullptr);
  ASSERT_NE(zuder, nullptr);

  events::EventProductConsumer consumer(*roster);
  const BoughtProduct pass(app::StoreProductCategory::GoldPass, "zov_pass");
  EXPECT_TRUE(consumer.ShouldConsumeProduct(pass));
  // Same product name, other category: a matching name alone is not enough.
  EXPECT_FALSE(consumer.ShouldConsumeProduct(BoughtProduct(app::StoreProductCategory::ContentPack, "zov_pass")));

  int callbacks = 0;
  // Counts 1 for a positive answer and 100 for a refusal, so a total of 1 proves one single
  // positive answer: two would give 2, one of each 101.
  ASSERT_TRUE(consumer.ConsumeProduct(pass, [&](bool consumed) { callbacks += consumed ? 1 : 100; }));
  std::vector<std::shared_ptr<const app::GiftBoxRewardPopupRequest>> boxes;
  for (const auto& request : popups.OpenedPopupRequests())
    if (auto box = std::dynamic_pointer_cast<const app::GiftBoxRewardPopupRequest>(request)) boxes.push_back(box);
  // A second box would mean that both events had taken the same purchase.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes.front()->CustomRewardType, app::GiftBoxCustomRewardType::GoldPass);
  boxes.front()->OnContinueCallback();
  EXPECT_EQ(callbacks, 1);
  // The first in roster order has it; the other event still sells its own.
  EXPECT_TRUE(zov->IsGoldPassPurchased());
  EXPECT_FALSE(zuder->IsGoldPassPurchased());
}

TEST_F(PassEventsTest, APassNoRunningEventTakesIsRefusedAndLogged) {
  events::EventProductConsumer consumer(*roster);
  const BoughtProduct pass(app::StoreProductCategory::GoldPass, "zov_pass");
  int callbacks = 0;
  // No event at all, then a running event selling another product, then one whose pass is bought.
  EXPECT_FALSE(consumer.ConsumeProduct(pass, [&](bool) { ++callbacks; }));
  Create(ZovUzidEventOrganizer::Type, ZovUzid("R-1", In(-1), In(3600), KindLines("zovUzidEvent", "other_pass")));
  fx.Step(3);
  ASSERT_NE(RunningEvent<ZovUzidEvent>("R-1"), nullptr);
  // The event is running but sells other_pass, so the product name rules it out.
  EXPECT_FALSE(consumer.ConsumeProduct(pass, [&](bool) { ++callbacks; }));
  // Marks the pass as owned without going through a purchase, which leaves the event running but
  // with nothing more to sell.
  RunningEvent<ZovUzidEvent>("R-1")->SetGoldPassPurchased();
  EXPECT_FALSE(consumer.ConsumeProduct(BoughtProduct(app::StoreProductCategory::GoldPass, "other_pass"),
                                       [&](bool) { ++callbacks; }));
  // A refusal is told by the return value alone. The callback is not run, not even with false, so
  // a caller that waits for it would wait in vain.
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "Can't consume product 'Gold Pass (zov_pass)' because there are no active events able to "
                            "consume this product."));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "Can't consume product 'Gold Pass (other_pass)' because there are no active events able to "
                            "consume this product."));
  EXPECT_FALSE(popups.IsPopupRequested<app::GiftBoxRewardPopupRequest>());
}

// A file of the checkout, as text; empty when missing.
std::string SourceFileText(const std::string& relative) {
  // Resolved against the source directory given at build time, so the working directory of the
  // test run does not matter.
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(PassEventsTest, TheShippedFeedsStartTheirKindAndSellAShippedPass) {
  const std::string pricePoints = SourceFileText("data/defaultpricepoints-android");
  const std::string billing = SourceFileText("data/billing/products.txt");
  ASSERT_FALSE(pricePoints.empty());
  struct Row {
    const char* file;
    foundation::EventType type;
  };
  for (const Row& row : {Row{"data/events/zov-uzid.json", foundation::EventType::ZovUzid},
                         Row{"data/events/zuder-adazuv.json", foundation::EventType::ZuderAdazuv}}) {
    SCOPED_TRACE(row.file);
    // Owns the parsed tree. `root`, `records` and the record handed to the parser all point into
    // it, so it has to stay in scope while they are used.
    const foundation::JsonValue feed = foundation::vrn::Json::Deserialize(SourceFileText(row.file));
    const auto* root = feed.Get<foundation::JsonObject>();
    ASSERT_NE(root, nullptr);
    const auto* records = root->at("events").Get<foundation::JsonArray>();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 1u);
    foundation::EventType type = foundation::EventType::None;
    std::unique_ptr<events::IEventOrganizerSpecs> specs;
    ASSERT_TRUE(events::LiveOpsEventParser::TryParse(*records->front().Get<foundation::JsonObject>(), type, specs));
    EXPECT_EQ(type, row.type);
    ASSERT_NE(specs, nullptr);
    EXPECT_TRUE(events::LiveOpsEventValidator::Validate(specs.get(), *balance));
    EXPECT_TRUE(specs->GetEventSpecs().AssetKey.empty());

    // A reference into `specs`, which lives to the end of the loop body. The cast throws if the
    // record's specs carry no properties text.
    const auto& lines = dynamic_cast<const events::EventPropertiesSpecs&>(specs->GetEventSpecs()).EventProperties;
    std::shared_ptr<const MilestonesEventProperties> properties;
    std::string error;
    if (row.type == foundation::EventType::ZovUzid)
      properties = ZovUzidEventProperties::ParseProperties(lines, balance->BuildingPropertiesList(), error);
    else
      properties = ZuderAdazuvEventProperties::ParseProperties(lines, balance->BuildingPropertiesList(), error);
    ASSERT_NE(properties, nullptr) << error;
    ASSERT_GE(properties->Milestones().size(), 15u);
    // Compares each milestone with the one before it, from the second on. The targets have to rise
    // strictly: 10, 20, 20 would fail.
    for (size_t i = 1; i < properties->Milestones().size(); ++i)
      EXPECT_GT(properties->Milestones()[i].Milestone(), properties->Milestones()[i - 1].Milestone());
    ASSERT_NE(properties->MilestonesEventBoostsProperties(), nullptr);
    EXPECT_GT(properties->MilestonesEventBoostsProperties()->MaxBoostsPerDay(), 0);
    EXPECT_EQ(properties->MilestonesEventBoostsProperties()->Boosts().size(), 2u);
    EXPECT_FALSE(properties->ActionBasedRewards().empty());
    EXPECT_FALSE(properties->GoldPassProperties().GoldPassFrames().empty());
    // The Zuder Adazuv feed gives tasks, each with a quest record of a difficulty it asks for and
    // of a shipped quest type: a task no record serves would never hold a quest.
    if (row.type == foundation::EventType::ZuderAdazuv) {
      ASSERT_TRUE(properties->HasMilestonesEventTasksProperties());
      const MilestonesEventTasksProperties& tasks = *properties->MilestonesEventTasksProperties();
      EXPECT_EQ(tasks.DailyTasks().size(), 2u);
      EXPECT_EQ(tasks.OngoingTasks().size(), 3u);
      for (const auto& quest : tasks.Quests()) EXPECT_NE(quest.QuestType(), foundation::QuestType::Unknown) << quest.Identifier();
      // Difficulties are bit flags, and one shared bit is enough. A quest with the value 2 serves
      // a task asking for 6, since 2 & 6 is 2; a quest with the value 1 does not, since 1 & 6 is
      // 0.
      auto served = [&tasks](foundation::MilestonesEventTaskDifficulty wanted) {
        for (const auto& quest : tasks.Quests())
          if ((static_cast<int32_t>(quest.Difficulty()) & static_cast<int32_t>(wanted)) != 0) return true;
        return false;
      };
      for (const auto& task : tasks.DailyTasks()) EXPECT_TRUE(served(task.Difficulties())) << task.Identifier();
      for (const auto& task : tasks.OngoingTasks()) EXPECT_TRUE(served(task.Difficulties())) << task.Identifier();
    } else {
      EXPECT_FALSE(properties->HasMilestonesEventTasksProperties());
    }

    // The pass is a shipped store product of its category, which the billing stand-in sells.
    const std::string product = properties->GoldPassProperties().IAPGameProductName();
    // The line break is part of the search, so a product whose name merely begins the same, as
    // zov_pass_2 does for zov_pass, is not taken for it.
    const size_t at = pricePoints.find("properties = game_product_name:" + product + "\n");
    ASSERT_NE(at, std::string::npos) << product;
    // Goes back to the start of the matched line. On the first line of the file rfind finds
    // nothing and answers npos, and adding 1 wraps that to 0, which is again the line's start.
    const size_t lineStart = pricePoints.rfind('\n', at) + 1;
    // The token is what stands before the first dot of that line: abc.properties =
    // game_product_name:zov_pass gives abc. Category and store name are then looked up under the
    // same token, so all three belong to one product.
    const std::string token = pricePoints.substr(lineStart, pricePoints.find('.', lineStart) - lineStart);
    EXPECT_NE(pricePoints.find(token + ".game_category = goldPass\n"), std::string::npos) << token;
    const size_t nameAt = pricePoints.find(token + ".name = ");
    ASSERT_NE(nameAt, std::string::npos);
    // 8 is the length of ".name = ", so the store name begins right behind it and runs to the end
    // of the line.
    const size_t nameStart = nameAt + token.size() + 8;
    const std::string storeName = pricePoints.substr(nameStart, pricePoints.find('\n', nameStart) - nameStart);
    // Held on both sides, by the line break before and the separator after, so the whole first
    // column has to match and not just a part of a longer name.
    EXPECT_NE(billing.find("\n" + storeName + " | "), std::string::npos) << storeName;
  }
}

}  // namespace
}  // namespace fernwake::milestones
