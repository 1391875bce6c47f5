// The card-pack popup in the game scene on the shipped balance: a Basic pack opened with tokens is
// shown in the opening scene and tapped open, its cards revealed one tap at a time, and Collect puts its currencies into the wallets
// and its buildings into the warehouse once;
// a pack closed before Collect opens again at the next start.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "host/input/pointer_data.h"
#include "host/testing/pointer_actions.h"
#include "root/scene_fixture.h"
#include "views/cards/card_pack_popup.h"

namespace fernwake::root {
namespace {

using foundation::CardPackType;
using State = views::CardPackPopupCardsContent::CardsState;

class CardPackSceneTest : public testing::ShippedGameSceneTest {
 protected:
  views::CardPackPopup* Shown(int frames = 60) {
    for (int i = 0; i < frames; ++i) {
      if (auto* view = dynamic_cast<views::CardPackPopup*>(scene->_popupManagerView->TopPopup())) return view;
      fx.Step();
    }
    return nullptr;
  }
  void OpenBasicPack() {
    cards::CardPack* pack = game->CardPackManager().GetCardPack(CardPackType::Basic);
    ASSERT_NE(pack, nullptr);
    game->CardPackManager().EarnCardPack(*pack, true, app::Currency::Invalid());
  }
  // Taps the pack in the opening scene until it has opened and the cards come.
  bool TapOpen(views::CardPackPopup& popup) {
    for (int i = 0; i < 600 && popup.CurrentContent() == views::CardPackPopup::Content::OpeningSequence; ++i) {
      if (popup.OpeningSequenceRenderer() != nullptr) {
        const auto corners = popup._cardPacksRenderImage->rectTransform().GetWorldCorners();
        host::PointerData tap;
        tap.position = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        popup._cardPacksRenderImage->gameObject().Get<views::CardPackRenderImageTaps>()->OnPointerClick(tap);
      }
      fx.Step();
    }
    return popup.CurrentContent() == views::CardPackPopup::Content::Cards;
  }
  // How many buildings of the reward's kinds the warehouse holds as obtained from card packs.
  int32_t StoredFromPacks(const app::Reward& reward) {
    std::set<std::string> keys;
    for (const app::TARNBuildingProperties* building : reward.Buildings()) keys.insert(building->BaseKey());
    int32_t count = 0;
    for (const std::string& key : keys)
      count += game->BuildingWarehouseManager().GetObtainedBuildingCount(key, foundation::BuildingObtainSource::CardPack);
    return count;
  }
  bool StepUntil(views::CardPackPopupCardsContent& cards, State state) {
    for (int i = 0; i < 120 && cards.State() != state; ++i) fx.Step();
    return cards.State() == state;
  }
};

TEST_F(CardPackSceneTest, APackIsTappedOpenRevealedAndCollectedIntoTheWalletsAndWarehouseOnce) {
  OpenBasicPack();
  views::CardPackPopup* popup = Shown();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->Rewards(), nullptr);
  const app::Reward reward = popup->Rewards()->Reward;
  const app::Currencies before = game->GameState().Balance();
  // This fixture's pack holds a building, so the warehouse's share is checked too.
  ASSERT_FALSE(reward.Buildings().empty());
  const int32_t storedBefore = StoredFromPacks(reward);

  // The opening scene loads beside the game scene and shows the pack, tapped open.
  EXPECT_EQ(popup->CurrentContent(), views::CardPackPopup::Content::OpeningSequence);
  ASSERT_TRUE(TapOpen(*popup));
  views::CardPackPopupCardsContent& cards = *popup->_cardsContent;
  EXPECT_TRUE(cards.gameObject().activeInHierarchy());
  EXPECT_EQ(static_cast<int>(cards.UsedCards().size()), reward.Currencies().KeyCount() +
                                                           static_cast<int>(reward.Buildings().size()));
  ASSERT_TRUE(StepUntil(cards, State::InitialCardsShowing));
  while (cards.RemainingRewards() > 0) {
    host::Click(cards.gameObject());
    ASSERT_TRUE(StepUntil(cards, State::ShowingCard));
  }
  ASSERT_TRUE(StepUntil(cards, State::ShowingLastCard));
  host::Click(cards._continueButton->gameObject());
  fx.Step(2);
  ASSERT_EQ(popup->CurrentContent(), views::CardPackPopup::Content::Overview);
  EXPECT_TRUE(popup->_contentOverview->_defaultCardPacksContent->activeInHierarchy());

  host::Click(popup->_contentOverview->_collectButton->gameObject());
  fx.Run(2);
  EXPECT_TRUE(game->CardPackManager().UnconsumedRewards().empty());
  for (int i = 0; i < reward.Currencies().KeyCount(); ++i) {
    const app::Currency currency = reward.Currencies()[i];
    SCOPED_TRACE(currency.Name());
    EXPECT_EQ(game->GameState().Balance().GetValue(currency.Name()), before.GetValue(currency.Name()) + currency.Value());
  }
  EXPECT_EQ(StoredFromPacks(reward), storedBefore + static_cast<int32_t>(reward.Buildings().size()));
  // A second tap on Collect gives nothing more.
  host::Click(popup->_contentOverview->_collectButton->gameObject());
  fx.Run(2);
  EXPECT_EQ(StoredFromPacks(reward), storedBefore + static_cast<int32_t>(reward.Buildings().size()));
  for (int i = 0; i < reward.Currencies().KeyCount(); ++i) {
    const app::Currency currency = reward.Currencies()[i];
    EXPECT_EQ(game->GameState().Balance().GetValue(currency.Name()), before.GetValue(currency.Name()) + currency.Value());
  }
}

TEST_F(CardPackSceneTest, APackClosedBeforeCollectOpensAgainAtTheNextStart) {
  OpenBasicPack();
  ASSERT_NE(Shown(), nullptr);
  game->PopupManager().CloseAllPopups(true);
  fx.Run(2);
  ASSERT_EQ(game->CardPackManager().UnconsumedRewards().size(), 1u);

  Reboot();
  BootShippedGame(false);
  views::CardPackPopup* again = Shown(240);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(game->CardPackManager().UnconsumedRewards().size(), 1u);
  EXPECT_TRUE(TapOpen(*again));
  EXPECT_TRUE(again->_cardsContent->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace fernwake::root
