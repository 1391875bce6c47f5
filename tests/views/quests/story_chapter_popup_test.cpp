#include "views/quests/story_chapter_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "popups/modal_background.h"
#include "popups/popup_manager_view.h"
#include "popups/test_popup_model.h"
#include "economy/rewards/reward_distributor_view.h"
#include "quests/quest_factory_fixture.h"
#include "quests/story_chapters_manager.h"
#include "views/economy/gift_box_reward_popup.h"
#include "views/economy/receive_reward_popup.h"
#include "support/tutorial_managers.h"

namespace fernwake::views {
namespace {

using quests::StoryChaptersManager;

class PopupStoryDialogs final : public quests::IDialogManager {
 public:
  void StartDialog(std::string_view, std::function<void()> onDialogFinished) override {
    if (onDialogFinished) onDialogFinished();
  }
};

// One chapter of one task with one quest on fed animals; the chapter pays a gift box of Gold.
const char* const kOneTaskChapter =
    "storyChapters.c1.type = storyChapter\nstoryChapters.c1.enabled = true\n"
    "storyChapters.c1.titleStringReference = c1_title\nstoryChapters.c1.currencyRewards = [Gold,5]\n"
    "storyChapters.c1.giftBoxType = GreenBordeaux\n"
    "storyChapters.c1.t1.type = storyChapterTask\nstoryChapters.c1.t1.enabled = true\n"
    "storyChapters.c1.t1.taskGiver = Ilvena\nstoryChapters.c1.t1.highlightStoryChapterButton = false\n"
    "storyChapters.c1.t1.descriptionStringReference = t1_text\nstoryChapters.c1.t1.endDialogIdentifier = t1_end\n"
    "storyChapters.c1.t1.currencyRewards = []\n"
    "storyChapters.c1.t1.q1.type = storyChapterTaskQuest\nstoryChapters.c1.t1.q1.enabled = true\n"
    "storyChapters.c1.t1.q1.questType = FeedAnimals\nstoryChapters.c1.t1.q1.target = 1\n";

// The story chapters over the park world, and the story popup shown by a popup view over the
// world's popup manager.
class StoryPopupTest : public quests::testing::QuestFactoryWorldTest {
 protected:
  void SetUp() override {
    QuestFactoryWorldTest::SetUp();
    balance = app::PropertiesFileParser::ParsePropertyFileFormat(chapterText);
    story = std::make_unique<app::StoryChaptersProperties>(static_cast<const app::IPropertyDictionaryRoot&>(*balance),
                                                           Buildings());
    manager = std::make_unique<StoryChaptersManager>(persistence::StorageDictionary{}, *story, *factory,
                                                     *world->gameState, popups, world->parts.properties, tutorials,
                                                     dialogs);
    tutorials.SetTutorialManager(&tutorialManager);
    model.Manager = &popups;
    model.Balance = &world->parts.properties;
    model.StoryChapters = manager.get();
    camera.depth = 1;
    view._modalBackground = &modalBackground;
    modalBackground._canvas->worldCamera = &camera;
    view._popupTemplates = {StoryChapterPopup::Template(), GiftBoxRewardPopup::Template(),
                            ReceiveRewardPopup::Template()};
    view.Initialize(popups, model, popups::PopupViewModel(&camera, &hud, &rewardDistributorView));
  }
  void TearDown() override {
    popups.CloseAllPopups(true);
    manager.reset();
    tutorials.SetTutorialManager(nullptr);
    QuestFactoryWorldTest::TearDown();
  }
  StoryChapterPopup* Popup() const { return dynamic_cast<StoryChapterPopup*>(view.TopPopup()); }
  StoryChapterPopup* Open() {
    manager->OpenStoryChapterPopup();
    fx.Step(2);
    return Popup();
  }

  std::string chapterText = kOneTaskChapter;
  PopupStoryDialogs dialogs;
  fernwake::testing::FinishedTutorials tutorialManager;
  std::unique_ptr<app::PropertyDictionary> balance;
  std::unique_ptr<app::StoryChaptersProperties> story;
  std::unique_ptr<StoryChaptersManager> manager;
  popups::testing::TestPopupModel model;
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  popups::HUDRegionUpdater& hud = canvas.Add<popups::HUDRegionUpdater>();
  economy::RewardDistributorView& rewardDistributorView =
      host::GameObject::Create("RewardDistributorView").Add<economy::RewardDistributorView>();
  host::GameObject& popupsObject = host::GameObject::Create("Popups");
  popups::PopupManagerView& view = popupsObject.Add<popups::PopupManagerView>();
  popups::ModalBackground& modalBackground =
      host::Instantiate(popups::ModalBackground::SceneTemplate(), &popupsObject);
};

// The last task done: its reward (when it has one, the popup waits while it is up), then the
// chapter bar and the gift, and the chapter asks for its gift box. Whether the player collects it
// or the gift box leaves unpaid, the popup resets and closes (it never stays open with an inert
// close button) and the chapter completes only when collected.
struct StoryPopupEnd {
  const char* name;
  bool taskPays;     // the task's own reward is 300 Cash, shown before the chapter's
  bool collectGift;  // the gift box continued and its reward collected, else dropped unpaid
};

class StoryPopupEndTest : public StoryPopupTest, public ::testing::WithParamInterface<StoryPopupEnd> {
 protected:
  void SetUp() override {
    if (GetParam().taskPays) {
      const std::string empty = "storyChapters.c1.t1.currencyRewards = []";
      chapterText.replace(chapterText.find(empty), empty.size(), "storyChapters.c1.t1.currencyRewards = [Cash,300]");
    }
    StoryPopupTest::SetUp();
  }
  // Steps until a popup of the kind is requested, or a while.
  template <class R>
  std::vector<std::shared_ptr<R>> StepUntilOpened() {
    for (int i = 0; i < 200 && Opened<R>().empty(); ++i) fx.Step();
    return Opened<R>();
  }
};

TEST_P(StoryPopupEndTest, TheLastTaskEndsInAResetAndCloseWhetherOrNotTheGiftBoxIsCollected) {
  const StoryPopupEnd end = GetParam();
  ASSERT_NE(manager->ActiveChapter(), nullptr);
  StoryChapterPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  opened.clear();
  world->stats->Buildings().AnimalsFed();
  if (end.taskPays) {
    auto rewards = StepUntilOpened<app::ReceiveRewardPopupRequest>();
    ASSERT_EQ(rewards.size(), 1u);
    // The chapter waits for the task's reward: no gift box over it, and the close stays inert.
    fx.Step(120);
    EXPECT_TRUE(Opened<app::GiftBoxRewardPopupRequest>().empty());
    EXPECT_TRUE(popup->SequenceRunning());
    popup->OnCloseClicked();
    EXPECT_TRUE(popup->IsOpen());
    rewards[0]->OnCollect(rewards[0]->Reward);
    popups.ClosePopup(rewards[0], true);
    opened.clear();
  }
  auto boxes = StepUntilOpened<app::GiftBoxRewardPopupRequest>();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(popup->SequenceRunning());
  popup->OnCloseClicked();  // inert while the chapter pays
  EXPECT_TRUE(popup->IsOpen());
  if (end.collectGift) {
    boxes[0]->OnContinueCallback();
    auto rewards = Opened<app::ReceiveRewardPopupRequest>();
    ASSERT_EQ(rewards.size(), 1u);
    rewards[0]->OnCollect(rewards[0]->Reward);
    popups.ClosePopup(rewards[0], true);
  } else {
    popups.RemovePopupRequest(boxes[0], true);
  }
  fx.Step(3);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(popup->SequenceRunning());
  EXPECT_EQ(popup->CurrentTaskCompletionPercentage(), 0.0f);
  EXPECT_EQ(manager->StoryChapters()[0]->Completed(), end.collectGift);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StoryPopupEndTest,
                         ::testing::Values(StoryPopupEnd{"Collected", false, true},
                                           StoryPopupEnd{"Dismissed", false, false},
                                           StoryPopupEnd{"TaskRewardThenCollected", true, true},
                                           StoryPopupEnd{"TaskRewardThenDismissed", true, false}),
                         [](const ::testing::TestParamInfo<StoryPopupEnd>& info) { return info.param.name; });

// The chapter refuses the popup's ask while a gift box asked for elsewhere is still up: the popup
// waits for that box (its close stays inert) and then resets and closes, and only the one box pays.
TEST_F(StoryPopupTest, AChapterThatRefusesBecauseItsGiftBoxIsUpElsewhereStillEndsInAResetAndClose) {
  StoryChapterPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  opened.clear();
  world->stats->Buildings().AnimalsFed();
  quests::StoryChapter& chapter = *manager->StoryChapters()[0];
  for (int i = 0; i < 200 && !chapter.CanComplete(); ++i) fx.Step();
  ASSERT_TRUE(chapter.CanComplete());
  chapter.TryCompleteChapter({});
  ASSERT_EQ(Opened<app::GiftBoxRewardPopupRequest>().size(), 1u);
  fx.Step(200);  // past the chapter bar and the gift: the popup has asked and been refused
  EXPECT_EQ(Opened<app::GiftBoxRewardPopupRequest>().size(), 1u);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(popup->SequenceRunning());
  popup->OnCloseClicked();
  EXPECT_TRUE(popup->IsOpen());

  auto box = Opened<app::GiftBoxRewardPopupRequest>()[0];
  box->OnContinueCallback();
  auto rewards = Opened<app::ReceiveRewardPopupRequest>();
  ASSERT_EQ(rewards.size(), 1u);
  rewards[0]->OnCollect(rewards[0]->Reward);
  popups.ClosePopup(rewards[0], true);
  fx.Step(3);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(popup->SequenceRunning());
  EXPECT_TRUE(chapter.Completed());
  EXPECT_EQ(Opened<app::GiftBoxRewardPopupRequest>().size(), 1u);
}

// The gift's bubble lists the chapter's rewards: below the overflow limit at its default anchors,
// at or above it at the overflow anchors with its pivot moved over the pointer.
TEST_F(StoryPopupTest, TheRewardBubbleUsesTheOverflowAnchorsAndPivotFromItsLimitOn) {
  StoryChapterPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  StoryChapterPopupChapterRewardView& bubble = *popup->_chapterProgressView->_chapterRewardView;
  ASSERT_EQ(popup->_chapterProgressView->RewardItems().size(), 1u);  // Gold
  host::RectTransform& view = *bubble._overflowAnchorSettings._viewTransform;
  host::RectTransform& pointer = *bubble._overflowAnchorSettings._pointerTransform;
  for (const int32_t limit : {2, 1}) {
    SCOPED_TRACE(limit);
    bubble._overflowLimit = limit;
    bubble.Initialize(1);
    popup->_chapterProgressView->OnGiftClicked();
    fx.Step(2);
    ASSERT_TRUE(bubble.IsShowing());
    EXPECT_TRUE(bubble.gameObject().activeSelf());
    if (limit > 1) {
      EXPECT_EQ(view.anchoredPosition().x, bubble._defaultAnchorSettings._viewAnchoredPosition.x);
      EXPECT_EQ(view.pivot().x, bubble._defaultAnchorSettings._pivot.x);
    } else {
      const float w = view.rect().width;
      const float pivotX = (w + pointer.anchoredPosition().x - pointer.rect().width / 2) / w;
      EXPECT_FLOAT_EQ(view.pivot().x, pivotX);
      EXPECT_FLOAT_EQ(view.anchoredPosition().x,
                      bubble._overflowAnchorSettings._viewAnchoredPosition.x - w * (1 - pivotX));
      EXPECT_FLOAT_EQ(view.anchoredPosition().y, bubble._overflowAnchorSettings._viewAnchoredPosition.y);
    }
    bubble.ResetView();
  }
}

}  // namespace
}  // namespace fernwake::views
