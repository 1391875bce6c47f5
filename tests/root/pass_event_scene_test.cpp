// The shipped Zov Uzid feed in the game's scenes over the shipped balance: the organizer starts the
// event, the HUD shows its button, the boosts are offered but none can start (the event video
// budget is never ready), and a gold pass bought from its popup through the billing stand-in goes
// to the event once and closes the popup: the next save holds the pass and the transaction as granted, and a second delivery of the
// same transaction grants nothing. The event's tutorial, begun as the event runs, is walked to its
// end through what its views draw. A skip bought from its popup pays its gold once and reaches the
// milestone at once.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "events/feed/live_ops_settings.h"
#include "host/billing/billing_service.h"
#include "host/testing/pointer_actions.h"
#include "milestones/kinds/pass_events.h"
#include "milestones/tasks/milestones_event_tasks_module.h"
#include "root/scene_fixture.h"
#include "support/temp_folder.h"
#include "shop/iap_store.h"
#include "tutorials/milestones_event_tutorials.h"
#include "views/hud/hud_event_buttons.h"
#include "views/hud/hud_view.h"
#include "views/economy/receive_reward_popup.h"
#include "views/milestones/gold_pass_popup.h"
#include "views/milestones/milestones_event_info_popup.h"
#include "views/milestones/milestones_event_offer_popups.h"
#include "views/milestones/milestones_event_popup.h"
#include "views/milestones/milestones_event_tasks_tab.h"
#include "views/tutorials/tutorial_manager_view.h"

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
  SaveWithEveryTutorialButTheEventOnesFinished();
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
  milestones::MilestonesEventTasksModule* tasks = event->TasksModule();
  ASSERT_NE(tasks, nullptr);
  ASSERT_EQ(tasks->DailyTasks().Tasks().size(), 2u);
  ASSERT_EQ(tasks->OngoingTasks().Tasks().size(), 3u);
  for (const auto& task : tasks->DailyTasks().Tasks()) EXPECT_NE(task->Quest(), nullptr) << task->Identifier();
  for (const auto& task : tasks->OngoingTasks().Tasks()) EXPECT_NE(task->Quest(), nullptr) << task->Identifier();
  ASSERT_NE(tasks->DailyTasks().Tasks().front()->Quest(), nullptr);
  EXPECT_EQ(tasks->DailyTasks().Tasks().front()->Quest()->QuestType(), foundation::QuestType::BuildingUpgrade);

  // The event's tutorial begins as its event runs.
  ASSERT_NE(game.TutorialManager().ActiveTutorial(), nullptr);
  EXPECT_EQ(game.TutorialManager().ActiveTutorial()->TutorialType(), foundation::TutorialType::ZuderAdazuvEvent);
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

// The Zov Uzid event's tutorial on the game scene, begun as its event runs, walked to its end by
// the player's taps on what each step draws: the advisor's continue, the HUD's event button, the
// first reward's collect button. The event's points come before the popup opens, as the park's
// balloons bring them. Finished, the event holds its tutorial as done and no tutorial runs.
TEST_F(PassEventSceneTest, TheZovUzidTutorialBegunByItsEventRunsToItsEnd) {
  events::LiveOpsSettings::Settings().FeedFile = FeedStartingIn(60);
  SaveWithEveryTutorialButTheEventOnesFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Step(2);
  EXPECT_EQ(game.TutorialManager().ActiveTutorial(), nullptr) << "nothing runs before the event";
  events::EventOrganizerBase* organizer = game.EventRoster().FindOrganizerById("R-1010");
  ASSERT_NE(organizer, nullptr);
  for (int i = 0; i < 60 * 200 && organizer->State() != events::EventOrganizerState::Active; ++i) Run(game, 1);
  ASSERT_EQ(organizer->State(), events::EventOrganizerState::Active);
  milestones::ZovUzidEvent* event = nullptr;
  ASSERT_TRUE(game.EventDirector().TryGetEventById("R-1010", event));
  game.PopupManager().CloseAllPopups(true);
  fx.Step(2);

  auto* tutorial = dynamic_cast<fernwake::tutorials::ZovUzidEventTutorial*>(game.TutorialManager().ActiveTutorial());
  ASSERT_NE(tutorial, nullptr) << "the event's tutorial begins";
  using State = fernwake::tutorials::ZovUzidEventTutorial::TutorialState;
  views::TutorialManagerView& tutorials = *scene->_tutorialManagerView;
  views::TutorialDialog& dialog = *tutorials.Dialog();
  views::TutorialArrowPointer& arrow = *tutorials.ArrowPointer();
  const auto step = [this](int frames) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(fx.frameDelta);
      fx.Step();
    }
  };
  const auto dialogDrawn = [&] {
    for (int i = 0; i < 600 && !(dialog.gameObject().activeInHierarchy() && dialog.IsDialogShowing()); ++i) step(1);
    return dialog.gameObject().activeInHierarchy() && dialog.IsDialogShowing();
  };
  const auto arrowDrawn = [&] {
    for (int i = 0; i < 600 && !arrow.IsVisible(); ++i) step(1);
    return arrow.IsVisible();
  };
  // The player reads the line, while the popup plays its reward scrolls, and taps continue.
  const auto carryOn = [&](State expected) {
    ASSERT_EQ(tutorial->State(), expected);
    step(static_cast<int>(5 / fx.frameDelta));
    ASSERT_TRUE(dialogDrawn()) << "no dialog in step " << static_cast<int>(expected);
    dialog.OnContinueClicked();
    step(2);
  };

  carryOn(State::Intro);
  ASSERT_EQ(tutorial->State(), State::HighlightButton);
  ASSERT_TRUE(arrowDrawn()) << "the arrow points at the event's button";
  views::HUDView& hud = *scene->_hudView;
  host::RectTransform* buttonMask = hud.GetEventButtonMaskTransform(foundation::EventType::ZovUzid);
  ASSERT_NE(buttonMask, nullptr);
  views::EventButtonBaseView* button = nullptr;
  for (views::BaseHUDEventButtonsView* row :
       {static_cast<views::BaseHUDEventButtonsView*>(hud._horizontalHUDEventButtonsView.get()),
        static_cast<views::BaseHUDEventButtonsView*>(hud._verticalHUDEventButtonsView.get())}) {
    if (row == nullptr) continue;
    for (const auto& candidate : row->EventButtonViews())
      if (candidate && candidate->Organizer() == organizer && candidate->gameObject().activeInHierarchy())
        button = candidate.get();
  }
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->MaskTransform(), buttonMask);

  // The park's balloons brought the first milestone's points; the player taps the button.
  game.GameState().EarnCurrencies(app::Currency(event->MilestonesEventCurrency().Name(),
                                                event->Milestones().front()->MilestoneTarget()),
                                  foundation::CurrenciesEarnedReason::ZovUzidEvent);
  host::PointerData tap;
  button->OnPointerClick(tap);
  step(2);
  auto* popup = dynamic_cast<views::MilestonesEventPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr) << "the button opens the event popup";
  EXPECT_EQ(tutorial->State(), State::ExplainRewards);
  carryOn(State::ExplainRewards);

  // The first reward, held back until now, is shown; the arrow points at its collect button.
  ASSERT_EQ(tutorial->State(), State::ClaimFirstReward);
  ASSERT_TRUE(arrowDrawn()) << "the arrow points at the first reward";
  auto& first = *popup->_rewardsContent->_rewardsContainer->Items().front()->_freePassRewardView;
  ASSERT_TRUE(first._collectButton->gameObject().activeInHierarchy());
  host::Click(first._collectButton->gameObject());
  step(2);
  // The reward's popup pays it when the player collects there; the next line waits for it.
  auto* reward = dynamic_cast<views::ReceiveRewardPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(reward, nullptr) << "the collect button opens the reward's popup";
  for (int i = 0; i < 600 && !reward->IsOpened(); ++i) step(1);
  EXPECT_TRUE(tutorial->State() == State::ClaimFirstReward);
  host::Click(reward->_collectButton->gameObject());
  for (int i = 0; i < 600 && scene->_popupManagerView->TopPopup() != popup; ++i) step(1);
  ASSERT_EQ(scene->_popupManagerView->TopPopup(), popup);
  carryOn(State::ExplainBalloons);

  // The info popup opens at once over the event popup, on the actions page; its OK leads to the
  // steps page, which lists the kind's steps.
  using Page = fernwake::tutorials::MilestonesEventInfoPopupContentType;
  using Step = fernwake::tutorials::MilestonesEventInfoItemType;
  auto* info = dynamic_cast<views::MilestonesEventInfoPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(info, nullptr) << "the tutorial opens the info popup";
  for (int i = 0; i < 600 && !info->IsOpened(); ++i) step(1);
  EXPECT_EQ(info->ShownContent(), Page::CollectEventCurrencyInfo);
  host::Click(info->_collectEventCurrencyInfoContent->_okButton->gameObject());
  step(2);
  ASSERT_EQ(info->ShownContent(), Page::EventInfo);
  std::vector<Step> steps;
  for (const auto* item : info->_eventInfoContent->Items()) {
    EXPECT_TRUE(item->gameObject().activeInHierarchy());
    EXPECT_FALSE(item->_titleText->text().empty());
    steps.push_back(item->ItemType());
  }
  EXPECT_EQ(steps, (std::vector<Step>{Step::ManageYourPark, Step::CollectEventCurrency, Step::EarnRewards}));
  // The player closes it; the gold pass is explained over the event popup.
  game.PopupManager().ClosePopup(game.PopupManager().TopPopupRequest(), false);
  for (int i = 0; i < 600 && scene->_popupManagerView->TopPopup() != popup; ++i) step(1);
  ASSERT_EQ(scene->_popupManagerView->TopPopup(), popup);
  carryOn(State::ExplainGoldPass);
  ASSERT_EQ(tutorial->State(), State::Outro) << "the gold pass popup opened";
  auto* goldPass = dynamic_cast<views::GoldPassPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(goldPass, nullptr);
  step(30);
  EXPECT_FALSE(dialog.IsDialogShowing()) << "the last line waits for the event popup";
  game.PopupManager().ClosePopup(game.PopupManager().TopPopupRequest(), false);
  carryOn(State::Outro);

  EXPECT_TRUE(event->IsTutorialFinished());
  EXPECT_EQ(game.TutorialManager().ActiveTutorial(), nullptr);
  step(30);
  EXPECT_FALSE(dialog.gameObject().activeInHierarchy() && dialog.IsDialogShowing());
  EXPECT_FALSE(arrow.IsVisible());
}

// The skip of the first milestone in the game's scenes: its popup is among the scene's templates,
// the buy pays the milestone's gold once, the milestone is reached at once as bought, and the
// analytics report the gold.
TEST_F(PassEventSceneTest, ASkipInTheGamesScenesPaysItsGoldAndReachesTheMilestone) {
  events::LiveOpsSettings::Settings().FeedFile = FeedStartingIn(60);
  SaveWithEveryTutorialButTheEventOnesFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Step(2);
  events::EventOrganizerBase* organizer = game.EventRoster().FindOrganizerById("R-1010");
  ASSERT_NE(organizer, nullptr);
  for (int i = 0; i < 60 * 200 && organizer->State() != events::EventOrganizerState::Active; ++i) Run(game, 1);
  Run(game, 60);
  milestones::ZovUzidEvent* event = nullptr;
  ASSERT_TRUE(game.EventDirector().TryGetEventById("R-1010", event));
  milestones::MilestonesEventMilestone& first = *event->Milestones().front();
  const int64_t price = first.SkipCost().Value();
  ASSERT_GT(price, 0);
  game.GameState().EarnCurrencies(app::Currency::GoldCurrency(price + 5), foundation::CurrenciesEarnedReason::ZovUzidEvent);
  const int64_t gold = game.GameState().Balance().GetValue("Gold");
  fx.logs.Clear();

  first.OpenSkipMilestonePopup();
  fx.Step(2);
  auto* popup = dynamic_cast<views::MilestonesEventSkipMilestonePopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr) << "no skip popup opened";
  ASSERT_TRUE(popup->IsOpen());
  popup->OnBuyButtonClicked();
  popup->OnBuyButtonClicked();
  fx.Step(10);
  // Paid once, though pressed twice.
  EXPECT_EQ(game.GameState().Balance().GetValue("Gold"), gold - price);
  EXPECT_EQ(first.State(), milestones::MilestonesEventMilestoneState::Pending);
  EXPECT_TRUE(first.HasBoughtSkip());
  EXPECT_FALSE(popup->IsOpen());
  // The skip counts as the first bought milestone, with the gold it cost.
  const std::string expected = "event_milestone_reached(R-1010, ZovUzid, zovUzidEvent.milestone01, 1, " +
                               std::to_string(price) + ")";
  bool reported = false;
  for (const std::string& line : fx.logs.Texts(host::LogLevel::Log))
    if (line.find(expected) != std::string::npos) reported = true;
  EXPECT_TRUE(reported) << "no event_milestone_reached with the gold paid";
}

}  // namespace
}  // namespace fernwake::root
