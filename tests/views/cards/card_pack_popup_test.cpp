/*
 * Drives the whole card pack popup with clicks, frames and seconds, from the opening scene through
 * the dealt cards to the overview. A pack is either handed to the popup by Open or waits in the
 * CardPackManager, and only a waiting one pays out on collect, so the tests about collecting and
 * restarting go through the manager. CurrentContent and the State of the cards content tell where
 * the popup stands; the helpers step frames until a state is reached and then tap. The fixture's
 * distributor, save counter and scripted video record the effects outside the popup.
 */
#include "views/cards/card_pack_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/card_pack_popup_request.h"
#include "economy/rewards/rewards_fixture.h"
#include "host/input/event_handlers.h"
#include "host/loop/screen.h"
#include "host/scenes/scene_manager.h"
#include "host/storage/resources.h"
#include "host/testing/pointer_actions.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "support/shipped_services.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/economy/gift_box_reward_popup.h"
#include "views/economy/receive_reward_popup.h"
#include "views/cards/card_pack_opening_sequence.h"
#include "views/buildings/building_image.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/cards/card_rarity_settings.h"
#include "views/readable_label.h"
#include "views/habitats/rarity_settings_asset_collection.h"

namespace fernwake::views {
namespace {

using foundation::BuildingRarity;
using foundation::BuildingType;
using foundation::CardPackType;
using State = CardPackPopupCardsContent::CardsState;

// The popup reaches the fixture's services through fx.model, which holds plain pointers to them. A
// test that replaces manager must therefore store the new address in fx.model.CardPacks before the
// popup uses it.
class CardPackPopupTest : public testing::EconomyPopupTest {
 protected:
  CardPackPopupTest() {
    fx.model.Balance = &balance.properties;
    fx.model.CardPacks = manager.get();
    fx.model.VideoAds1 = &video;
    fx.Initialize({CardPackPopup::Template(), GiftBoxRewardPopup::Template(), ReceiveRewardPopup::Template()});
    Logs().Clear();
  }
  // The manager is a member of this class and is destroyed before the base fixture, so the model's
  // pointer to it is cleared first.
  ~CardPackPopupTest() override { fx.model.CardPacks = nullptr; }

  // Without arguments this is a first start with the shipped packs; a node from Serialize stands
  // for a restart. The saveNow callback only counts, so a test can check that one action causes
  // exactly one save.
  std::unique_ptr<cards::CardPackManager> MakeManager(persistence::StorageDictionary node = {},
                                                      const app::CardPackManagerProperties* packs = nullptr) {
    return std::make_unique<cards::CardPackManager>(
        std::move(node), packs ? *packs : balance.properties.CardPackManagerProperties(),
        balance.properties.BuildingPropertiesList(),
        balance.properties.AllCardProperties(), balance.properties.AllAnimalProperties(),
        cards::CardPackManager::Services{.gameState = balance.gameState,
                                         .gameStats = balance.stats,
                                         .routineRunner = balance.runner,
                                         .popupManager = fx.Manager(),
                                         .videoAdsManager = video,
                                         .rewardDistributor = distributor,
                                         .saveNow = [this] { ++saves; }});
  }
  const app::TARNBuildingProperties* Find(BuildingType type, BuildingRarity rarity) const {
    const auto found = balance.properties.BuildingPropertiesList().GetAllBuildingProperties(
        [&](const app::TARNBuildingProperties& b) { return b.BuildingType() == type && b.BuildingRarity() == rarity; });
    return found.empty() ? nullptr : found.front();
  }
  // Returns the first card whose animal has the rarity, by matching the animal types of the two
  // lists, and an empty name if there is none.
  std::string CardOf(foundation::AnimalRarity rarity) const {
    for (const app::CardProperties& card : balance.properties.AllCardProperties())
      for (const app::AnimalProperties& animal : balance.properties.AllAnimalProperties())
        if (animal.AnimalType() == card.AnimalType() && animal.AnimalRarity() == rarity) return card.CurrencyName();
    return {};
  }
  std::shared_ptr<cards::CardPackRewards> Pack(CardPackType type, app::Reward reward, app::Reward bonus = {}) {
    auto rewards = std::make_shared<cards::CardPackRewards>();
    rewards->CardPackType = type;
    rewards->Reward = std::move(reward);
    rewards->BonusReward = std::move(bonus);
    return rewards;
  }
  CardPackPopup& Open(const std::shared_ptr<cards::CardPackRewards>& rewards) {
    // The two steps let the requested popup be created before it is looked up. The view keeps it
    // under its type key and shows the same object again later, so a reference from an earlier
    // call can still be used after the popup has closed.
    fx.Manager().RequestSinglePopup(std::make_shared<app::CardPackPopupRequest>(rewards));
    fx.Step(2);
    auto it = fx.view.CreatedPopups().find(std::string(CardPackPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<CardPackPopup&>(*it->second);
  }
  // A pack the manager holds waiting (as after a restart), in the popup the manager opens for it.
  CardPackPopup& OpenWaiting(const std::shared_ptr<cards::CardPackRewards>& rewards) {
    persistence::StorageDictionary node;
    // Stores the pack in the form a saved manager has, so the new manager restores it like a pack
    // left over from an earlier run. Changes to the pack must be made before this point, as the
    // manager works on its own restored copy.
    node.Set(cards::CardPackManager::UnconsumedRewardsKey, std::vector<persistence::StorageDictionary>{rewards->Serialize()},
             [](const persistence::StorageDictionary& n) { return n; });
    // Cleared first because the assignment below destroys the old manager, and the model would
    // otherwise keep pointing at it until the new address is set.
    fx.model.CardPacks = nullptr;
    manager = MakeManager(node);
    // The restored pack's popup opened at once, before the popups could know the new manager: close
    // it and show the waiting pack again, as the manager does at a start.
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
    fx.model.CardPacks = manager.get();
    EXPECT_EQ(manager->UnconsumedRewards().size(), 1u);
    manager->ShowPopup(manager->UnconsumedRewards().front(), false);
    fx.Step(2);
    auto it = fx.view.CreatedPopups().find(std::string(CardPackPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<CardPackPopup&>(*it->second);
  }
  // Steps until the cards content reaches the state, at most `frames` frames.
  bool StepUntil(CardPackPopupCardsContent& cards, State state, int frames = 40) {
    // The state is tested before a frame is run, so a state already reached costs no frame. A
    // state that comes and goes within one frame is missed, and the loop then runs to its limit.
    for (int i = 0; i < frames && cards.State() != state; ++i) fx.Step();
    return cards.State() == state;
  }
  // Taps through every card to the continue button, and on to the overview.
  void RevealAll(CardPackPopup& popup) {
    CardPackPopupCardsContent& cards = *popup._cardsContent;
    ASSERT_TRUE(StepUntil(cards, State::InitialCardsShowing));
    // Waiting for ShowingCard after each click makes one click flip one card; a click during a
    // flip would land it and start the next. The count reaches 0 when the last card has landed,
    // and the move to ShowingLastCard then comes by itself. A failed ASSERT leaves only this
    // helper, so several callers check CurrentContent afterwards.
    while (cards.RemainingRewards() > 0) {
      host::Click(cards.gameObject());
      ASSERT_TRUE(StepUntil(cards, State::ShowingCard));
    }
    ASSERT_TRUE(StepUntil(cards, State::ShowingLastCard));
    ASSERT_TRUE(cards._continueButton->gameObject().activeInHierarchy());
    host::Click(cards._continueButton->gameObject());
    fx.Step();
  }
  bool PackPopupShown() {
    // A null top request or one of another kind gives null from the cast, and so false.
    return dynamic_cast<const app::CardPackPopupRequest*>(fx.Manager().TopPopupRequest().get()) != nullptr;
  }
  static std::string ShownText(const host::Ref<ui::VRNText>& text) { return text ? text->text() : "<none>"; }

  void Run(double seconds) { fx.ui.fx.Run(seconds); }
  // The opening scene as the game registers it, or another builder in its place.
  static void RegisterOpeningScene(host::SceneBuilder builder = &BuildCardPackOpeningScene) {
    // The popup loads its scene by this name when it opens, so a test has to register the builder
    // before it opens the pack.
    host::SceneManager::Register(CardPackPopup::OpeningSequenceSceneName, std::move(builder));
  }
  bool StepUntilShown(CardPackPopup& popup, int frames = 10) {
    for (int i = 0; i < frames && popup.OpeningSequenceRenderer() == nullptr; ++i) fx.Step();
    return popup.OpeningSequenceRenderer() != nullptr;
  }
  static bool OpeningSceneOpen() {
    return host::SceneManager::GetSceneByName(CardPackPopup::OpeningSequenceSceneName).IsValid();
  }
  // A tap on the popup's picture of the scene, at a point in 0..1 of the picture.
  static void TapPicture(CardPackPopup& popup, host::Vector2 at = {0.5f, 0.5f}) {
    // Interpolates between the opposite corners 0 and 2, so 0.5, 0.5 is the middle of the picture
    // and 0.02, 0.02 lies close to corner 0. The click goes directly to the picture's tap
    // component, and its position decides whether the pack is hit.
    const auto corners = popup._cardPacksRenderImage->rectTransform().GetWorldCorners();
    host::PointerData data;
    data.position = {corners[0].x + (corners[2].x - corners[0].x) * at.x,
                     corners[0].y + (corners[2].y - corners[0].y) * at.y};
    popup._cardPacksRenderImage->gameObject().Get<CardPackRenderImageTaps>()->OnPointerClick(data);
  }

  fernwake::testing::ShippedGameServices balance{fernwake::testing::ShippedRoutines::OnEngine, "FRIEND-1"};
  economy::testing::ScriptedVideoBudget video;
  economy::RewardDistributor distributor{persistence::StorageDictionary{}, balance.properties.BuildingPropertiesList(),
                                         balance.properties.WalkerPropertiesList()};
  int saves = 0;
  // Declared last because its initializer hands out balance, video and distributor and a callback
  // that raises saves, and members are initialized in the order they are declared. The constructor
  // body then stores its address in the model.
  std::unique_ptr<cards::CardPackManager> manager = MakeManager();
};

TEST_F(CardPackPopupTest, WithoutTheOpeningSceneThreeCurrenciesAndABuildingDealFourCardsAndRevealInOrder) {
  const app::TARNBuildingProperties* habitat = Find(BuildingType::Habitat, BuildingRarity::Rare);
  ASSERT_NE(habitat, nullptr);
  const std::string card = CardOf(foundation::AnimalRarity::Common);
  CardPackPopup& popup =
      Open(Pack(CardPackType::Basic, app::Reward(app::Currencies{{"Gold", 5}, {card, 2}, {"Cash", 300}}, habitat)));

  // The sequence cannot show: the popup goes straight to the cards, and says why.
  EXPECT_EQ(popup.CurrentContent(), CardPackPopup::Content::Cards);
  EXPECT_FALSE(popup._openingSequenceContent->activeInHierarchy());
  EXPECT_TRUE(popup._cardsContent->gameObject().activeInHierarchy());
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Warning, "CardPackOpeningSequence"));

  CardPackPopupCardsContent& cards = *popup._cardsContent;
  // Three currencies and one building make four cards; an amount, such as 300 Cash, adds none.
  ASSERT_EQ(cards.UsedCards().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(cards.UsedCards()[i]->gameObject().activeInHierarchy());
    EXPECT_EQ(cards.UsedCards()[i]->gameObject().name, "Card(" + std::to_string(i) + ")");
    EXPECT_FLOAT_EQ(cards.UsedCards()[i]->gameObject().transform().localPosition().y, 5.0f * static_cast<float>(i));
  }
  // A tap while the deck is dealt flips nothing.
  host::Click(cards.gameObject());
  EXPECT_EQ(cards.State(), State::CardsEntering);
  ASSERT_TRUE(StepUntil(cards, State::InitialCardsShowing));
  EXPECT_TRUE(cards._tapToRevealText->activeInHierarchy());
  EXPECT_TRUE(cards._facedownCard->gameObject().activeInHierarchy());

  // The card face up after each flip, in order: the currencies as given, then the building.
  std::vector<std::string> revealed;
  // RemainingRewards falls as a card lands, so the loop ends with the fourth card face up. A
  // revealed card shows either a building or a currency, and the building pointer tells which.
  while (cards.RemainingRewards() > 0) {
    host::Click(cards.gameObject());
    ASSERT_TRUE(StepUntil(cards, State::ShowingCard));
    RevealedCardView& next = *cards._revealedCardNext;
    ASSERT_TRUE(next.gameObject().activeInHierarchy());
    revealed.push_back(next.Shown().building ? next.Shown().building->BaseKey() : next.Shown().currency.Name());
  }
  EXPECT_EQ(revealed, (std::vector<std::string>{"Gold", card, "Cash", habitat->BaseKey()}));
  // A card shows its amount and its animal's rarity; a building its rarity.
  EXPECT_EQ(ShownText(cards._revealedCardNext->_cardRarityText), "Rare");
  ASSERT_TRUE(StepUntil(cards, State::ShowingLastCard));
  EXPECT_FALSE(cards._tapToRevealText->activeInHierarchy());
  EXPECT_TRUE(cards._continueButton->gameObject().activeInHierarchy());
}

TEST_F(CardPackPopupTest, AnEmptyPackHasNoCardToRevealAndGoesOnToTheContinueButton) {
  CardPackPopup& popup = Open(Pack(CardPackType::Basic, app::Reward()));
  CardPackPopupCardsContent& cards = *popup._cardsContent;
  EXPECT_TRUE(cards.UsedCards().empty());
  // No click is sent: with nothing to deal, the cards content reaches its last state by itself,
  // and the player is not left waiting for a card.
  ASSERT_TRUE(StepUntil(cards, State::ShowingLastCard));
  EXPECT_TRUE(cards._continueButton->gameObject().activeInHierarchy());
}

TEST_F(CardPackPopupTest, ATapDuringAFlipLandsItAndFlipsTheNextButNotWhileTheLastFlips) {
  CardPackPopup& popup = Open(Pack(CardPackType::Basic, app::Reward(app::Currencies{{"Gold", 5}, {"Cash", 300}})));
  CardPackPopupCardsContent& cards = *popup._cardsContent;
  ASSERT_TRUE(StepUntil(cards, State::InitialCardsShowing));
  host::Click(cards.gameObject());
  EXPECT_EQ(cards.State(), State::FlippingCard);
  // The count falls when a card lands, not when its flip starts: it is still 2 with the gold in
  // the air. The next click lands the gold, giving 1, and starts the cash, which is now the last
  // card; further clicks leave the count at 1 until it has landed.
  EXPECT_EQ(cards.RemainingRewards(), 2);
  // The second tap lands the gold and flips the cash at once.
  host::Click(cards.gameObject());
  EXPECT_EQ(cards.State(), State::FlippingCard);
  EXPECT_EQ(cards.RemainingRewards(), 1);
  EXPECT_EQ(cards._revealedCardNext->Shown().currency.Name(), "Cash");
  // The last card is in flight: taps wait for it.
  host::Click(cards.gameObject());
  EXPECT_EQ(cards.RemainingRewards(), 1);
  ASSERT_TRUE(StepUntil(cards, State::ShowingLastCard));
  EXPECT_EQ(cards.RemainingRewards(), 0);
}

TEST_F(CardPackPopupTest, CollectHandsTheMainRewardAndTheBonusOnlyWhenWonAndClosesThePopup) {
  for (bool won : {false, true}) {
    SCOPED_TRACE(won ? "bonus won" : "bonus not won");
    // Both rounds pay into the same distributor, so the second starts with the first one's reward
    // still pending, and the check is made against this count.
    const size_t before = distributor.PendingRewards().size();
    auto rewards = Pack(CardPackType::Free, app::Reward(app::Currencies{{"Cash", 100}}),
                        app::Reward(app::Currencies{{"Gold", 7}}));
    // Set before OpenWaiting, which serializes the pack: the flag has to survive that store for
    // the 7 Gold to be paid.
    rewards->BonusRewardGiven = won;
    // Only a pack still waiting pays out.
    CardPackPopup& popup = OpenWaiting(rewards);
    RevealAll(popup);
    ASSERT_EQ(popup.CurrentContent(), CardPackPopup::Content::Overview);
    EXPECT_TRUE(popup._contentOverview->_freeCardPackContent->activeInHierarchy());
    EXPECT_FALSE(popup._contentOverview->_defaultCardPacksContent->activeInHierarchy());
    // A bonus won with a video shows in the buttons; otherwise the video button offers it.
    CardPackPopupButtonsView& buttons = *popup._contentOverview->_buttonsView;
    EXPECT_EQ(buttons._bonusCurrencyRewardView->gameObject().activeInHierarchy(), won);
    EXPECT_EQ(buttons._watchVideoButton->gameObject().activeInHierarchy(), !won);

    host::Click(popup._contentOverview->_collectButton->gameObject());
    fx.Step(3);
    EXPECT_EQ(popup.Rewards(), nullptr);
    EXPECT_FALSE(PackPopupShown());
    const auto& pending = distributor.PendingRewards();
    ASSERT_EQ(pending.size(), before + 1);
    // The main reward and a won bonus arrive as one pending reward: 100 Cash with 7 Gold, or with
    // 0 when the bonus was not won. The manager's list is empty afterwards, so the pack no longer
    // waits for a payout.
    EXPECT_EQ(pending.back().Reward().Currencies().GetValue("Cash"), 100);
    EXPECT_EQ(pending.back().Reward().Currencies().GetValue("Gold"), won ? 7 : 0);
    EXPECT_TRUE(manager->UnconsumedRewards().empty());
  }
}

TEST_F(CardPackPopupTest, APackClosedBeforeCollectStaysWithTheManagerAcrossARestart) {
  const app::CardPackProperties* basic =
      balance.properties.CardPackManagerProperties().GetCardPackProperties(CardPackType::Basic);
  ASSERT_NE(basic, nullptr);
  cards::CardPack* pack = manager->GetCardPack(CardPackType::Basic);
  ASSERT_NE(pack, nullptr);
  // Earning through the manager, unlike Open, puts the pack in its list of unconsumed rewards,
  // where closing the popup must leave it.
  manager->EarnCardPack(*pack, true, app::Currency::Invalid());
  fx.Step(2);
  ASSERT_TRUE(PackPopupShown());
  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  EXPECT_EQ(manager->UnconsumedRewards().size(), 1u);
  EXPECT_TRUE(distributor.PendingRewards().empty());

  // The node is taken before Release, and the second manager built from it must bring the pack
  // back and open its popup without being asked.
  persistence::StorageDictionary saved = manager->Serialize();
  manager->Release();
  manager = MakeManager(saved);
  fx.model.CardPacks = manager.get();
  fx.Step(2);
  ASSERT_EQ(manager->UnconsumedRewards().size(), 1u);
  EXPECT_TRUE(PackPopupShown());
}

TEST_F(CardPackPopupTest, TheDefaultOverviewHighlightsALegendaryHabitatAndReopeningBuildsNoNewViews) {
  const app::TARNBuildingProperties* legendary = Find(BuildingType::Habitat, BuildingRarity::Legendary);
  const app::TARNBuildingProperties* common = Find(BuildingType::Decoration, BuildingRarity::Common);
  ASSERT_NE(legendary, nullptr);
  ASSERT_NE(common, nullptr);
  // The legendary habitat stands second here, so the highlight checked below follows from its type
  // and rarity and not from its place.
  const std::vector<const app::TARNBuildingProperties*> both{common, legendary};
  const app::Reward reward(app::Currencies{{"Cash", 500}, {"Gold", 3}, {"BasicToken", 2}, {"Shovel", 1}}, both);

  CardPackPopup& popup = Open(Pack(CardPackType::Wild, reward));
  RevealAll(popup);
  CardPackPopupContentOverview& overview = *popup._contentOverview;
  ASSERT_EQ(popup.CurrentContent(), CardPackPopup::Content::Overview);
  EXPECT_TRUE(overview._defaultCardPacksContent->activeInHierarchy());
  EXPECT_TRUE(overview._highlightedBuildingRewardView->gameObject().activeInHierarchy());
  EXPECT_EQ(overview._highlightedBuildingRewardView->Shown(), legendary);
  EXPECT_TRUE(overview._leftColumnCurrenciesContainer->gameObject().activeInHierarchy());
  EXPECT_FALSE(overview._rightColumnCurrenciesContainer->gameObject().activeInHierarchy());
  EXPECT_FALSE(ShownText(overview._titleText).empty());
  // Every reward is placed once.
  EXPECT_EQ(overview.ShownEntries().size(), 6u);
  // The created numbers count views built and the inUse numbers those handed out. After the close
  // inUse must fall to 0, and showing the same reward again must take the returned views, so
  // created stays at this value. A view that was not returned would make the second showing build
  // another.
  const size_t built = overview.ScrollableViews().created + overview.CurrencyViews().created;
  EXPECT_GT(built, 0u);

  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  EXPECT_EQ(overview.ScrollableViews().inUse + overview.CurrencyViews().inUse, 0u);
  CardPackPopup& again = Open(Pack(CardPackType::Wild, reward));
  RevealAll(again);
  EXPECT_EQ(&again, &popup);
  EXPECT_EQ(overview.ScrollableViews().created + overview.CurrencyViews().created, built);
  EXPECT_EQ(cards::CardPack::NameKey(CardPackType::Wild), "legendary_pack");
}

TEST_F(CardPackPopupTest, WithTheRewardedInterstitialTheGiftBoxOffersOnlyABonusLeftToWinAndAWonOneIsSaved) {
  // The shipped packs with the gift box switched on.
  std::string text = *host::Resources::LoadText("fern.objects.properties");
  const std::string off = "cardPacks.hasRewardedInterstitial = false";
  // Calling replace with the position npos would throw, so the text must hold this line exactly as
  // written, spaces included.
  ASSERT_NE(text.find(off), std::string::npos);
  text.replace(text.find(off), off.size(), "cardPacks.hasRewardedInterstitial = true");
  auto tree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
  const app::CardPackManagerProperties packs(*tree);
  ASSERT_TRUE(packs.HasRewardedInterstitial());
  // The switch belongs to the properties a manager is built with, so the fixture's manager has to
  // be replaced, and the model needs the new address before the popup opens.
  manager->Release();
  manager = MakeManager({}, &packs);
  fx.model.CardPacks = manager.get();

  const auto giftBox = [this]() {
    return std::dynamic_pointer_cast<app::GiftBoxRewardPopupRequest>(fx.Manager().TopPopupRequest());
  };
  struct Case {
    const char* name;
    bool bonus;
    bool given;
    bool offered;
  };
  for (const Case& c : {Case{"no bonus", false, false, false}, Case{"a bonus already given", true, true, false},
                        Case{"a bonus to win", true, false, true}}) {
    SCOPED_TRACE(c.name);
    auto rewards = Pack(CardPackType::Basic, app::Reward(app::Currencies{{"Cash", 100}}),
                        c.bonus ? app::Reward(app::Currencies{{"Gold", 7}}) : app::Reward());
    rewards->BonusRewardGiven = c.given;
    CardPackPopup& popup = Open(rewards);
    RevealAll(popup);
    const auto box = giftBox();
    // The continue button leads to one of two places: the gift box if there is a bonus that is not
    // given yet, otherwise the overview. The two checks together fix that exactly one of them
    // happens.
    EXPECT_EQ(box != nullptr, c.offered);
    EXPECT_EQ(popup.CurrentContent() == CardPackPopup::Content::Overview, !c.offered);
    if (box != nullptr) {
      ASSERT_TRUE(box->HasRewardedInterstitial);
      EXPECT_EQ(box->GiftBoxType, foundation::GiftBoxType::WhiteRed);
      box->OnContinueCallback();
      const auto receive = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(fx.Manager().TopPopupRequest());
      ASSERT_NE(receive, nullptr);
      EXPECT_FALSE(receive->DistributeRewards);
      EXPECT_EQ(receive->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::CardPackBonus);
      const int savesBefore = saves;
      // DistributeRewards is false because the bonus is paid together with the main reward at
      // collect. Collecting here only marks the bonus as given and saves once, so the win is
      // recorded before the pack itself is collected.
      receive->OnCollect(receive->Reward);
      EXPECT_TRUE(rewards->BonusRewardGiven);
      EXPECT_EQ(saves, savesBefore + 1);
      EXPECT_EQ(popup.CurrentContent(), CardPackPopup::Content::Overview);
    }
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
  }
}

TEST_F(CardPackPopupTest, AFreePackBonusWonWithAVideoIsShownGivenAndSavedAndAFailedVideoChangesNothing) {
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "the video watched" : "the video failed");
    // The scripted budget answers the video request with this flag, so both rounds run the same
    // steps up to the result.
    video.watched = watched;
    auto rewards = Pack(CardPackType::Free, app::Reward(app::Currencies{{"Cash", 100}}),
                        app::Reward(app::Currencies{{"Gold", 7}}));
    CardPackPopup& popup = Open(rewards);
    RevealAll(popup);
    CardPackPopupButtonsView& buttons = *popup._contentOverview->_buttonsView;
    ASSERT_TRUE(buttons._watchVideoButton->gameObject().activeInHierarchy());
    const int savesBefore = saves;
    buttons._watchVideoButton->OnClicked();
    fx.Step();
    const auto box = std::dynamic_pointer_cast<app::GiftBoxRewardPopupRequest>(fx.Manager().TopPopupRequest());
    // Only a watched video opens a gift box, and this one has HasRewardedInterstitial off, unlike
    // the box that follows the continue button. After a failed video the button stays, so the
    // player can try again, and neither the pack's flag nor the save count moves.
    EXPECT_EQ(box != nullptr, watched);
    if (box != nullptr) {
      EXPECT_FALSE(box->HasRewardedInterstitial);
      EXPECT_FALSE(buttons._watchVideoButton->gameObject().activeInHierarchy());
      box->OnContinueCallback();
      const auto receive = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(fx.Manager().TopPopupRequest());
      ASSERT_NE(receive, nullptr);
      EXPECT_FALSE(receive->DistributeRewards);
      receive->OnCollect(receive->Reward);
      fx.Step();
      EXPECT_TRUE(buttons._bonusCurrencyRewardView->gameObject().activeInHierarchy());
    } else {
      EXPECT_TRUE(buttons._watchVideoButton->gameObject().activeInHierarchy());
    }
    EXPECT_EQ(rewards->BonusRewardGiven, watched);
    EXPECT_EQ(saves, savesBefore + (watched ? 1 : 0));
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
  }
}

TEST_F(CardPackPopupTest, ACardWithoutRecordsIsRevealedAsAPlainCurrencyWithAnError) {
  CardPackPopup& popup = Open(Pack(CardPackType::Basic, app::Reward(app::Currencies{{"LostCard", 2}})));
  CardPackPopupCardsContent& cards = *popup._cardsContent;
  ASSERT_TRUE(StepUntil(cards, State::InitialCardsShowing));
  host::Click(cards.gameObject());
  ASSERT_TRUE(StepUntil(cards, State::ShowingCard));
  EXPECT_TRUE(Logs().Contains(host::LogLevel::Error, "LostCard"));
  // The amount is shown as for a plain currency. The rarity label is there but empty, which
  // ShownText keeps apart from a missing label, and neither the rare nor the legendary effect is
  // armed.
  EXPECT_EQ(ShownText(cards._revealedCardNext->_amountText), "2");
  EXPECT_EQ(ShownText(cards._revealedCardNext->_cardRarityText), "");
  EXPECT_FALSE(cards._revealedCardNext->RareArmed() || cards._revealedCardNext->LegendaryArmed());
}


TEST_F(CardPackPopupTest, ThePackOpensOnTapsThrowsACardPerRewardAndThenDealsTheCards) {
  RegisterOpeningScene();
  const app::TARNBuildingProperties* habitat = Find(BuildingType::Habitat, BuildingRarity::Rare);
  ASSERT_NE(habitat, nullptr);
  CardPackPopup& popup =
      Open(Pack(CardPackType::Explore, app::Reward(app::Currencies{{"Gold", 5}, {"Cash", 300}, {"XP", 9}}, habitat)));
  EXPECT_EQ(popup.CurrentContent(), CardPackPopup::Content::OpeningSequence);
  // The popup is at the opening sequence at once, but its renderer is there only after the scene
  // has loaded, which may take some frames.
  ASSERT_TRUE(StepUntilShown(popup));
  CardPackOpeningSequenceRenderer& renderer = *popup.OpeningSequenceRenderer();
  CardPackView& pack = *renderer._explorePackView;
  EXPECT_EQ(renderer.ShownView(), &pack);
  for (CardPackView* other : {renderer._freePackView.get(), renderer._basicPackView.get(),
                              renderer._wildPackView.get(), renderer._challengePackView.get()})
    EXPECT_FALSE(other->gameObject().activeSelf());
  fx.Step();
  // The picture shows what the scene's camera draws into its texture.
  ASSERT_NE(renderer.RenderTexture(), nullptr);
  EXPECT_TRUE(popup._cardPacksRenderImage->gameObject().activeInHierarchy());
  EXPECT_EQ(popup._cardPacksRenderImage->texture(), renderer.RenderTexture()->texture());
  EXPECT_EQ(host::TargetTextureOf(*renderer._camera), renderer.RenderTexture());

  // The animator's integer is the tap counter, so this reads the number the animation itself goes
  // by.
  const auto taps = [&] { return pack._packAnimator->GetInteger(CardPackView::AmountTappedParameter); };
  Run(0.5);  // the pack has entered
  // Beside the pack a tap does nothing; on it, one tap counts until its delay has run.
  TapPicture(popup, {0.02f, 0.02f});
  EXPECT_EQ(taps(), 0);
  // Two taps in a row count once because the delay of the first is still running; 0.3 seconds
  // later the next one counts. Without the waits between the taps below, taps would be lost and
  // the pack would not open at the third.
  TapPicture(popup);
  TapPicture(popup);
  EXPECT_EQ(taps(), 1);
  Run(0.3);
  TapPicture(popup);
  EXPECT_EQ(taps(), 2);
  Run(0.3);
  TapPicture(popup);
  fx.Step();
  // The third tap opens it: the opening timeline plays to its burst.
  EXPECT_EQ(pack._packAnimator->currentState()->name, "Opening");
  EXPECT_TRUE(pack._playableDirector->isPlaying());
  // A fourth tap still counts, a fifth changes nothing.
  Run(0.3);
  // Follows the rule of CardPackTapCount: 3 leads to 4, and 4 has no next count, so the fifth tap
  // leaves the value at 4.
  TapPicture(popup);
  Run(0.3);
  TapPicture(popup);
  EXPECT_EQ(taps(), 4);
  EXPECT_EQ(popup.CurrentContent(), CardPackPopup::Content::OpeningSequence);
  // The burst throws one card per reward: three currencies and a building.
  for (int i = 0; i < 3 && pack._cardParticles->particleCount() == 0; ++i) fx.Step();
  EXPECT_EQ(popup.CurrentContent(), CardPackPopup::Content::OpeningSequence);
  EXPECT_EQ(pack._cardParticles->particleCount(), 4);

  // The finishing signal ends the sequence: the cards come and the scene goes.
  Run(1.0);
  EXPECT_EQ(popup.CurrentContent(), CardPackPopup::Content::Cards);
  EXPECT_FALSE(popup._cardPacksRenderImage->gameObject().activeInHierarchy());
  EXPECT_EQ(popup.OpeningSequenceRenderer(), nullptr);
  fx.Step(2);
  EXPECT_FALSE(OpeningSceneOpen());
  CardPackPopupCardsContent& cards = *popup._cardsContent;
  EXPECT_EQ(cards.UsedCards().size(), 4u);
  ASSERT_TRUE(StepUntil(cards, State::InitialCardsShowing));
}

TEST_F(CardPackPopupTest, AScreenSizeChangeWhileThePackShowsReplacesTheTextureThePictureShows) {
  RegisterOpeningScene();
  CardPackPopup& popup = Open(Pack(CardPackType::Basic, app::Reward(app::Currencies{{"Cash", 300}})));
  ASSERT_TRUE(StepUntilShown(popup));
  CardPackOpeningSequenceRenderer& renderer = *popup.OpeningSequenceRenderer();
  fx.Step();
  // Holding the shared pointer keeps the old object alive after the renderer has dropped it, so
  // IsCreated can still be asked below.
  const std::shared_ptr<host::RenderTexture> first = renderer.RenderTexture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width(), host::Screen::width());
  EXPECT_EQ(first->height(), host::Screen::height());
  EXPECT_EQ(first->depth(), 24);
  fx.Step(3);
  EXPECT_EQ(renderer.RenderTexture(), first);  // the same screen keeps its texture

  // Changes the shared screen facts; the same 120 are taken off at the end so that later tests see
  // the old width. The next frame must release the old texture, build one of the new width and
  // hand it to both the camera and the picture, or the picture would go on showing the released
  // one.
  host::Screen::Facts().width += 120;
  fx.Step();
  const std::shared_ptr<host::RenderTexture> second = renderer.RenderTexture();
  ASSERT_NE(second, first);
  EXPECT_FALSE(first->IsCreated());
  EXPECT_TRUE(second->IsCreated());
  EXPECT_EQ(second->width(), host::Screen::width());
  EXPECT_EQ(popup._cardPacksRenderImage->texture(), second->texture());
  EXPECT_EQ(host::TargetTextureOf(*renderer._camera), second);
  host::Screen::Facts().width -= 120;
}

TEST_F(CardPackPopupTest, AnOpeningSceneThatCannotShowThePackGoesStraightToTheCards) {
  struct Case {
    const char* name;
    host::SceneBuilder builder;
    const char* warning;
  };
  const Case cases[] = {
      {"a scene without its renderer", [] { host::GameObject::Create("Nothing"); }, "has no sequence renderer"},
      {"a renderer without the pack's view",
       [] {
         BuildCardPackOpeningScene();
         // The pack opened below is a Basic one, so this clears exactly the view it needs, while
         // the renderer itself is still found.
         host::FindFirst<CardPackOpeningSequenceRenderer>(true)->_basicPackView = nullptr;
       },
       "cannot show the pack"},
      {"a scene whose building fails", [] { throw std::runtime_error("broken"); }, "has no sequence renderer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round puts another builder under the same scene name. The log is cleared too, because
    // the first and the third case expect the same words and an old line would satisfy the check.
    RegisterOpeningScene(c.builder);
    Logs().Clear();
    CardPackPopup& popup = Open(Pack(CardPackType::Basic, app::Reward(app::Currencies{{"Cash", 300}})));
    for (int i = 0; i < 10 && popup.CurrentContent() == CardPackPopup::Content::OpeningSequence; ++i) fx.Step();
    // The three failures must end the same way: at the cards, with the reason logged and the scene
    // unloaded. A popup that went on waiting for the renderer would keep the player from the
    // rewards.
    EXPECT_EQ(popup.CurrentContent(), CardPackPopup::Content::Cards);
    EXPECT_TRUE(Logs().Contains(host::LogLevel::Warning, c.warning));
    fx.Step(2);
    EXPECT_FALSE(OpeningSceneOpen());
    ASSERT_TRUE(StepUntil(*popup._cardsContent, State::InitialCardsShowing));
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
  }
}

TEST_F(CardPackPopupTest, ClosingDuringTheSequenceUnloadsTheSceneAndLeavesThePackWithTheManager) {
  RegisterOpeningScene();
  for (bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "closed while the pack shows" : "closed while the scene loads");
    cards::CardPack* pack = manager->GetCardPack(CardPackType::Basic);
    ASSERT_NE(pack, nullptr);
    manager->EarnCardPack(*pack, true, app::Currency::Invalid());
    const std::string key(CardPackPopup::Type.Key());
    // Stops at the first frame that has the popup, which keeps the first round ahead of the
    // scene's loading. In the second round the popup object still exists from the first, so no
    // frame is run here and StepUntilShown does the waiting.
    for (int i = 0; i < 5 && fx.view.CreatedPopups().find(key) == fx.view.CreatedPopups().end(); ++i) fx.Step();
    auto it = fx.view.CreatedPopups().find(key);
    ASSERT_NE(it, fx.view.CreatedPopups().end());
    auto& popup = dynamic_cast<CardPackPopup&>(*it->second);
    if (loaded) {
      ASSERT_TRUE(StepUntilShown(popup));
    } else {
      ASSERT_EQ(popup.OpeningSequenceRenderer(), nullptr);
      ASSERT_EQ(popup.CurrentContent(), CardPackPopup::Content::OpeningSequence);
    }
    fx.Manager().CloseAllPopups(true);
    // A scene still loading goes as soon as it has loaded.
    fx.Step(12);
    EXPECT_FALSE(OpeningSceneOpen());
    EXPECT_EQ(manager->UnconsumedRewards().size(), 1u);
    // Takes the pack out, so the next round again finds exactly one waiting pack and not two.
    manager->ConsumeRewards(manager->UnconsumedRewards().front());
    fx.Step(2);
  }
}

TEST_F(CardPackPopupTest, ScrollableRewardsAreDressedByTheSettingsOfTheirRarity) {
  // Each call makes a new sprite object, so comparing the pointers below tells the rare frame from
  // the common one although both use the same white texture.
  auto sprite = [] { return host::Sprite::Create(host::Texture::whiteTexture(), {0, 0, 4, 4}, {0.5f, 0.5f}, 4); };
  auto rare = std::make_shared<RaritySettings>();
  rare->FrameSprite = sprite();
  rare->BorderSprite = sprite();
  auto common = std::make_shared<RaritySettings>();
  // The common settings get no border sprite, which is why a common cell must have its border
  // image switched off.
  common->FrameSprite = sprite();
  RaritySettingsAssetCollection settings;
  settings.Assets().emplace_back(foundation::VisualRarity::Rare, rare);
  settings.Assets().emplace_back(foundation::VisualRarity::Common, common);
  // The popup is not handed this collection, so it must be initialized before Open for the cells
  // to find it; ResetForTesting at the end takes it away from later tests.
  settings.Initialize();

  const app::TARNBuildingProperties* legendary = Find(BuildingType::Habitat, BuildingRarity::Legendary);
  const app::TARNBuildingProperties* rareHabitat = Find(BuildingType::Habitat, BuildingRarity::Rare);
  const app::TARNBuildingProperties* decoration = Find(BuildingType::Decoration, BuildingRarity::Common);
  ASSERT_TRUE(legendary && rareHabitat && decoration);
  const std::vector<const app::TARNBuildingProperties*> buildings{decoration, rareHabitat, legendary};
  CardPackPopup& popup = Open(Pack(CardPackType::Wild, app::Reward(app::Currencies{{"Cash", 500}}, buildings)));
  RevealAll(popup);
  // The legendary habitat is highlighted; the other two are listed, each in its rarity's look.
  std::vector<const CardPackPopupScrollableRewardView*> listed;
  for (const auto* view : popup._contentOverview->_scrollableRewardsParent->GetAllInChildren<CardPackPopupScrollableRewardView>())
    if (view->gameObject().activeInHierarchy()) listed.push_back(view);
  // Of the four rewards, the highlighted habitat and the Cash have places of their own, which
  // leaves two for the list.
  ASSERT_EQ(listed.size(), 2u);
  for (const CardPackPopupScrollableRewardView* view : listed) {
    const bool isRare = view->Shown().building == rareHabitat;
    SCOPED_TRACE(view->Shown().building->BaseKey());
    EXPECT_EQ(view->ShownRarity(), isRare ? foundation::VisualRarity::Rare : foundation::VisualRarity::Common);
    EXPECT_EQ(view->_frameImage->sprite(), isRare ? rare->FrameSprite : common->FrameSprite);
    EXPECT_EQ(view->_borderImage->gameObject().activeSelf(), isRare);
  }
  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  RaritySettingsAssetCollection::ResetForTesting();
}


// A building's own picture in a cell: drawn by an active image of the cell, and drawn last, so no
// other picture of the cell covers it.
::testing::AssertionResult ShowsTheBuildingOnTop(const host::GameObject& cell, const app::TARNBuildingProperties& building) {
  // The main sprite of the building's template is the reference. The images come in hierarchy
  // order, which is also the order they are drawn in, so those after the match lie over it.
  const std::shared_ptr<host::Sprite> sprite = BuildingsAssetCollection::TemplateFor(building)->Main().sprite;
  if (sprite == nullptr) return ::testing::AssertionFailure() << building.BaseKey() << " has no picture to show";
  const std::vector<host::Image*> images = cell.GetAllInChildren<host::Image>();
  const auto shown = std::find_if(images.begin(), images.end(), [&](const host::Image* i) { return i->sprite() == sprite; });
  if (shown == images.end()) return ::testing::AssertionFailure() << cell.name << " shows no picture of " << building.BaseKey();
  const BuildingImage* picture = (*shown)->gameObject().GetInParents<BuildingImage>();
  // Later images are allowed only if they belong to the same BuildingImage as the match. Frame,
  // building, then another layer of that building passes; frame, building, then a separate plate
  // fails, and the message names the plate.
  for (auto later = shown + 1; later != images.end(); ++later) {
    if ((*later)->gameObject().GetInParents<BuildingImage>() != picture)
      return ::testing::AssertionFailure() << (*later)->gameObject().name << " is drawn over " << building.BaseKey();
  }
  return ::testing::AssertionSuccess();
}

TEST_F(CardPackPopupTest, TheButtonsLabelsReadAndABuildingShowsItsOwnPictureOnItsCardAndInTheOverview) {
  // The collections and the pools have to be ready before Open, because the views look them up
  // while they are dressed. They are shared beyond this test, so the end resets all three.
  BuildingsAssetCollection buildings;
  buildings.name = "BuildingsAssetCollection";
  buildings.LoadShipped(store);
  buildings.Initialize();
  GlobalObjectPools::Create();
  // The game's rarity looks: their frames are opaque pictures the building must not hide behind.
  RaritySettingsAssetCollection rarities;
  AddShippedRaritySettings(rarities);
  rarities.Initialize();

  const app::TARNBuildingProperties* legendary = Find(BuildingType::Habitat, BuildingRarity::Legendary);
  const app::TARNBuildingProperties* decoration = Find(BuildingType::Decoration, BuildingRarity::Common);
  ASSERT_TRUE(legendary && decoration);
  const std::vector<const app::TARNBuildingProperties*> both{decoration, legendary};
  CardPackPopup& popup = Open(Pack(CardPackType::Wild, app::Reward(app::Currencies{{"Cash", 500}}, both)));

  CardPackPopupCardsContent& cards = *popup._cardsContent;
  ASSERT_TRUE(StepUntil(cards, State::InitialCardsShowing));
  std::vector<std::string> pictured;
  while (cards.RemainingRewards() > 0) {
    host::Click(cards.gameObject());
    ASSERT_TRUE(StepUntil(cards, State::ShowingCard));
    const RevealedCardView& card = *cards._revealedCardNext;
    // The Cash card has no building and is skipped; the size check after the loop makes sure that
    // both building cards were really tested.
    if (card.Shown().building == nullptr) continue;
    EXPECT_TRUE(ShowsTheBuildingOnTop(card._cardFrameView->gameObject(), *card.Shown().building));
    pictured.push_back(card.Shown().building->BaseKey());
  }
  EXPECT_EQ(pictured.size(), 2u);
  ASSERT_TRUE(StepUntil(cards, State::ShowingLastCard));
  fx.Step();
  EXPECT_TRUE(testing::ReadsOn(cards._continueButton->texts().front().get(),
                               cards._continueButton->gameObject().Get<host::Image>()));
  host::Click(cards._continueButton->gameObject());
  fx.Step();

  // The overview: the legendary habitat highlighted, the decoration in the list.
  CardPackPopupContentOverview& overview = *popup._contentOverview;
  ASSERT_EQ(popup.CurrentContent(), CardPackPopup::Content::Overview);
  EXPECT_TRUE(ShowsTheBuildingOnTop(overview._highlightedBuildingRewardView->gameObject(), *legendary));
  std::vector<const CardPackPopupScrollableRewardView*> listed;
  for (const auto* view : overview._scrollableRewardsParent->GetAllInChildren<CardPackPopupScrollableRewardView>())
    listed.push_back(view);
  // Only the decoration is left for the list: the habitat is highlighted and Cash is shown
  // elsewhere.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed.front()->Shown().building, decoration);
  EXPECT_TRUE(ShowsTheBuildingOnTop(listed.front()->gameObject(), *decoration));
  EXPECT_TRUE(testing::ReadsOn(overview._collectButton->texts().front().get(),
                               overview._collectButton->gameObject().Get<host::Image>()));

  fx.Manager().CloseAllPopups(true);
  fx.Step(2);
  RaritySettingsAssetCollection::ResetForTesting();
  GlobalObjectPools::ResetForTesting();
  BuildingsAssetCollection::ResetForTesting();
}

}  // namespace
}  // namespace fernwake::views
