// The shipped Zov Uzid feed in the game's scenes over the shipped balance: the organizer starts the
// event, the HUD shows its button, the boosts are offered but none can start (the event video
// budget is never ready), and a gold pass bought from its popup through the billing stand-in goes
// to the event once and closes the popup: the next save holds the pass and the transaction as granted, and a second delivery of the
// same transaction grants nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "events/feed/live_ops_settings.h"
#include "host/billing/billing_service.h"
#include "milestones/kinds/pass_events.h"
#include "milestones/tasks/milestones_event_tasks_module.h"
#include "root/scene_fixture.h"
#include "support/temp_folder.h"
#include "shop/iap_store.h"
#include "tutorials/milestones_event_tutorials.h"
#include "views/hud/hud_event_buttons.h"
#include "views/hud/hud_view.h"
#include "views/milestones/gold_pass_popup.h"
#include "views/milestones/milestones_event_tasks_tab.h"

namespace fernwake::root {
namespace {

using foundation::DateTime;

class PassEventSceneTest : public testing::SceneTest {
 protected:
  PassEventSceneTest() {
    UseBalance(ShippedBalanceText());
    host::BillingService::ResetForTesting();
  }
  ~PassEventSceneTest() override {
    events::LiveOpsSettings::Settings().FeedFile.clear();
    host::BillingService::ResetForTesting();
  }
  void TearDown() override { Reboot(); }

  // A shipped feed, moved to start soon after the test clock's now.
  // A folder of each test's own: ctest runs the tests side by side, each with its own feed.
  ::fernwake::testing::TempFolder feeds{"pass-event-feed"};
  std::string FeedStartingIn(double seconds, const std::string& file = "data/events/zov-uzid.json") {
    const long long start = (clock.UtcNow().AddSeconds(seconds) - DateTime::UnixEpoch()).Ticks() / 10'000'000;
    std::string text = SourceFileText(file);
    text = std::regex_replace(text, std::regex("\"start_timestamp\": [0-9]+"), "\"start_timestamp\": " + std::to_string(start));
    text = std::regex_replace(text, std::regex("\"end_timestamp\": [0-9]+"),
                              "\"end_timestamp\": " + std::to_string(start + 7 * 24 * 3600));
    const std::string path = feeds.File("feed.json");
    std::ofstream(path) << text;
    return path;
  }
  // A save in which every tutorial but the two event tutorials is done.
  void SaveWithEveryTutorialButTheEventOnesFinished() {
    Open();
    persistence::StorageDictionary root = controller->GameRoot();
    persistence::StorageDictionary tutorials;
    for (const foundation::TutorialType type : fernwake::tutorials::TutorialManager::PriorityOrder()) {
      if (type == foundation::TutorialType::ZovUzidEvent || type == foundation::TutorialType::ZuderAdazuvEvent) continue;
      persistence::StorageDictionary tutorial;
      tutorial.Set(fernwake::tutorials::Tutorial::IsCompletedKey, true);
      tutorials.Set(std::to_string(static_cast<int32_t>(type)), tutorial);
    }
    root.Set(fernwake::tutorials::TutorialManager::StorageKey, tutorials);
    SaveAndClose();
  }
  void Run(Game& game, int frames) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(fx.frameDelta);
      fx.Step();
      if (i % 30 == 0) game.PopupManager().CloseAllPopups(true);
    }
  }
};

TEST_F(PassEventSceneTest, TheShippedFeedRunsItsEventAndAGoldPassIsGrantedOnce) {
  events::LiveOpsSettings::Settings().FeedFile = FeedStartingIn(60);
  SaveWithInitialTutorialFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Step(2);
  events::EventOrganizerBase* organizer = game.EventRoster().FindOrganizerById("R-1010");
  ASSERT_NE(organizer, nullptr);
  for (int i = 0; i < 60 * 200 && organizer->State() != events::EventOrganizerState::Active; ++i) Run(game, 1);
  Run(game, 60);
  ASSERT_EQ(organizer->State(), events::EventOrganizerState::Active);
  milestones::ZovUzidEvent* event = nullptr;
  ASSERT_TRUE(game.EventDirector().TryGetEventById("R-1010", event));

  // The HUD shows the event's button.
  views::HUDView* hud = scene->_hudView.get();
  ASSERT_NE(hud, nullptr);
  bool shown = false;
  for (views::BaseHUDEventButtonsView* row :
       {static_cast<views::BaseHUDEventButtonsView*>(hud->_horizontalHUDEventButtonsView.get()),
        static_cast<views::BaseHUDEventButtonsView*>(hud->_verticalHUDEventButtonsView.get())}) {
    if (row == nullptr) continue;
    for (const auto& button : row->EventButtonViews())
      if (button && button->gameObject().activeInHierarchy() && button->Organizer() == organizer) shown = true;
  }
  EXPECT_TRUE(shown) << "no event button on the HUD";

  // Boosts are offered, but without a ready video none starts.
  ASSERT_NE(event->EventBoostsModule(), nullptr);
  EXPECT_EQ(event->EventBoostsModule()->TotalBoosts(), 2);
  EXPECT_FALSE(event->EventBoostsModule()->CanStartBoost());
  event->EventBoostsModule()->WatchVideo(nullptr);
  EXPECT_TRUE(game.BoostsManager().ActiveBoosts().empty());

  // The pass, bought from its popup through the stand-in; the gift box hands it to the event.
  const std::string product = event->EventProperties()->GoldPassProperties().IAPGameProductName();
  shop::IAPStore::ProductPtr pass = game.IAPStore().FindProductPtr(
      [&product](const app::FERNStoreProduct& p) { return p.GameProductName == product; }, false);
  ASSERT_NE(pass, nullptr);
  event->OpenGoldPassPopup();
  fx.Step(2);
  auto* popup = dynamic_cast<views::GoldPassPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr) << "no gold pass popup opened";
  ASSERT_TRUE(popup->IsOpen());
  size_t frames = 0;
  for (auto size : {milestones::GoldPassFrameViewSize::Large, milestones::GoldPassFrameViewSize::Medium,
                    milestones::GoldPassFrameViewSize::Small})
    frames += popup->ShownFrames(size).size();
  EXPECT_EQ(frames, event->EventProperties()->GoldPassProperties().GoldPassFrames().size());
  host::BillingService::QueueAnswer(host::BillingAnswer::Success);
  popup->_buyButton->OnClicked();
  fx.Step(2);
  std::shared_ptr<const app::GiftBoxRewardPopupRequest> box;
  for (const auto& request : game.PopupManager().OpenedPopupRequests())
    if (auto typed = std::dynamic_pointer_cast<const app::GiftBoxRewardPopupRequest>(request)) box = typed;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->CustomRewardType, app::GiftBoxCustomRewardType::GoldPass);
  box->OnContinueCallback();
  fx.Step(20);
  EXPECT_TRUE(event->IsGoldPassPurchased());
  EXPECT_FALSE(popup->IsOpen()) << "the collected purchase closes the popup";
  // Bought: asking for the popup again opens nothing.
  event->OpenGoldPassPopup();
  fx.Step(2);
  EXPECT_FALSE(popup->IsOpen());
  ASSERT_EQ(host::BillingService::ConfirmedTransactions().size(), 1u);
  const std::string transaction = host::BillingService::ConfirmedTransactions().front();

  game.Serialize();
  persistence::StorageDictionary written = scene->Model()->StorageController().GameRoot();
  EXPECT_EQ(written.GetStorageDict(shop::IAPStore::StorageKey).GetList<std::string>(shop::IAPStore::GrantedTransactionsKey),
            std::vector<std::string>{transaction});
  std::vector<persistence::StorageDictionary> events = written.GetStorageDict("EventDirector").GetStorageDicts("Events");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events.front().Get<bool>("IsGoldPassPurchased", false));
  EXPECT_TRUE(events.front().Contains("BoostsModule"));

  // The same transaction delivered again grants nothing.
  game.PopupManager().CloseAllPopups(true);
  fx.Step(2);
  host::BillingPurchase again;
  again.identifier = pass->ProductId;
  again.transactionId = transaction;
  host::BillingService::AddPendingPurchase(again);
  game.DeliverPendingPurchases();
  fx.Step(2);
  for (const auto& request : game.PopupManager().OpenedPopupRequests())
    EXPECT_EQ(std::dynamic_pointer_cast<const app::GiftBoxRewardPopupRequest>(request), nullptr);
}

TEST_F(PassEventSceneTest, TheZuderAdazuvFeedDrawsItsTaskQuests) {
  events::LiveOpsSettings::Settings().FeedFile = FeedStartingIn(60, "data/events/zuder-adazuv.json");
  SaveWithEveryTutorialButTheEventOnesFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Step(2);
  // Nothing runs before the event.
  EXPECT_EQ(game.TutorialManager().ActiveTutorial(), nullptr);
  events::EventOrganizerBase* organizer = game.EventRoster().FindOrganizerById("R-1011");
  ASSERT_NE(organizer, nullptr);
  for (int i = 0; i < 60 * 200 && organizer->State() != events::EventOrganizerState::Active; ++i) Run(game, 1);
  Run(game, 60);
  ASSERT_EQ(organizer->State(), events::EventOrganizerState::Active);
  milestones::ZuderAdazuvEvent* event = nullptr;
  ASSERT_TRUE(game.EventDirector().TryGetEventById("R-1011", event));

  // Every task holds a quest; the only easy record goes to the first daily task.
  milestones::MilestonesEventTasksModule* tasks = event->TasksModel();
  ASSERT_NE(tasks, nullptr);
  ASSERT_EQ(tasks->DailyTasks().Tasks().size(), 2u);
  ASSERT_EQ(tasks->OngoingTasks().Tasks().size(), 3u);
  for (const auto& task : tasks->DailyTasks().Tasks()) EXPECT_NE(task->Quest(), nullptr) << task->Identifier();
  for (const auto& task : tasks->OngoingTasks().Tasks()) EXPECT_NE(task->Quest(), nullptr) << task->Identifier();
  ASSERT_NE(tasks->DailyTasks().Tasks().front()->Quest(), nullptr);
  EXPECT_EQ(tasks->DailyTasks().Tasks().front()->Quest()->QuestType(), foundation::QuestType::BuildingUpgrade);

  // The event tutorials stay out of the game's catalogue until their views are built: none runs.
  EXPECT_EQ(game.TutorialManager().ActiveTutorial(), nullptr);
  EXPECT_FALSE(event->IsTutorialFinished());

  // Asked for as the HUD's button asks, the event popup opens on the kind's Tasks tab, one item
  // per task.
  organizer->RequestEventPopup(nullptr);
  fx.Step(3);
  auto* popup = dynamic_cast<views::MilestonesEventPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr) << "no event popup opened";
  EXPECT_EQ(popup->AvailableTabs(), (std::vector<views::MilestonesEventTab>{views::MilestonesEventTab::Rewards,
                                                                            views::MilestonesEventTab::Tasks}));
  EXPECT_EQ(popup->ShownTab(), views::MilestonesEventTab::Tasks);
  views::MilestonesEventPopupTasksContentView& content = *popup->_tasksContent;
  EXPECT_TRUE(content.gameObject().activeInHierarchy());
  EXPECT_FALSE(popup->_rewardsContent->gameObject().activeInHierarchy());
  EXPECT_EQ(content._dailyContainer->Items().size(), 2u);
  EXPECT_EQ(content._ongoingContainer->Items().size(), 3u);
  EXPECT_NE(popup->DailyTasksMaskTransform(), nullptr);
  EXPECT_NE(popup->OngoingTasksDiscardButtonMaskTransform(), nullptr);
  // The Rewards tab's button switches over, and the event keeps the tab for the next opening.
  popup->SwitchTab(views::MilestonesEventTab::Rewards);
  fx.Step(2);
  EXPECT_EQ(popup->ShownTab(), views::MilestonesEventTab::Rewards);
  EXPECT_FALSE(content.gameObject().activeInHierarchy());
  EXPECT_EQ(event->SelectedTab(), views::MilestonesEventTab::Rewards);
  // A gold pass bought while the Tasks tab shows switches to Rewards for its animation.
  popup->SwitchTab(views::MilestonesEventTab::Tasks);
  fx.Step(2);
  ASSERT_EQ(popup->ShownTab(), views::MilestonesEventTab::Tasks);
  event->SetGoldPassPurchased();
  EXPECT_EQ(popup->ShownTab(), views::MilestonesEventTab::Rewards);
  EXPECT_TRUE(popup->_rewardsContent->IsGoldPassRoutineRunning());
}

}  // namespace
}  // namespace fernwake::root
