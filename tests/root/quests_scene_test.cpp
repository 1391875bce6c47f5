// The quests in the running game over the shipped balance: the HUD's quest button with its badge of
// ongoing quests waiting to be collected, the quest popup it opens with a row per ongoing quest, and
// a collection through a row that fills the points pot and opens a Challenge card pack.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "popups/popup_manager_view.h"
#include "host/testing/pointer_actions.h"
#include "root/scene_fixture.h"
#include "views/cards/card_pack_popup.h"
#include "views/hud/hud_view.h"
#include "views/hud/hud_widgets.h"
#include "views/quests/quest_item_views.h"
#include "views/quests/quest_popup.h"

namespace fernwake::root {
namespace {

class QuestsSceneTest : public testing::ShippedGameSceneTest {
 protected:
  // A save past the initial tutorial whose points pot is one collection short of a Challenge pack.
  void SetUp() override {
    SaveWithInitialTutorialFinished();
    Open();
    persistence::StorageDictionary root = controller->GameRoot();
    persistence::StorageDictionary ongoing;
    ongoing.Set("CollectedPoints", 95);
    persistence::StorageDictionary quests;
    quests.Set("OngoingQuestsManager", ongoing);
    root.Set("QuestsManager", quests);
    SaveAndClose();
    initialTutorialFinished = false;
    BootShippedGame();
  }

  void Tap(host::GameObject& object) {
    std::string problem;
    const std::optional<host::Vector2> point = host::PlayScriptRunner::ScreenPointOf(object, problem);
    ASSERT_TRUE(point.has_value()) << problem;
    host::InputScript input(fx);
    input.Tap(*point);
    fx.Run(1);
  }

  static void Rows(host::GameObject& object, std::vector<views::OngoingQuestItemView*>& rows) {
    if (!object.activeInHierarchy()) return;
    if (auto* row = object.Get<views::OngoingQuestItemView>(); row != nullptr && row->BoundQuest() != nullptr) {
      rows.push_back(row);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) Rows(*object.GetChild(i), rows);
  }
};

TEST_F(QuestsSceneTest, TheQuestButtonCountsAchievedQuestsOpensTheListAndAFullPotOpensAChallengePack) {
  views::HUDView* hud = scene->_hudView.get();
  ASSERT_NE(hud, nullptr);
  views::HUDQuestButton* button = hud->_questButton.get();
  ASSERT_NE(button, nullptr) << "the HUD has no quest button";
  ASSERT_TRUE(button->gameObject().activeInHierarchy());
  host::GameObject& badge = button->_achievedQuestAmountBadge->gameObject();
  auto* count = badge.GetChild(0) != nullptr ? badge.GetChild(0)->Get<ui::VRNText>() : nullptr;
  ASSERT_NE(count, nullptr);
  // A park past the introduction has met one ladder's first goal already.
  const int32_t waiting = game->QuestsManager().OngoingQuestsManager().OngoingQuestsAchievedCount();
  ASSERT_EQ(waiting, 1);
  ASSERT_TRUE(badge.activeSelf());
  EXPECT_EQ(count->text(), "1");

  // Three animals fed reach the feeding ladder's first goal: one more waits.
  for (int i = 0; i < 3; ++i) game->GameStats().Buildings().AnimalsFed();
  fx.Run(1);
  ASSERT_TRUE(badge.activeSelf());
  EXPECT_EQ(count->text(), "2");

  Tap(button->gameObject());
  fx.Run(30);
  auto* popup = dynamic_cast<views::QuestPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr) << "the tap opened no quest popup";
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->_cardpackProgressBar->_progressText->text(), "95/100");
  std::vector<views::OngoingQuestItemView*> rows;
  Rows(popup->gameObject(), rows);
  ASSERT_FALSE(rows.empty()) << "the popup lists no ongoing quest";
  views::OngoingQuestItemView* achieved = nullptr;
  for (views::OngoingQuestItemView* row : rows) {
    if (row->BoundQuest()->Identifier() == "ongoingFeedAnimals") achieved = row;
  }
  ASSERT_NE(achieved, nullptr) << "no row shows the feeding quest";
  ASSERT_EQ(achieved->BoundQuest()->State(), quests::QuestState::Achieved);
  ASSERT_TRUE(achieved->_collectButton->gameObject().activeInHierarchy());

  // Its 5 points fill the pot: one Challenge pack, kept until its opening popup collects it.
  Tap(achieved->_collectButton->gameObject());
  fx.Run(120);
  EXPECT_EQ(game->QuestsManager().OngoingQuestsManager().CollectedPoints(), 0);
  const auto opened = game->CardPackManager().UnconsumedRewards();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]->CardPackType, foundation::CardPackType::Challenge);
  EXPECT_EQ(count->text(), "1") << "the building quest still waits";
  auto* pack = dynamic_cast<views::CardPackPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(pack, nullptr) << "the Challenge pack's popup does not show";
  ASSERT_NE(pack->Rewards(), nullptr);
  EXPECT_EQ(pack->Rewards()->CardPackType, foundation::CardPackType::Challenge);
  // Revealed and collected, it is gone from the save.
  using State = views::CardPackPopupCardsContent::CardsState;
  views::CardPackPopupCardsContent& cards = *pack->_cardsContent;
  auto stepUntil = [&](State state) {
    for (int i = 0; i < 120 && cards.State() != state; ++i) fx.Step();
    return cards.State() == state;
  };
  // The pack is tapped open in the opening scene first.
  for (int i = 0; i < 600 && pack->CurrentContent() == views::CardPackPopup::Content::OpeningSequence; ++i) {
    if (pack->OpeningSequenceRenderer() != nullptr) {
      const auto corners = pack->_cardPacksRenderImage->rectTransform().GetWorldCorners();
      host::PointerData tap;
      tap.position = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
      pack->_cardPacksRenderImage->gameObject().Get<views::CardPackRenderImageTaps>()->OnPointerClick(tap);
    }
    fx.Step();
  }
  ASSERT_TRUE(stepUntil(State::InitialCardsShowing));
  while (cards.RemainingRewards() > 0) {
    host::Click(cards.gameObject());
    ASSERT_TRUE(stepUntil(State::ShowingCard));
  }
  ASSERT_TRUE(stepUntil(State::ShowingLastCard));
  host::Click(cards._continueButton->gameObject());
  fx.Step(2);
  host::Click(pack->_contentOverview->_collectButton->gameObject());
  fx.Run(2);
  EXPECT_TRUE(game->CardPackManager().UnconsumedRewards().empty());

  // The pack's popup holds up no later popup: the quest popup opens again, its bar emptied.
  Tap(button->gameObject());
  fx.Run(30);
  popup = dynamic_cast<views::QuestPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr) << "the quest popup does not open after the pack";
  EXPECT_EQ(popup->_cardpackProgressBar->_progressText->text(), "0/100");
}

}  // namespace
}  // namespace fernwake::root
