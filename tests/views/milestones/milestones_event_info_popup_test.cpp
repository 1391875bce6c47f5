/*
 * Drives the milestone event's info popup through a test popup manager and checks its two pages,
 * its step buttons and the way it hands over to other popups. The fixture builds one initialized
 * event with its art already loaded, wraps it in a popup request and steps frames until the popup
 * is open. Tests then click buttons and read back the shown page, the top request and the tabs the
 * event was asked for. Whether the event popup was requested first decides how the info popup is
 * queued, so that shared pointer has to match what is on screen. Closing and opening take frames,
 * which is why a step follows each request before its result is read.
 */
#include "views/milestones/milestones_event_info_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/test_event.h"
#include "host/testing/pointer_actions.h"
#include "milestones/test_milestones_kind.h"
#include "support/shipped_services.h"
#include "ui/collections/fake_loaded_asset.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/milestones/gold_pass_popup.h"

namespace fernwake::views {
namespace {

using milestones::testing::EventLines;
using milestones::testing::Join;
using milestones::testing::MilestoneLines;
using milestones::testing::RequiredLines;
using milestones::testing::TestMilestonesEvent;
using Item = MilestonesEventInfoItemType;
using Action = MilestonesEventInfoActionType;
using Page = MilestonesEventInfoPopupContentType;
using Tab = MilestonesEventTab;

// The same key names the prepared asset and goes into the event's specs, so the handle the event
// requests resolves to the art made here.
constexpr const char* kInfoArt = "ZovArt";

class MilestonesEventInfoPopupTest : public testing::EconomyPopupTest {
 protected:
  // The order matters: the model pointers are set before Initialize, and the dependencies are
  // filled in before the event is constructed with them.
  MilestonesEventInfoPopupTest() {
    fx.model.Balance = &balance.properties;
    fx.model.Game = &balance.gameState;
    // Besides the info popup itself, the tests need the event popup it can lie over and the gold
    // pass popup its button leads to.
    fx.Initialize({MilestonesEventPopup::Template(), MilestonesEventInfoPopup::Template(), GoldPassPopup::Template()});
    dependencies.RoutineRunner = &balance.runner;
    dependencies.RequestableAssets = &assets;
    dependencies.PopupManager = &fx.Manager();
    dependencies.GameState = &balance.gameState;
    dependencies.Properties = &balance.properties;
    // The title becomes the popup's subtitle, and the image is the one the step about collecting
    // points has to show.
    auto art = std::make_shared<ui::testing::FakeLoadedAsset>();
    art->AddText("Title", "Dig Days");
    art->AddImage("ZovUzidEventPointLargeIcon");
    assets.contents[kInfoArt] = art;
    // Two park actions that make the event's points pop up.
    auto lines = Join({RequiredLines(), MilestoneLines("m1", 10, "[Gold,1]", ""), MilestoneLines("m2", 20, "[Gold,2]", ""),
                       EventLines({"profit.type = actionBasedEventReward", "profit.actionType = CollectProfit",
                                   "profit.reward = ZovUzidEventPoint,3", "profit.minSpawnChance = 1",
                                   "profit.maxSpawnChance = 1", "feed.type = actionBasedEventReward",
                                   "feed.actionType = FeedAnimals", "feed.reward = ZovUzidEventPoint,2",
                                   "feed.minSpawnChance = 1", "feed.maxSpawnChance = 1"})});
    event = std::make_unique<TestMilestonesEvent>(3600, events::ZovUzidEventSpecs("R-1", kInfoArt, lines), dependencies);
    event->Initialize();
    // The fake loads nothing by itself. Completing the handle here means the art is in place
    // before any test opens a popup.
    if (auto* handle = assets.Newest(kInfoArt)) handle->Complete();
    // The token is kept because the callback captures this and has to be removed before the
    // fixture goes away.
    popupRequests = event->EventPopupRequestedEvent.Subscribe(
        [this](events::EventBase&, const events::EventPopupRequestData& data) {
          // A request of another type, or one without a tab, is stored as nullopt, so the list
          // still counts it and an unexpected request shows up in the comparison.
          auto* typed = dynamic_cast<const milestones::MilestonesEventPopupRequestData*>(&data);
          requestedTabs.push_back(typed != nullptr ? typed->Tab : std::nullopt);
        });
    // Messages from the setup are dropped, so a test that reads the log sees just what its own
    // steps produced.
    Logs().Clear();
  }
  // Popups close first and get two frames to finish while the event is still alive, because their
  // requests hold a raw pointer to it. The callback is removed next, and only then is the event
  // released.
  ~MilestonesEventInfoPopupTest() override {
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
    event->EventPopupRequestedEvent.Unsubscribe(popupRequests);
    event->Release();
  }

  // Requests carry the event twice, as a raw pointer and as this one, which is bound to the
  // event's own milestones lifetime instead of the fixture's unique_ptr.
  host::LifetimePtr<tutorials::IMilestonesEvent> Held() {
    return host::LifetimePtr<tutorials::IMilestonesEvent>(*event, event->MilestonesLifetime());
  }
  // Without a page the popup picks its own first page, which the tests see as EventInfo.
  std::shared_ptr<tutorials::MilestonesEventInfoPopupRequest> InfoRequest(tutorials::MilestonesEventInfoItems items,
                                                                         std::optional<Page> page = std::nullopt) {
    return std::make_shared<tutorials::MilestonesEventInfoPopupRequest>(event.get(), Held(), std::move(items), page, false, true);
  }
  // Replaces info with the new request, so InfoShows() refers to the latest opening.
  MilestonesEventInfoPopup& OpenInfo(tutorials::MilestonesEventInfoItems items, std::optional<Page> page = std::nullopt) {
    info = InfoRequest(std::move(items), page);
    // The pointer decides, not whether the event popup is still open. A test that closes the event
    // popup must also reset eventPopup, or the info request would join a sequence that is already
    // over.
    if (eventPopup)
      fx.Manager().RequestInSequence(eventPopup->ParentPopupSequence(), info);
    else
      fx.Manager().RequestSinglePopup(info);
    fx.Step(3);
    auto& popup = Info();
    // The opening may be animated. The limit of 40 frames lets a popup that does not open fail an
    // expectation instead of hanging the run.
    for (int i = 0; i < 40 && !popup.IsOpened(); ++i) fx.Step();
    return popup;
  }
  void OpenEventPopup() {
    eventPopup = std::make_shared<tutorials::MilestonesEventPopupRequest>(event.get(), Held(), std::nullopt, nullptr);
    fx.Manager().RequestSinglePopup(eventPopup);
    fx.Step(3);
  }
  // The lookup goes by type key and ignores whether the popup is open, so a test can still ask a
  // popup it has just closed for its state.
  MilestonesEventInfoPopup& Info() {
    auto it = fx.view.CreatedPopups().find(std::string(MilestonesEventInfoPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<MilestonesEventInfoPopup&>(*it->second);
  }
  // The null check matters when nothing was opened: an empty info would otherwise equal an empty
  // top request and count as shown.
  bool InfoShows() { return info != nullptr && fx.Manager().TopPopupRequest() == info; }
  // Inactive children are left out, so the names describe what the player sees, in child order.
  static std::vector<std::string> RowChildren(MilestonesEventInfoPopupEventInfoContentView& page) {
    std::vector<std::string> names;
    for (host::GameObject* child : page._itemContainer->Children())
      if (child->activeSelf()) names.push_back(child->name);
    return names;
  }

  // Members are destroyed in reverse order, so the event goes before the dependencies, assets and
  // services it was built with.
  fernwake::testing::ShippedGameServices balance{fernwake::testing::ShippedRoutines::OnEngine, "FRIEND-1"};
  events::testing::FakeRequestableAssets assets;
  events::EventBase::Dependencies dependencies;
  std::unique_ptr<TestMilestonesEvent> event;
  std::shared_ptr<tutorials::MilestonesEventPopupRequest> eventPopup;
  std::shared_ptr<tutorials::MilestonesEventInfoPopupRequest> info;
  uint64_t popupRequests = 0;
  // One entry for each time the event asked for its popup, in order.
  std::vector<std::optional<Tab>> requestedTabs;
};

TEST_F(MilestonesEventInfoPopupTest, EachStepShowsTheTextsOfItsTypeInTheKindsOrderWithArrowsBetween) {
  struct Row {
    Item type;
    std::string title, button;
  };
  const std::vector<Row> rows = {{Item::CompleteTasks, "Complete Tasks", "Show me"},
                                 {Item::ManageYourPark, "Manage your park", "More info"},
                                 {Item::CollectEventCurrency, "Collect Fossils", "Show me"},
                                 {Item::EarnRewards, "Earn Rewards", "Show me"}};
  // The rows are both the input and the expectation, so item i on the page must match rows[i].
  tutorials::MilestonesEventInfoItems items;
  for (const Row& row : rows) items.emplace_back(row.type, Action::ShowRewards);
  MilestonesEventInfoPopup& popup = OpenInfo(items);
  ASSERT_TRUE(InfoShows());
  EXPECT_EQ(popup.AnalyticsScreenName(), "milestones_event_info");
  EXPECT_EQ(popup.ShownContent(), Page::EventInfo);
  EXPECT_EQ(Shown(popup._subtitleText), "Dig Days");
  auto& page = *popup._eventInfoContent;
  EXPECT_TRUE(page.gameObject().activeInHierarchy());
  EXPECT_FALSE(popup._collectEventCurrencyInfoContent->gameObject().activeInHierarchy());
  EXPECT_EQ(Shown(page._goldPassDescriptionText), "With the Gold Pass you earn special extra rewards");
  // Arrows stand only between steps: four steps give three arrows, with none after the last.
  EXPECT_EQ(RowChildren(page), (std::vector<std::string>{"InfoItem", "Arrow", "InfoItem", "Arrow", "InfoItem", "Arrow",
                                                          "InfoItem"}));
  ASSERT_EQ(page.Items().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    MilestonesEventInfoPopupEventInfoContentItemView& item = *page.Items()[i];
    EXPECT_EQ(item.ItemType(), rows[i].type);
    EXPECT_EQ(Shown(item._titleText), rows[i].title);
    EXPECT_EQ(Shown(item._buttonText), rows[i].button);
    // Each item view holds containers for several step types, and just the one matching its own
    // type may be active.
    for (const auto& container : item._containerViews)
      EXPECT_EQ(container->gameObject().activeSelf(), container->_itemType == rows[i].type);
  }
  // The points' step shows the large icon of the event's content.
  for (const auto& container : page.Items()[2]->_containerViews)
    for (const auto& image : container->_eventImages)
      if (container->_itemType == Item::CollectEventCurrency) {
        EXPECT_TRUE(image->IsShowing());
      }

  // Opened again with fewer steps, the row holds only those, in their order.
  fx.Manager().ClosePopup(info, true);
  fx.Step(2);
  // These two steps come in the opposite order from the first opening, which shows that the
  // request sets the order and not the step type.
  MilestonesEventInfoPopup& again = OpenInfo({{Item::EarnRewards, Action::ShowRewards}, {Item::ManageYourPark, Action::ShowRewards}});
  EXPECT_EQ(RowChildren(*again._eventInfoContent), (std::vector<std::string>{"InfoItem", "Arrow", "InfoItem"}));
  ASSERT_EQ(again._eventInfoContent->Items().size(), 2u);
  EXPECT_EQ(again._eventInfoContent->Items()[0]->ItemType(), Item::EarnRewards);
}

TEST_F(MilestonesEventInfoPopupTest, TheActionsPageListsTheEventsParkActionsAndLeadsBack) {
  MilestonesEventInfoPopup& popup =
      OpenInfo({{Item::ManageYourPark, Action::ShowCollectEventCurrency}, {Item::EarnRewards, Action::ShowRewards}});
  auto& steps = *popup._eventInfoContent;
  auto& actions = *popup._collectEventCurrencyInfoContent;
  // The button of the first step carries ShowCollectEventCurrency, so it changes the page inside
  // the same popup and requests no other one.
  host::Click(steps.Items()[0]->_button->gameObject());
  fx.Step();
  EXPECT_EQ(popup.ShownContent(), Page::CollectEventCurrencyInfo);
  EXPECT_TRUE(actions.gameObject().activeInHierarchy());
  EXPECT_FALSE(steps.gameObject().activeInHierarchy());
  EXPECT_EQ(Shown(actions._descriptionText), "Fossils may pop up when you complete these actions in your park");
  // One item for each of the two action rewards in the fixture's lines, profit before feed.
  ASSERT_EQ(actions.Items().size(), 2u);
  EXPECT_EQ(actions.Items()[0]->ActionType(), foundation::ActionType::CollectProfit);
  EXPECT_EQ(actions.Items()[1]->ActionType(), foundation::ActionType::FeedAnimals);
  for (auto* item : actions.Items()) EXPECT_NE(Shown(item->_actionText), "");

  // On this page the OK button leads back to the steps; it does not close the popup.
  host::Click(actions._okButton->gameObject());
  fx.Step();
  EXPECT_EQ(popup.ShownContent(), Page::EventInfo);
  EXPECT_TRUE(steps.gameObject().activeInHierarchy());
  EXPECT_FALSE(actions.gameObject().activeInHierarchy());
  EXPECT_TRUE(InfoShows());

  // A request naming the actions page opens on it.
  fx.Manager().ClosePopup(info, true);
  fx.Step(2);
  MilestonesEventInfoPopup& again = OpenInfo({{Item::ManageYourPark, Action::ShowCollectEventCurrency}},
                                             Page::CollectEventCurrencyInfo);
  EXPECT_EQ(again.ShownContent(), Page::CollectEventCurrencyInfo);
  EXPECT_EQ(again._collectEventCurrencyInfoContent->Items().size(), 2u);
}

TEST_F(MilestonesEventInfoPopupTest, AStepThatShowsATabSwitchesTheEventPopupUnderneathOrAsksTheEventForOne) {
  // Over the event popup: that popup is asked to switch, and no second one is asked for.
  OpenEventPopup();
  std::vector<Tab> switched;
  // The callback writes to a local vector by reference, so it is unsubscribed below, while that
  // vector still exists.
  const uint64_t token = eventPopup->TabSwitchRequestedEvent.Subscribe([&](Tab tab) { switched.push_back(tab); });
  OpenInfo({{Item::CompleteTasks, Action::ShowTasks}, {Item::EarnRewards, Action::ShowRewards}});
  ASSERT_TRUE(InfoShows());
  host::Click(Info()._eventInfoContent->Items()[0]->_button->gameObject());
  EXPECT_FALSE(Info().IsOpen());  // at once, not animated
  fx.Step(3);
  EXPECT_EQ(switched, (std::vector<Tab>{Tab::Tasks}));
  EXPECT_EQ(fx.Manager().TopPopupRequest(), eventPopup);
  EXPECT_TRUE(requestedTabs.empty());
  eventPopup->TabSwitchRequestedEvent.Unsubscribe(token);

  // Over anything else: every open popup closes, and the event is asked for its popup on the tab.
  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  // With the pointer empty, OpenInfo requests the info popup on its own instead of in the event
  // popup's sequence.
  eventPopup.reset();
  OpenInfo({{Item::CompleteTasks, Action::ShowTasks}, {Item::EarnRewards, Action::ShowRewards}});
  host::Click(Info()._eventInfoContent->Items()[1]->_button->gameObject());
  fx.Step(3);
  // Nothing opens here because the fixture's callback only records the event's request and does
  // not answer it with a popup.
  EXPECT_FALSE(fx.Manager().IsShowingPopup());
  EXPECT_EQ(requestedTabs, (std::vector<std::optional<Tab>>{Tab::Rewards}));
}

TEST_F(MilestonesEventInfoPopupTest, TheGoldPassButtonAsksForTheGoldPassPopupThenCloses) {
  MilestonesEventInfoPopup& popup = OpenInfo({{Item::EarnRewards, Action::ShowRewards}});
  host::Click(popup._eventInfoContent->_goldPassButton->gameObject());
  // The frames cover both the gold pass popup coming up and the info popup closing.
  fx.Step(20);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_NE(dynamic_cast<const tutorials::GoldPassPopupRequest*>(fx.Manager().TopPopupRequest().get()), nullptr);
}

TEST_F(MilestonesEventInfoPopupTest, ARequestWhoseEventIsNoLongerActiveClosesQuietly) {
  // The request is built while the event is still active and cancelled before it reaches the
  // manager, so the popup meets the inactive event as it is about to show.
  auto waiting = InfoRequest({{Item::EarnRewards, Action::ShowRewards}});
  event->Cancel();
  fx.Manager().RequestSinglePopup(waiting);
  fx.Step(3);
  EXPECT_FALSE(fx.Manager().IsShowingPopup());
  // Each logged error becomes a failure of its own with its text, which is what closing quietly
  // means here.
  for (const std::string& error : Logs().Texts(host::LogLevel::Error)) ADD_FAILURE() << error;
}

}  // namespace
}  // namespace fernwake::views
