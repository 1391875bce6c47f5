#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/popups/reward_popup_requests.h"
#include "foundation/text/enum_extensions.h"
#include "habitats/habitat_building.h"
#include "quests/story_chapters_manager.h"
#include "root/scene_fixture.h"
#include "views/quests/story_chapter_popup.h"
#include "views/tutorials/dialog_manager_view.h"
#include "island/input/input_disable_request_handler.h"
#include "support/tutorial_managers.h"

namespace fernwake::root {
namespace {

using quests::QuestState;
using views::StoryChapterPopup;

// The shipped game with the campaign running: the first chapter's "welcome" task wants the
// Triceratops habitat (the first island has it, and it counts: the quest is done from the start)
// and a Triceratops in it.
class StoryChapterPopupSceneTest : public testing::ShippedGameSceneTest {
 protected:
  void SetUp() override {
    ShippedGameSceneTest::SetUp();
    if (game == nullptr) return;
    game->TutorialIntermediary().SetTutorialManager(&tutorials);
    fx.Run(2);
    game->PopupManager().CloseAllPopups(true);
    fx.Run(1);
  }
  void TearDown() override {
    if (game != nullptr) game->TutorialIntermediary().SetTutorialManager(nullptr);
    ShippedGameSceneTest::TearDown();
  }
  StoryChapterPopup* Shown() const {
    return dynamic_cast<StoryChapterPopup*>(scene->_popupManagerView->TopPopup());
  }
  StoryChapterPopup* Open() {
    game->StoryChaptersManager().OpenStoryChapterPopup();
    fx.Run(1);
    return Shown();
  }
  quests::StoryChapterTask* Task() const {
    quests::StoryChapter* chapter = game->StoryChaptersManager().ActiveChapter();
    return chapter != nullptr ? chapter->ActiveTask() : nullptr;
  }
  std::shared_ptr<app::ReceiveRewardPopupRequest> RewardPopup() const {
    return std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(game->PopupManager().TopPopupRequest());
  }
  // Both task quests: a second Triceratops habitat, and the first habitat's first adult.
  void CompleteTheTask() {
    game->GameState().EarnCurrencies(app::Currencies::Parse("[Cash,100000]"),
                                     foundation::CurrenciesEarnedReason::UnitTest);
    ASSERT_NE(PlaceWithPath(*game, "triceratopsHabitat", {-1, 0}), nullptr);
    DeliverTheFirstAnimal();
  }
  // Gives the first island's habitat its first adult, delivered by helicopter.
  void DeliverTheFirstAnimal() {
    habitats::HabitatBuilding* habitat = nullptr;
    for (island::IGridObject* building : game->IslandsManager().CurrentIsland()->Buildings()) {
      auto* h = dynamic_cast<habitats::HabitatBuilding*>(building);
      if (h != nullptr && habitat == nullptr) habitat = h;
    }
    ASSERT_NE(habitat, nullptr);
    habitats::HabitatAnimalSlot& father = *habitat->FamilyModule().HabitatAnimalSlots().front();
    while (game->GameState().Level() < father.UnlockLevel()) {
      game->GameState().EarnCurrencies(app::Currencies::Parse("[XP,100]"), foundation::CurrenciesEarnedReason::UnitTest);
    }
    game->GameState().EarnCurrencies(app::Currencies::Parse("[TriceratopsCard,5,Gold,50]"),
                                     foundation::CurrenciesEarnedReason::UnitTest);
    father.UnlockSlot("Tess", nullptr, nullptr, true);
    for (int i = 0; i < 60 * 20 && father.CurrentState() != habitats::HabitatAnimalSlot::State::Unlocked; ++i) {
      clock.Advance(1.0 / 60);
      fx.Step();
    }
    ASSERT_EQ(father.CurrentState(), habitats::HabitatAnimalSlot::State::Unlocked);
  }

  fernwake::testing::FinishedTutorials tutorials;
};

TEST_F(StoryChapterPopupSceneTest, ShowsTheChapterTheTaskAndOneRowPerQuestAndCloses) {
  ASSERT_NE(Task(), nullptr);
  StoryChapterPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_headerText->text(), "Chapter 1");
  EXPECT_FALSE(popup->_titleText->text().empty());
  ASSERT_EQ(popup->_questsView->QuestItems().size(), 2u);
  EXPECT_EQ(popup->_taskProgressView->RewardItems().size(), 1u);  // Cash
  for (const auto& row : popup->_questsView->QuestItems()) {
    ASSERT_TRUE(row);
    // A row in progress shows its count and a "go to" button; done rows show their mark.
    const bool inProgress = row->Quest()->State() == QuestState::InProgress;
    EXPECT_EQ(row->_viewButton->gameObject().activeSelf(), inProgress);
    if (inProgress) {
      EXPECT_EQ(row->_progressLabel->text(),
                std::to_string(row->Quest()->Progress()) + "/" + std::to_string(row->Quest()->TargetAmount()));
    }
  }
  // The done habitat quest's bar has moved by now.
  fx.Run(1);
  EXPECT_FALSE(popup->SequenceRunning());

  popup->OnCloseClicked();
  fx.Run(1);
  EXPECT_EQ(Shown(), nullptr);
}

TEST_F(StoryChapterPopupSceneTest, ADoneQuestAnimatesTheTaskBarWhileTheCloseButtonWaits) {
  // The habitat that stands has done its quest before the popup was ever shown.
  ASSERT_FLOAT_EQ(Task()->CompletionPercentage(), 0.5f);
  game->StoryChaptersManager().OpenStoryChapterPopup();
  fx.Step();
  StoryChapterPopup* popup = Shown();
  ASSERT_NE(popup, nullptr);

  // Half done: the bar moves from 0 to a half over a second; the close button waits for it.
  fx.Run(0.5);
  ASSERT_TRUE(popup->SequenceRunning());
  const float midway = popup->_taskProgressView->_taskProgressBar->fillAmount();
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 0.5f);
  popup->OnCloseClicked();
  fx.Run(0.1);
  EXPECT_TRUE(popup->IsOpen());
  fx.Run(1);
  EXPECT_FALSE(popup->SequenceRunning());
  EXPECT_FLOAT_EQ(popup->_taskProgressView->_taskProgressBar->fillAmount(), 0.5f);
  EXPECT_EQ(popup->_taskProgressView->_taskProgressText->text(), "1/2");
  EXPECT_EQ(RewardPopup(), nullptr);
  popup->OnCloseClicked();
  fx.Run(1);
  EXPECT_FALSE(popup->IsOpen());

  // The next opening starts from what the bar last showed: nothing to animate.
  popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->SequenceRunning());
  EXPECT_FLOAT_EQ(popup->_taskProgressView->_taskProgressBar->fillAmount(), 0.5f);
}

TEST_F(StoryChapterPopupSceneTest, AllQuestsDoneFillTheBarAtOnceAndTheTaskRewardResetsAndClosesThePopup) {
  ASSERT_NE(Task(), nullptr);
  const std::string first = Task()->Identifier();
  StoryChapterPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  CompleteTheTask();
  ASSERT_TRUE(Task()->QuestsCompleted());
  fx.Run(0.5);

  // The task bar is full at once and the task's reward is up over the story popup.
  EXPECT_FLOAT_EQ(popup->_taskProgressView->_taskProgressBar->fillAmount(), 1.0f);
  auto reward = RewardPopup();
  ASSERT_NE(reward, nullptr);
  EXPECT_TRUE(popup->IsOpen());

  const int64_t cash = game->GameState().Balance().GetValue("Cash");
  game->PopupManager().ClosePopup(reward, true);
  fx.Run(1);
  EXPECT_EQ(game->GameState().Balance().GetValue("Cash") - cash, 300);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(popup->SequenceRunning());
  // The next task waits for level 2: the second habitat's and the father's XP leave the player short.
  EXPECT_EQ(Task(), nullptr);
  game->GameState().EarnCurrencies(app::Currencies::Parse("[XP,100]"), foundation::CurrenciesEarnedReason::UnitTest);
  fx.Run(1);
  ASSERT_NE(Task(), nullptr);
  EXPECT_NE(Task()->Identifier(), first);
  // A reset and close forgets what the bars showed.
  EXPECT_EQ(popup->CurrentTaskCompletionPercentage(), 0.0f);
}

// The task done: its reward first, then its end dialog, drawn by the scene's dialog view with the
// island's input off until the last line, and the HUD hidden for the dialog's bars.
TEST_F(StoryChapterPopupSceneTest, TheTaskRewardIsFollowedByTheEndDialogWhichHoldsTheIslandUntilItsLastLine) {
  ASSERT_TRUE(scene->_dialogManagerView);
  views::DialogManagerView& dialogs = *scene->_dialogManagerView;
  auto* input = dynamic_cast<island::InputDisableRequestHandler*>(scene->_inputDisableRequestHandler.get());
  ASSERT_NE(input, nullptr);
  EXPECT_FALSE(dialogs.gameObject().activeSelf());
  StoryChapterPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  CompleteTheTask();
  fx.Run(0.5);
  auto reward = RewardPopup();
  ASSERT_NE(reward, nullptr);
  // No dialog over the reward.
  EXPECT_FALSE(dialogs.gameObject().activeSelf());
  game->PopupManager().ClosePopup(reward, true);
  fx.Run(1);
  EXPECT_FALSE(popup->IsOpen());

  // The end dialog: three lines, the first with the player's name.
  // The dialog waits for the screen: whatever else the game showed meanwhile (the daily bonus)
  // goes first.
  EXPECT_TRUE(game->DialogManager().HasDialogScheduled());
  game->PopupManager().CloseAllPopups(true);
  fx.Run(0.5);
  ASSERT_TRUE(dialogs.gameObject().activeSelf());
  ASSERT_NE(dialogs.CurrentDialogView(), nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log,
                               "[DialogManagerView] Shows the line \"dialog_welcome_1\" (Full, Bars)"));
  EXPECT_EQ(dialogs.CurrentDialogView()->_dialogText->text().rfind("Welcome to the park, ", 0), 0u);
  EXPECT_TRUE(input->IsDisabled(app::InputHandlerFlags::Island));
  EXPECT_TRUE(scene->_hudRegionUpdater->IsActive(dialogs.HudRegionHideRequest()));
  for (const char* next : {"dialog_welcome_2", "dialog_welcome_3"}) {
    dialogs.CurrentDialogView()->OnContinueClicked();
    fx.Run(0.5);
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, std::string("[DialogManagerView] Shows the line \"") + next +
                                                          "\" (Full, Bars)"));
    EXPECT_TRUE(input->IsDisabled(app::InputHandlerFlags::Island));
  }
  dialogs.CurrentDialogView()->OnContinueClicked();
  EXPECT_FALSE(input->IsDisabled(app::InputHandlerFlags::Island));
  EXPECT_FALSE(scene->_hudRegionUpdater->IsActive(dialogs.HudRegionHideRequest()));
  fx.Run(2);
  EXPECT_FALSE(dialogs.gameObject().activeSelf());
}

}  // namespace
}  // namespace fernwake::root
