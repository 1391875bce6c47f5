/*
 * Takes the player from an opened pack to the collected rewards in three contents, one active at a
 * time: the opening sequence, the cards turned one by one, and the overview. CardPackPopup drives
 * the order and holds the shared CardPackRewards; a problem with the opening scene leads straight
 * to the cards. The cards content is a small state machine fed by taps, tweens and timelines. A
 * bonus can be won in a gift box before the overview or through a video on it. Rewards are
 * consumed when the player collects. Build assembles the object tree that these classes expect.
 */
#include "views/cards/card_pack_popup.h"

#include <algorithm>

#include "app/popups/reward_popup_requests.h"
#include "cards/card_pack.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/loop/screen.h"
#include "host/scenes/scene_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/ui_sprite_collection.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/layout/vrn_layout_group.h"
#include "ui/tweening/tracks.h"
#include "views/cards/card_template_parts.h"
#include "views/economy/template_parts.h"
#include "ui/widgets/optional_refs.h"

namespace fernwake::views {

using ui::SetActive;
using ui::SetText;

using foundation::CardPackType;
using foundation::Localization;

namespace {

// Returns a lookup from a card's name to its animal's rarity. It holds a copy of the record
// pointers, so the tables behind them must outlive it. A missing table, card or animal gives
// nullopt.
CardRarityLookup RaritiesOf(const CardPackCardRecords& records) {
  return [records](const std::string& name) -> std::optional<foundation::AnimalRarity> {
    if (records.cards == nullptr || records.animals == nullptr) return std::nullopt;
    const app::CardProperties* card = records.Card(app::Currency(name, 0));
    if (card == nullptr) return std::nullopt;
    for (const app::AnimalProperties& animal : *records.animals)
      if (animal.AnimalType() == card->AnimalType()) return animal.AnimalRarity();
    return std::nullopt;
  };
}

// The pointer returned points into the animals table, so it is valid only as long as that table is
// unchanged.
const app::AnimalProperties* AnimalOf(const CardPackCardRecords& records, const app::CardProperties& card) {
  if (records.animals == nullptr) return nullptr;
  for (const app::AnimalProperties& animal : *records.animals)
    if (animal.AnimalType() == card.AnimalType()) return &animal;
  return nullptr;
}

// A face-down card with its dealing tween: it grows onto the deck.
AnimatedCard& BuildAnimatedCard(const std::string& name, host::GameObject& parent) {
  host::GameObject& object = parts::Element(name, parent, {300, 420});
  auto& card = object.Add<AnimatedCard>();
  card._cardBackImage = &object.Add<host::Image>();
  auto& grow = object.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
      .component = &object.transform(), .from = {0, 0, 1}, .to = {1, 1, 1}, .timing = {.duration = 0.2f}});
  card._tweener = &object.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&grow}});
  return card;
}

// The timeline has no markers. Its length is all that counts here: the player is busy for that
// long, and OnFrame waits for it to end.
std::shared_ptr<host::Timeline> StandInTimeline(std::string name, double duration) {
  auto timeline = std::make_shared<host::Timeline>();
  timeline->name = std::move(name);
  timeline->duration = duration;
  return timeline;
}

}  // namespace

// ---- face-down card ----

void AnimatedCard::Initialize(CardPackType type) {
  _back = type;
  if (_cardBackImage) _cardBackImage->SetSprite(ui::UISpriteAssetCollection::GetAsset(CardPackBackSprite(type)));
}

// ---- face-up card ----

std::string RevealedCardView::RarityKey(foundation::AnimalRarity rarity) {
  // Common leaves the switch and shares the last return, so a value outside the enum is also shown
  // as common.
  switch (rarity) {
    case foundation::AnimalRarity::Rare: return "rarity.rare";
    case foundation::AnimalRarity::Legendary: return "rarity.legendary";
    case foundation::AnimalRarity::Common: break;
  }
  return "rarity.common";
}

std::string RevealedCardView::RarityKey(foundation::BuildingRarity rarity) {
  switch (rarity) {
    case foundation::BuildingRarity::Rare: return "rarity.rare";
    case foundation::BuildingRarity::Legendary: return "rarity.legendary";
    case foundation::BuildingRarity::Special: return "rarity.special";
    case foundation::BuildingRarity::Common: break;
  }
  return "rarity.common";
}

// Remembers which explosion the card earns without starting it. Show arms the view while the card
// is still turning, and OnCardFlipped fires when it lands.
void RevealedCardView::Arm(bool rare, bool legendary) {
  _showRareParticleExplosion = rare;
  _showLegendaryParticleExplosion = legendary;
}

// Fills the view in one of three ways: as a building, as a card with its animal, or as a plain
// currency. The same view shows many rewards in turn, so each way sets the texts, the frame and
// the armed explosion anew.
void RevealedCardView::Show(const CardPackRevealItem& item) {
  _shown = item;
  if (item.building != nullptr) {
    const app::TARNBuildingProperties& building = *item.building;
    if (_cardFrameView) _cardFrameView->Initialize(building, true, ui::MaterialType::UITransparent);
    // A building has no amount. The text is switched on again below for the other rewards, since
    // the view may have shown a building before.
    if (_amountText) _amountText->gameObject().SetActive(false);
    SetText(_cardNameText, building.LocalizedName());
    SetText(_cardRarityText, Localization::Key(RarityKey(building.BuildingRarity())));
    Arm(building.BuildingRarity() == foundation::BuildingRarity::Rare,
        building.BuildingRarity() == foundation::BuildingRarity::Legendary);
    return;
  }
  if (_amountText) _amountText->gameObject().SetActive(true);
  const app::Currency& currency = item.currency;
  const app::CardProperties* card =
      currency.ToCurrencyType() == foundation::CurrencyType::Card ? _records.Card(currency) : nullptr;
  const app::AnimalProperties* animal = card != nullptr ? AnimalOf(_records, *card) : nullptr;
  // An animal is looked up only for a card that was found, so card is not null in this branch.
  if (animal != nullptr) {
    if (_cardFrameView) {
      _cardFrameView->Initialize(animal->AnimalType(), animal->AnimalRarity(), true, popups::CardFrameSize::Large,
                                 ui::MaterialType::UITransparent, popups::CardFrameView::LockedState::None);
    }
    SetText(_cardNameText, Localization::Key(card->StringReference()));
    SetText(_amountText, Localization::Format(Localization::Key(AmountKey), {Localization::Integer(currency.Value())}));
    SetText(_cardRarityText, Localization::Key(RarityKey(animal->AnimalRarity())));
    Arm(animal->AnimalRarity() == foundation::AnimalRarity::Rare,
        animal->AnimalRarity() == foundation::AnimalRarity::Legendary);
    return;
  }
  // Ordinary currencies pass here without a message. Only a card whose records are incomplete is
  // logged, and it still appears with its currency name and amount.
  if (currency.ToCurrencyType() == foundation::CurrencyType::Card) {
    host::EngineLog::Error("[RevealedCardView] The card currency '" + currency.Name() +
                           "' has no card or animal record; it is shown as a currency");
  }
  if (_cardFrameView) _cardFrameView->Initialize(currency);
  SetText(_cardNameText, foundation::EnumExtensions::ToLocalization(currency.ToCurrencyType(), true));
  SetText(_amountText, Localization::Integer(currency.Value()));
  SetText(_cardRarityText, Localization::EmptyLocalizedString());
  Arm(false, false);
}

// Called on the view that showed the turning card. Only rare and legendary rewards have an effect;
// common and special ones, and plain currencies, land without one.
void RevealedCardView::OnCardFlipped() {
  if (_showRareParticleExplosion) {
    ui::AudioManager::PlayClipWithLowerMusicVolume(ui::Clip::FlipRareCard, false, 1.0f, 0.2f);
    SetActive(_rareParticleExplosion, true);
  } else if (_showLegendaryParticleExplosion) {
    ui::AudioManager::PlayClipWithLowerMusicVolume(ui::Clip::FlipLegendaryCard, false, 1.0f, 0.2f);
    SetActive(_legendaryParticleExplosion, true);
  }
}

void RevealedCardView::Deinitialize() {
  SetActive(_rareParticleExplosion, false);
  SetActive(_legendaryParticleExplosion, false);
}

// ---- cards ----

void CardPackPopupCardsContent::Initialize(const CardPackCardRecords& records) {
  _records = records;
  if (_revealedCardNext) _revealedCardNext->Initialize(records);
  if (_revealedCardCurrent) _revealedCardCurrent->Initialize(records);
  if (_tapArea && !_tapped.Active()) {
    _tapped = host::EventSubscription<>::WhileAlive(*_tapArea, _tapArea->onClick, [this] { OnClicked(); });
  }
  if (_offsetDeckTweener && !_deckOffsetFinished.Active()) {
    _deckOffsetFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
        *_offsetDeckTweener, _offsetDeckTweener->FinishedPlaying, [this](ui::tweening::Tweener&) { OnDeckOffsetFinished(); });
  }
  if (_continueButton && !_continued.Active()) {
    _continued =
        host::EventSubscription<>::WhileAlive(*_continueButton, _continueButton->onClick, [this] { OnContinueClicked(); });
  }
}

bool CardPackPopupCardsContent::CanFlipCard() const {
  return views::CanFlipCard(RemainingRewards(), _flipWatched);
}

// Clears what an earlier pack left behind, queues the new rewards and starts dealing. With null
// rewards both queues stay empty, so no card is dealt and the content goes on to the continue
// button.
void CardPackPopupCardsContent::Show(const std::shared_ptr<cards::CardPackRewards>& rewards) {
  _rewards = rewards;
  _lastWatched = false;
  // Cleared because OnFrame takes a watched flip whose timeline has stopped for a card that has
  // landed.
  _flipWatched = false;
  if (_offsetDeckTweener) _offsetDeckTweener->StopAndReset(false);
  if (_showLastCardDirector) _showLastCardDirector->Stop();
  if (_flipCardDirector) _flipCardDirector->Stop();
  SetActive(_revealedCardNext, false);
  SetActive(_revealedCardCurrent, false);
  SetActive(_tapToRevealText, false);
  SetActive(_continueButton, false);
  _rewardCurrencies.clear();
  _rewardBuildings.clear();
  if (rewards) {
    for (const CardPackRevealItem& item : CardPackRevealOrder(rewards->Reward)) {
      // Two queues keep the order within each kind, but NextReward empties the currencies before
      // it turns to the buildings.
      if (item.building != nullptr) {
        _rewardBuildings.push_back(item.building);
      } else {
        _rewardCurrencies.push_back(item.currency);
      }
    }
  }
  SetState(CardsState::CardsEntering);
}

void CardPackPopupCardsContent::SetState(CardsState state) {
  // The state is stored before its action runs, because an action can change the state again:
  // landing a card inside FlipCard, for example, enters ShowingCard.
  _state = state;
  switch (state) {
    case CardsState::CardsEntering:
      DealCards();
      break;
    case CardsState::InitialCardsShowing:
      SetActive(_facedownCard, true);
      SetActive(_tapToRevealText, true);
      break;
    case CardsState::FlippingCard:
      FlipCard();
      // Set after FlipCard, so the first flip still sees false and leaves _revealedCardCurrent
      // hidden; it holds no card of this pack yet.
      _hasFlippedCard = true;
      break;
    case CardsState::ShowingCard:
      ShowCard();
      break;
    case CardsState::ShowingLastCard:
      SetActive(_continueButton, true);
      break;
  }
}

void CardPackPopupCardsContent::DealCards() {
  const size_t n = static_cast<size_t>(RemainingRewards());
  host::GameObject* parent = _cardsParent ? _cardsParent.get() : &gameObject();
  // The pool only grows. After a pack of 5, a pack of 3 reuses the first three cards and the loop
  // below switches the other two off.
  while (_animatedCardsPool.size() < n) {
    const size_t index = _animatedCardsPool.size();
    AnimatedCard& card = BuildAnimatedCard("Card(" + std::to_string(index) + ")", *parent);
    _animatedCardsPool.emplace_back(&card);
  }
  _usedAnimatedCards.clear();
  const CardPackType type = _rewards ? _rewards->CardPackType : CardPackType::Free;
  for (size_t i = 0; i < _animatedCardsPool.size(); ++i) {
    AnimatedCard* card = _animatedCardsPool[i].get();
    if (card == nullptr) continue;
    if (i >= n) {
      card->gameObject().SetActive(false);
      continue;
    }
    card->Initialize(type);
    card->gameObject().SetActive(true);
    card->gameObject().transform().SetLocalPosition(CardDealPosition(static_cast<int32_t>(i)));
    // The tween goes back to its start, where the scale is 0, so the cards stay invisible until
    // the routine plays them one after another.
    if (card->_tweener) card->_tweener->StopAndReset(false);
    _usedAnimatedCards.push_back(_animatedCardsPool[i]);
  }
  // The cards still in the deck are those from _deckBottom up to, but not including, _deckTop. The
  // top stays at the card count; the bottom moves up as cards are turned.
  _deckBottom = 0;
  _deckTop = _usedAnimatedCards.size();
  if (_facedownCard) {
    if (!_usedAnimatedCards.empty()) {
      // Some cards are in use, so n is at least 1 and n - 1 cannot wrap around. The face-down card
      // lies where the last dealt card lies, on top of the deck.
      _facedownCard->gameObject().transform().SetLocalPosition(CardDealPosition(static_cast<int32_t>(n - 1)));
    }
    _facedownCard->Initialize(type);
    _facedownCard->gameObject().SetActive(false);
  }
  _hasFlippedCard = false;
  if (_cardsEnteringRoutine) StopRoutine(*_cardsEnteringRoutine);
  _cardsEnteringRoutine = CardsEnteringRoutine();
  // The routine clears the member as it ends, so a copy is passed on. A routine that did not start
  // must not leave the member set, since OnClicked ignores taps while it is.
  if (host::Routine routine = *_cardsEnteringRoutine; !StartRoutine(routine)) _cardsEnteringRoutine.reset();
}

// Starts the cards' tweens at a fixed interval: 3 cards are started with two pauses between them.
// It then waits for the last tween, not for all, because the last one started is the last to land.
host::Routine CardPackPopupCardsContent::CardsEnteringRoutine() {
  for (size_t i = 0; i < _usedAnimatedCards.size(); ++i) {
    if (AnimatedCard* card = _usedAnimatedCards[i].get(); card != nullptr && card->_tweener) card->_tweener->Play();
    ui::AudioManager::PlayClip(ui::Clip::CardFlip, false, 1.0f, 0.0f);
    if (i + 1 < _usedAnimatedCards.size()) co_yield host::RealSeconds{CardEnteringInterval};
  }
  // The deck is dealt when the last card has landed.
  if (!_usedAnimatedCards.empty()) {
    // Held as a Ref and tested again on each frame, since the card can be destroyed while the
    // routine waits.
    const host::Ref<AnimatedCard> last = _usedAnimatedCards.back();
    while (last && last->_tweener && last->_tweener->IsPlaying()) co_yield host::NextFrame{};
  }
  // Cleared before the state changes, so that the first tap is accepted as soon as the prompt
  // appears.
  _cardsEnteringRoutine.reset();
  // A pack with nothing in it has no card to reveal: it goes on to the overview.
  SetState(_usedAnimatedCards.empty() ? CardsState::ShowingLastCard : CardsState::InitialCardsShowing);
}

void CardPackPopupCardsContent::OnClicked() {
  // Taps during dealing are dropped, not remembered.
  if (_cardsEnteringRoutine || !CanFlipCard()) return;
  SetState(CardsState::FlippingCard);
}

// Looks at the next reward without removing it. FlipCard needs it for the face of the turning
// card, while ShowCard removes it only once that card has landed.
CardPackRevealItem CardPackPopupCardsContent::NextReward() const {
  if (!_rewardCurrencies.empty()) return {_rewardCurrencies.front(), nullptr};
  if (!_rewardBuildings.empty()) return {app::Currency::Invalid(), _rewardBuildings.front()};
  return {};
}

// Tests the queues in the same order as NextReward, so the item removed is the one that was just
// shown.
CardPackRevealItem CardPackPopupCardsContent::TakeNextReward() {
  CardPackRevealItem item = NextReward();
  if (!_rewardCurrencies.empty()) {
    _rewardCurrencies.pop_front();
  } else if (!_rewardBuildings.empty()) {
    _rewardBuildings.pop_front();
  }
  return item;
}

// Turns the top card: the next view gets the reward's face, the dealt card gives way to the
// face-down card, and the timeline and the deck's move start together. The reward stays in its
// queue until the card lands.
void CardPackPopupCardsContent::FlipCard() {
  if (_flipWatched) {
    // The card in flight lands first.
    if (_flipCardDirector) {
      _flipCardDirector->Stop();
      _flipCardDirector->Evaluate();
    }
    // Landing the earlier card removes its reward, so NextReward below returns the one after it.
    // It also sets the state to ShowingCard, which is why the state is put back.
    OnFlipFinished();
    _state = CardsState::FlippingCard;
  }
  // Nothing is turned from an empty deck; the check also keeps the index _deckTop - 1 inside the
  // list.
  if (_deckTop <= _deckBottom || _deckTop > _usedAnimatedCards.size()) return;
  AnimatedCard* top = _usedAnimatedCards[_deckTop - 1].get();
  if (_revealedCardNext) {
    _revealedCardNext->Show(NextReward());
    _revealedCardNext->gameObject().SetActive(true);
  }
  // The view of the previous card takes its place on screen while the next view, refilled above,
  // shows the new one.
  if (_hasFlippedCard) SetActive(_revealedCardCurrent, true);
  if (top) top->gameObject().SetActive(false);
  SetActive(_facedownCard, true);
  // From here OnFrame watches the timeline. Without a director the card lands the next time
  // OnFrame runs.
  _flipWatched = true;
  if (_flipCardDirector) _flipCardDirector->Play();
  // The deck moves by one card; a move still running lands first, so that each flip takes one card.
  if (_offsetDeckTweener) {
    if (_offsetDeckTweener->IsPlaying()) {
      _offsetDeckTweener->Stop();
      OnDeckOffsetFinished();
    }
    _offsetDeckTweener->PlayFromStart();
  } else {
    // Without a tween the deck still has to lose its card, so the end of the move is handled at
    // once.
    OnDeckOffsetFinished();
  }
}

void CardPackPopupCardsContent::OnDeckOffsetFinished() {
  // The deck loses its bottom card; the top one shows again while another lies under the one in flight.
  if (_usedAnimatedCards.size() >= 2 && _deckBottom + 1 < _deckTop) {
    // With 3 cards turned one at a time, the range goes from 0..3 to 1..3 and then 2..3. The third
    // flip fails the test above, so the range stays and the top card, hidden by FlipCard, is not
    // shown again.
    if (AnimatedCard* bottom = _usedAnimatedCards[_deckBottom].get()) bottom->gameObject().SetActive(false);
    ++_deckBottom;
    // The card in flight still counts here. With 2 rewards the count is 2 at the first move, so
    // the top card returns for the one left; with 1 reward it stays hidden.
    if (RemainingRewards() > 1) {
      if (AnimatedCard* top = _usedAnimatedCards[_deckTop - 1].get()) top->gameObject().SetActive(true);
    }
  }
  if (_offsetDeckTweener && !_offsetDeckTweener->IsPlaying()) _offsetDeckTweener->StopAndReset(false);
}

// Runs once per flip, from OnFrame or from a tap that hurries the flip. The flag is cleared first,
// so OnFrame cannot land the same card again.
void CardPackPopupCardsContent::OnFlipFinished() {
  _flipWatched = false;
  SetActive(_facedownCard, false);
  if (_revealedCardNext) _revealedCardNext->OnCardFlipped();
  SetState(CardsState::ShowingCard);
}

void CardPackPopupCardsContent::ShowCard() {
  // The reward leaves the queue here, so the count tested below no longer includes the card that
  // has just landed.
  const CardPackRevealItem item = TakeNextReward();
  if (_revealedCardCurrent) _revealedCardCurrent->Show(item);
  if (RemainingRewards() == 0) {
    SetActive(_tapToRevealText, false);
    // After the last reward, whatever is left of the deck is switched off, so no card back stays
    // beside the revealed card.
    for (size_t i = _deckBottom; i < _deckTop; ++i)
      if (AnimatedCard* card = _usedAnimatedCards[i].get()) card->gameObject().SetActive(false);
    _lastWatched = true;
    if (_showLastCardDirector) _showLastCardDirector->Play();
  }
  // The current view is filled but kept hidden: the next view still shows the same card. The next
  // flip switches the current one on before the other is needed for a new face.
  SetActive(_revealedCardCurrent, false);
}

void CardPackPopupCardsContent::OnFrame() {
  // The flip is checked first because landing the last card sets _lastWatched. Without a director
  // for the last card, the second test then succeeds in the same frame and the continue button
  // appears without delay.
  if (_flipWatched && !(_flipCardDirector && _flipCardDirector->isPlaying())) OnFlipFinished();
  if (_lastWatched && !(_showLastCardDirector && _showLastCardDirector->isPlaying())) {
    _lastWatched = false;
    SetState(CardsState::ShowingLastCard);
  }
}

void CardPackPopupCardsContent::OnContinueClicked() {
  if (_state != CardsState::ShowingLastCard) return;
  CardsContentShown.Raise();
}

// Stops dealing and both watches, so nothing goes on after closing, and lets go of the rewards.
// The click and tween handlers stay for the next opening; OnDestroy ends them.
void CardPackPopupCardsContent::Deinitialize() {
  if (_cardsEnteringRoutine) StopRoutine(*_cardsEnteringRoutine);
  _cardsEnteringRoutine.reset();
  _flipWatched = false;
  _lastWatched = false;
  if (_offsetDeckTweener) _offsetDeckTweener->StopAndReset(false);
  if (_revealedCardNext) _revealedCardNext->Deinitialize();
  if (_revealedCardCurrent) _revealedCardCurrent->Deinitialize();
  _rewards = nullptr;
}

void CardPackPopupCardsContent::OnDestroy() {
  _deckOffsetFinished.Reset();
  _tapped.Reset();
  _continued.Reset();
}

// ---- buttons of the free pack ----

void CardPackPopupButtonsView::Initialize(app::BaseVideoAdsManager* videoAdsManager, app::PopupManager* popupManager,
                                          const app::Properties* properties, const CardPackCardRecords& records,
                                          bool showBonusFlag) {
  _videoAdsManager = videoAdsManager;
  _popupManager = popupManager;
  _properties = properties;
  _shouldShowBonusRewardButton = showBonusFlag;
  if (_bonusCurrencyRewardView) _bonusCurrencyRewardView->Initialize(records);
  if (_watchVideoButton && videoAdsManager != nullptr && popupManager != nullptr) {
    // The callback reads the members when the button is pressed, not now, so it gives the bonus of
    // whichever pack is shown by then.
    _watchVideoButton->Initialize(*videoAdsManager, *popupManager, [this] {
      if (_cardPackRewards && _videoAdsManager) _cardPackRewards->GiveBonusRewardWithVideo(*_videoAdsManager);
    });
  }
}

void CardPackPopupButtonsView::UpdateRewards(const std::shared_ptr<cards::CardPackRewards>& rewards,
                                             std::shared_ptr<app::PopupSequence> sequence,
                                             std::function<void()> bonusWon) {
  _cardPackRewards = rewards;
  _popupSequence = sequence;
  _bonusWon = std::move(bonusWon);
  // Ends the listening to the pack before, even when there is no new one, so a late video result
  // cannot open a gift box for the wrong pack.
  _videoWatched.Reset();
  if (!rewards) return;
  const CardPackButtonsState state =
      CardPackButtons(rewards->BonusReward, rewards->BonusRewardGiven, _shouldShowBonusRewardButton);
  for (const auto& filler : _fillerViews) SetActive(filler, state.fillersShown);
  // Without a budget no video can show: the button stays hidden.
  const bool video = state.videoButtonShown && _videoAdsManager != nullptr;
  if (_watchVideoButton) video ? _watchVideoButton->Show() : _watchVideoButton->Hide();
  SetActive(_watchVideoButton, video);
  if (video) {
    _videoWatched = host::EventSubscription<bool>(*rewards->VideoWatchedForBonusRewardEvent,
                                                  [this](bool success) { OnVideoWatched(success); });
  }
  SetActive(_bonusCurrencyRewardView, state.bonusCurrency.has_value());
  if (state.bonusCurrency && _bonusCurrencyRewardView) _bonusCurrencyRewardView->Show(*state.bonusCurrency);
}

void CardPackPopupButtonsView::OnVideoWatched(bool success) {
  // A video that was not watched to success changes nothing: the button stays and can be pressed
  // again.
  if (!success || !_cardPackRewards || _popupManager == nullptr || _properties == nullptr) return;
  if (_watchVideoButton) _watchVideoButton->Hide();
  SetActive(_watchVideoButton, false);
  const app::Reward& bonus = _cardPackRewards->BonusReward;
  // Only the first currency of the bonus is shown here, and the count is tested before it is asked
  // for. The reward popup below receives the whole bonus.
  if (_bonusCurrencyRewardView && bonus.Currencies().KeyCount() > 0)
    _bonusCurrencyRewardView->Show(bonus.Currencies().GetCurrency(0));
  app::PopupManager* queue = _popupManager;
  const app::Properties* balance = _properties;
  // The callbacks share ownership of the rewards, so the bonus can still be given after
  // Deinitialize has dropped this view's pointer.
  std::shared_ptr<cards::CardPackRewards> rewards = _cardPackRewards;
  std::weak_ptr<const void> alive = _lifetime.Get();
  // The box's callback needs to refer to the box before it exists, so it gets an empty slot that
  // is filled after construction. The slot holds a weak pointer, because a strong one would make
  // the box own itself through its callback and never be freed.
  auto giftBox = std::make_shared<std::weak_ptr<app::PopupRequest>>();
  auto box = std::make_shared<app::GiftBoxRewardPopupRequest>(
      foundation::GiftBoxType::WhiteRed,
      [this, queue, balance, rewards, giftBox, alive] {
        queue->RequestInActiveSequence(std::make_shared<app::ReceiveRewardPopupRequest>(
            rewards->BonusReward, foundation::CurrenciesEarnedReason::CardPackBonus,
            foundation::WarehouseSource::CardPack, *balance, false,
            [this, queue, rewards, giftBox, alive](const app::Reward&) {
              // The gift box is closed only if it still exists. The bonus is given before the
              // lifetime check, because it must not depend on this view; everything after the
              // check uses members and needs the view alive.
              if (auto opened = giftBox->lock()) queue->ClosePopup(opened, true);
              rewards->GiveBonusReward();
              if (alive.expired()) return;
              SetActive(_watchVideoButton, false);
              SetActive(_bonusCurrencyRewardView, true);
              if (_bonusWon) _bonusWon();
            },
            false));
      },
      nullptr, false, false, std::nullopt, nullptr, false);
  *giftBox = box;
  // The chain runs through the queue: the gift box opens, its callback requests the reward popup,
  // and that popup's callback gives the bonus and refreshes the buttons.
  queue->RequestInActiveSequence(box);
}

// Returns the view to a state without a pack. The subscription ends before the rewards are
// dropped, and the bonus callback goes too, so a later video result does nothing.
void CardPackPopupButtonsView::Deinitialize() {
  if (_watchVideoButton) _watchVideoButton->Hide();
  SetActive(_watchVideoButton, false);
  _videoWatched.Reset();
  _cardPackRewards = nullptr;
  _bonusWon = nullptr;
}

// ---- overview ----

void CardPackPopupContentOverview::Initialize(Settings settings) {
  // The settings are moved in first, and the buttons view is then set up from the member, since
  // the parameter has given up its contents.
  _s = std::move(settings);
  if (_buttonsView) {
    _buttonsView->Initialize(_s.videoAdsManager, _s.popupManager, _s.properties, _s.records, _s.showBonusFlag);
  }
}

void CardPackPopupContentOverview::ShowCurrencyEntry(const CardPackOverviewEntry& entry, host::GameObject& parent) {
  // The entry is recorded even when its pool is absent, so _shownEntries describes what the layout
  // asked for, not how many views were made.
  _shownEntries.push_back(entry);
  if (entry.kind == CardPackOverviewEntry::Kind::Card && _cardRewardViewPool) {
    _cardRewardViewPool->Pop(&parent).Initialize(entry.currency, _s.records, entry.bonus);
  } else if (entry.kind != CardPackOverviewEntry::Kind::Card && _dynamicCurrencyRewardViewPool) {
    _dynamicCurrencyRewardViewPool->Pop(&parent).Initialize(entry.currency, entry.bonus);
  }
}

void CardPackPopupContentOverview::UpdateRewards(const std::shared_ptr<cards::CardPackRewards>& rewards,
                                                 std::shared_ptr<app::PopupSequence> sequence,
                                                 std::function<void()> bonusWon) {
  // Views from the last pack go back to their pools first, or they would stand beside the new
  // ones. This also resets the buttons view, so it has to happen before that view is updated
  // below. Null rewards leave the overview empty.
  Deinitialize();
  if (!rewards) return;
  const std::string nameKey = cards::CardPack::NameKey(rewards->CardPackType);
  SetText(_titleText, Localization::Format(Localization::Key(TitleKey),
                                           {nameKey.empty() ? Localization::EmptyLocalizedString()
                                                            : Localization::Key(nameKey)}));
  const CardPackType type = rewards->CardPackType;
  // The three tests exclude each other, so one content is active for any type; Basic, Explore and
  // Wild share the default one.
  SetActive(_freeCardPackContent, type == CardPackType::Free);
  SetActive(_challengeCardPacksContent, type == CardPackType::Challenge);
  SetActive(_defaultCardPacksContent, type != CardPackType::Free && type != CardPackType::Challenge);

  const CardRarityLookup rarities = RaritiesOf(_s.records);
  const std::vector<app::Currency> currencies =
      SortCardPackCurrencies(rewards->Reward.Currencies(), _s.currencySorting, rarities);
  const std::vector<app::Currency> bonusCurrencies =
      SortCardPackCurrencies(rewards->BonusReward.Currencies(), _s.currencySorting, rarities);
  // Only the default layout below uses the buildings, and they are moved into it there.
  std::vector<const app::TARNBuildingProperties*> buildings =
      SortCardPackBuildings(rewards->Reward.Buildings(), _s.buildingSorting);

  // A free pack is the one type with the bonus buttons, so the bonus callback is handed on here
  // and in no other branch. Its rewards and bonus share a single row.
  if (type == CardPackType::Free) {
    if (_buttonsView) _buttonsView->UpdateRewards(rewards, sequence, std::move(bonusWon));
    host::GameObject& parent = _freeRewardsParent ? *_freeRewardsParent : gameObject();
    for (const CardPackOverviewEntry& entry :
         CardPackFreeLayout(currencies, bonusCurrencies, rewards->BonusRewardGiven, _s.showBonusFlag, rarities))
      ShowCurrencyEntry(entry, parent);
    return;
  }
  // The layout splits the currencies in two: the bottom row goes to cells that already exist, and
  // the rest to pooled views. Both are recorded as entries.
  if (type == CardPackType::Challenge) {
    const CardPackChallengeLayout layout = CardPackChallenge(currencies, rarities);
    if (_challengeCurrencyRewardsContainer) _challengeCurrencyRewardsContainer->ShowDynamic(layout.bottomRow);
    for (const app::Currency& currency : layout.bottomRow) _shownEntries.push_back({.currency = currency});
    host::GameObject& parent = _challengeRewardsParent ? *_challengeRewardsParent : gameObject();
    for (const CardPackOverviewEntry& entry : layout.rest) ShowCurrencyEntry(entry, parent);
    return;
  }
  // The layout is told which currencies each column has a fixed cell for. An absent column offers
  // none.
  const std::vector<foundation::CurrencyType> left =
      _leftColumnCurrenciesContainer ? _leftColumnCurrenciesContainer->StaticTypes()
                                     : std::vector<foundation::CurrencyType>{};
  const std::vector<foundation::CurrencyType> right =
      _rightColumnCurrenciesContainer ? _rightColumnCurrenciesContainer->StaticTypes()
                                      : std::vector<foundation::CurrencyType>{};
  const CardPackDefaultLayout layout =
      CardPackDefault(std::move(buildings), currencies, left, right, _s.scrollableRewardsSorting, rarities);
  SetActive(_highlightedBuildingRewardView, layout.highlightedBuilding != nullptr);
  if (layout.highlightedBuilding != nullptr) {
    if (_highlightedBuildingRewardView) _highlightedBuildingRewardView->Initialize(*layout.highlightedBuilding);
    CardPackOverviewEntry highlighted;
    highlighted.kind = CardPackOverviewEntry::Kind::Building;
    highlighted.building = layout.highlightedBuilding;
    _shownEntries.push_back(highlighted);
  }
  CardPackPopupCurrencyContainerView* shownColumn =
      layout.leftColumnShown ? _leftColumnCurrenciesContainer.get() : _rightColumnCurrenciesContainer.get();
  // The layout picks one column by its flag and the other is switched off, so the same currencies
  // are not shown twice.
  CardPackPopupCurrencyContainerView* hiddenColumn =
      layout.leftColumnShown ? _rightColumnCurrenciesContainer.get() : _leftColumnCurrenciesContainer.get();
  if (hiddenColumn) hiddenColumn->gameObject().SetActive(false);
  if (shownColumn) shownColumn->ShowStatic(layout.columnCurrencies);
  // A cell without an amount comes as an empty value. It still goes to the column above, but is
  // not recorded as an entry.
  for (const auto& currency : layout.columnCurrencies)
    if (currency) _shownEntries.push_back({.currency = *currency});
  host::GameObject& scrollParent = _scrollableRewardsParent ? *_scrollableRewardsParent : gameObject();
  for (const CardPackOverviewEntry& entry : layout.scrollable) {
    _shownEntries.push_back(entry);
    if (_scrollableRewardViewPool) _scrollableRewardViewPool->Pop(&scrollParent).Initialize(entry, _s.records);
  }
  host::GameObject& dynamicParent = _dynamicCurrencyRewardsParent ? *_dynamicCurrencyRewardsParent : gameObject();
  for (const app::Currency& currency : layout.dynamicCurrencies) ShowCurrencyEntry({.currency = currency}, dynamicParent);
}

// Gives all pooled views back and forgets the entries. UpdateRewards calls it before each pack and
// the popup calls it on closing, so it has to work when nothing is shown.
void CardPackPopupContentOverview::Deinitialize() {
  if (_cardRewardViewPool) _cardRewardViewPool->PushAll();
  if (_dynamicCurrencyRewardViewPool) _dynamicCurrencyRewardViewPool->PushAll();
  if (_scrollableRewardViewPool) _scrollableRewardViewPool->PushAll();
  if (_bonusRewardContentViewPool) _bonusRewardContentViewPool->PushAll();
  if (_buttonsView) _buttonsView->Deinitialize();
  _shownEntries.clear();
}

// ---- popup ----

void CardPackPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _model = &model;
  // The collect button belongs to the overview, but its click is handled here. It is subscribed
  // only once, even if the popup is initialized again.
  if (_contentOverview && _contentOverview->_collectButton && !_collectClicked.Active()) {
    ui::buttons::VRNButton& button = *_contentOverview->_collectButton;
    _collectClicked = host::EventSubscription<>::WhileAlive(button, button.onClick, [this] { OnCollectClicked(); });
  }
}

void CardPackPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  // Held from opening until OnPopupClosed or OnDestroy lets it go.
  _frameRate.Hold();
  _request = GetRequest<app::CardPackPopupRequest>();
  _rewards = _request ? _request->Rewards() : nullptr;
  _cardPackManager = _model ? _model->CardPackManager() : nullptr;
  _rewardedInterstitialAdsManager = _model ? _model->RewardedInterstitialAdsManager() : nullptr;
  _properties = _model ? _model->Properties() : nullptr;
  // The properties came from _model, so past this check _model is set too and is used below
  // without a test. Without rewards or properties there is nothing to show, and the popup closes
  // at once.
  if (!_rewards || _properties == nullptr) {
    host::EngineLog::Error("[CardPackPopup] Opened without a pack or without the game's balance; it closes");
    ClosePopup(true);
    return;
  }
  // The records point into the game's properties rather than copying the tables.
  const CardPackCardRecords records{&_properties->AllCardProperties(), &_properties->AllAnimalProperties()};
  if (_cardsContent) _cardsContent->Initialize(records);
  if (_contentOverview) {
    const app::CardPackManagerProperties& packs = _properties->CardPackManagerProperties();
    _contentOverview->Initialize({.videoAdsManager = _model->VideoAds1Manager(),
                                  .popupManager = _model->GamePopupManager(),
                                  .properties = _properties,
                                  .records = records,
                                  .currencySorting = packs.CurrencySorting(),
                                  .buildingSorting = packs.BuildingSorting(),
                                  .scrollableRewardsSorting = packs.ScrollableRewardsSorting(),
                                  .showBonusFlag = _cardPackManager && _cardPackManager->HasRewardedInterstitial()});
  }
  // The opening content is chosen before the load starts. Loading can fail at once and switch to
  // the cards, and a later call here would cover them again.
  ToggleContent(Content::OpeningSequence);
  LoadOpeningSequence();
}

void CardPackPopup::ToggleContent(Content content) {
  _currentContent = content;
  SetActive(_contentOverview, content == Content::Overview);
  SetActive(_openingSequenceContent, content == Content::OpeningSequence);
  SetActive(_cardsContent, content == Content::Cards);
}

// Starts loading the scene and settles on one of two ends: the scene is announced and shown, or
// the cards come at once. _waitingForOpeningScene is true until one of them happens, and whoever
// comes first clears it.
void CardPackPopup::LoadOpeningSequence() {
  if (!host::SceneManager::IsRegistered(OpeningSequenceSceneName)) {
    SkipOpeningSequence("is not available");
    return;
  }
  _waitingForOpeningScene = true;
  // Subscribed before the load begins, so an early announcement is not missed. The event reports
  // every scene that loads, hence the test of the name.
  _sceneLoaded = host::EventSubscription<host::Scene, host::LoadSceneMode>::WhileAlive(
      *this, host::SceneManager::sceneLoaded(), [this](host::Scene scene, host::LoadSceneMode) {
        if (scene.name() == OpeningSequenceSceneName) OnOpeningSceneLoaded(scene);
      });
  _openingSceneLoad = host::SceneManager::LoadAsync(OpeningSequenceSceneName, host::LoadSceneMode::Additive);
  if (!_openingSceneLoad) {
    _waitingForOpeningScene = false;
    _sceneLoaded.Reset();
    SkipOpeningSequence("could not be loaded");
    return;
  }
  // A load that ends without announcing the scene leaves nothing to show.
  _sceneLoadDone = host::EventSubscription<host::AsyncOp&>::WhileAlive(
      *this, _openingSceneLoad->Completed, [this](host::AsyncOp&) {
        _sceneLoadDone.Reset();
        if (_waitingForOpeningScene) {
          _waitingForOpeningScene = false;
          _sceneLoaded.Reset();
          SkipOpeningSequence("did not load");
        }
      });
}

void CardPackPopup::OnOpeningSceneLoaded(host::Scene scene) {
  // An announcement that comes after the wait has ended is ignored, so a sequence is not started
  // for a popup that has moved on.
  if (!_waitingForOpeningScene) return;
  _waitingForOpeningScene = false;
  _sceneLoaded.Reset();
  // Kept so that HideOpeningSequence can unload it.
  _openingScene = scene;
  ShowOpeningSequence(scene);
}

void CardPackPopup::ShowOpeningSequence(host::Scene scene) {
  SetActive(_cardPacksRenderImage, true);
  CardPackOpeningSequenceRenderer* renderer = nullptr;
  for (host::GameObject* root : scene.GetRootGameObjects()) {
    if ((renderer = root->GetInChildren<CardPackOpeningSequenceRenderer>(true)) != nullptr) break;
  }
  if (renderer == nullptr || !_rewards) {
    SkipOpeningSequence("has no sequence renderer");
    return;
  }
  // Stored before anything can throw, because the skip below finds the renderer through this
  // member in order to hide it.
  _openingSequenceRenderer = renderer;
  try {
    renderer->Initialize(_rewards->Reward.RewardCount());
    // On a first opening the renderer has no texture yet: it makes one on a frame after a pack is
    // shown. The picture then arrives through the RenderTextureChangedEvent handler below.
    if (_cardPacksRenderImage && renderer->RenderTexture())
      _cardPacksRenderImage->SetTexture(renderer->RenderTexture()->texture());
    // Throws for a type that has no pack view; the popup then goes on without the sequence.
    renderer->ShowSequence(_rewards->CardPackType);
  } catch (const std::exception& e) {
    SkipOpeningSequence(std::string("cannot show the pack: ") + e.what());
    return;
  }
  _sequenceFinished = host::EventSubscription<>::WhileAlive(*renderer, renderer->SequenceFinished,
                                                            [this] { OnOpeningSequenceFinished(); });
  _renderTextureChanged = host::EventSubscription<std::shared_ptr<host::RenderTexture>>::WhileAlive(
      *renderer, renderer->RenderTextureChangedEvent, [this](const std::shared_ptr<host::RenderTexture>& texture) {
        if (_cardPacksRenderImage) _cardPacksRenderImage->SetTexture(texture ? texture->texture() : nullptr);
      });
}

void CardPackPopup::OnOpeningSequenceFinished() {
  // The scene is put away before the cards appear, so its camera and texture do not outlive the
  // part that needs them.
  HideOpeningSequence();
  ShowCardsContent();
}

// The failures of loading and showing meet here. The player loses only the animation: the rewards
// are untouched and the cards follow as usual.
void CardPackPopup::SkipOpeningSequence(const std::string& why) {
  host::EngineLog::Warning(std::string("[CardPackPopup] The opening scene '") + OpeningSequenceSceneName + "' " + why +
                           "; the cards are shown at once");
  HideOpeningSequence();
  ShowCardsContent();
}

// Turns a tap on the picture into a tap in the opening scene. It does nothing in the other
// contents or after the renderer has gone.
void CardPackPopup::OnRenderImageTapped(host::PointerData& data) {
  CardPackOpeningSequenceRenderer* renderer = _openingSequenceRenderer.get();
  if (renderer == nullptr || _currentContent != Content::OpeningSequence || !_cardPacksRenderImage) return;
  // The picture may be laid out at another size than the screen the scene's camera renders for:
  // the point goes through the picture's rectangle to the camera's screen.
  const auto corners = _cardPacksRenderImage->rectTransform().GetWorldCorners();
  // Corner 0 is the origin and corner 2 lies diagonally across from it. If the picture spans (100,
  // 200) to (640, 1160) on a 1080 by 1920 screen, a tap at (370, 680) is halfway along both sides
  // and becomes (540, 960).
  const float width = corners[2].x - corners[0].x;
  const float height = corners[2].y - corners[0].y;
  // A picture not yet laid out has no area, and the division below would fail.
  if (width <= 0 || height <= 0) return;
  // The position is changed in a copy, so the caller's event keeps its own.
  host::PointerData forwarded = data;
  forwarded.position = {(data.position.x - corners[0].x) / width * static_cast<float>(host::Screen::width()),
                        (data.position.y - corners[0].y) / height * static_cast<float>(host::Screen::height())};
  renderer->ForwardClick(forwarded);
}

// Runs after the sequence, after a failure and on every close, so it must also work when there is
// nothing left to hide. The handlers go first, so hiding the renderer cannot start the next step.
void CardPackPopup::HideOpeningSequence() {
  _sequenceFinished.Reset();
  _renderTextureChanged.Reset();
  if (CardPackOpeningSequenceRenderer* renderer = _openingSequenceRenderer.get()) renderer->HideSequence();
  _openingSequenceRenderer = nullptr;
  // The picture drops the texture before the scene that owns its renderer is unloaded.
  if (_cardPacksRenderImage) _cardPacksRenderImage->SetTexture(nullptr);
  SetActive(_cardPacksRenderImage, false);
  _sceneLoaded.Reset();
  _sceneLoadDone.Reset();
  if (_waitingForOpeningScene && _openingSceneLoad) {
    // Closed while the scene loads: it goes again as soon as it is open.
    _waitingForOpeningScene = false;
    // The callback captures nothing, so it can run after this popup has gone. It unloads the scene
    // only if the load produced a valid one.
    _openingSceneLoad->Completed.Subscribe([](host::AsyncOp& op) {
      if (auto* load = dynamic_cast<host::SceneLoadOp*>(&op); load != nullptr && load->scene().IsValid())
        host::SceneManager::UnloadAsync(load->scene());
    });
  }
  _openingSceneLoad = nullptr;
  if (_openingScene.IsValid()) host::SceneManager::UnloadAsync(_openingScene);
  // Cleared so that the next call does not unload the same scene twice.
  _openingScene = host::Scene();
}

void CardPackPopup::ShowCardsContent() {
  ToggleContent(Content::Cards);
  // Without a cards content the rewards still have to be reached, so the overview follows
  // directly.
  if (!_cardsContent) {
    ShowOverview();
    return;
  }
  _cardsShown.Reset();
  _cardsShown = host::EventSubscription<>::WhileAlive(*_cardsContent, _cardsContent->CardsContentShown,
                                                      [this] { OnCardsContentShown(); });
  _cardsContent->Show(_rewards);
}

void CardPackPopup::OnCardsContentShown() {
  // The handler ends itself, so a second press on the continue button cannot open another gift
  // box.
  _cardsShown.Reset();
  // The gift box offers the bonus only where there is one left to win.
  const bool bonusLeft = _rewards && !_rewards->BonusReward.IsEmpty() && !_rewards->BonusRewardGiven;
  // The gift box needs both a rewarded interstitial and a bonus that exists and has not been
  // given. In all other cases the overview comes next.
  if (_cardPackManager && _cardPackManager->HasRewardedInterstitial() && bonusLeft) {
    OpenBonusRewardView();
  } else {
    ShowOverview();
  }
}

// Offers the bonus through the same chain as the video button: gift box, reward popup, then the
// bonus. Unlike there, both outcomes have to lead on to the overview, because nothing else is
// shown yet.
void CardPackPopup::OpenBonusRewardView() {
  app::PopupManager* queue = _model ? _model->GamePopupManager() : nullptr;
  if (queue == nullptr || _properties == nullptr) {
    ShowOverview();
    return;
  }
  std::weak_ptr<const void> alive = _lifetime.Get();
  // The callbacks keep the rewards themselves, since collecting sets the popup's own pointer to
  // null.
  std::shared_ptr<cards::CardPackRewards> rewards = _rewards;
  const app::Properties* balance = _properties;
  // An empty slot for the box, filled once it is built. Being weak, it lets the callback find the
  // box without keeping it alive.
  auto giftBox = std::make_shared<std::weak_ptr<app::PopupRequest>>();
  auto box = std::make_shared<app::GiftBoxRewardPopupRequest>(
      foundation::GiftBoxType::WhiteRed,
      [this, queue, balance, rewards, giftBox, alive] {
        queue->RequestInActiveSequence(std::make_shared<app::ReceiveRewardPopupRequest>(
            rewards->BonusReward, foundation::CurrenciesEarnedReason::CardPackBonus,
            foundation::WarehouseSource::CardPack, *balance, false,
            [this, queue, rewards, giftBox, alive](const app::Reward&) {
              if (auto opened = giftBox->lock()) queue->ClosePopup(opened, true);
              // Given before the lifetime check, so the player gets the bonus even if this popup
              // has been destroyed. Saving and the overview need the popup and come after it.
              rewards->GiveBonusReward();
              if (alive.expired()) return;
              OnBonusWon();
              ShowOverview();
            },
            false));
      },
      [this, alive] {
        // This way out gives no bonus; the overview then shows the pack as it stands.
        if (!alive.expired()) ShowOverview();
      },
      false, false, std::nullopt, _rewardedInterstitialAdsManager, true);
  *giftBox = box;
  queue->RequestInActiveSequence(box);
}

void CardPackPopup::OnBonusWon() {
  if (_cardPackManager) _cardPackManager->SaveNow();
}

// Fills the overview before making it visible. The callback passed on lets a bonus won by video be
// saved just like one from the gift box.
void CardPackPopup::ShowOverview() {
  if (_contentOverview) {
    _contentOverview->UpdateRewards(_rewards, _request ? _request->ParentPopupSequence() : nullptr,
                                    [this] { OnBonusWon(); });
  }
  ToggleContent(Content::Overview);
}

void CardPackPopup::OnCollectClicked() {
  if (_rewards) {
    ui::AudioManager::PlayClip(ui::Clip::QuestComplete, false, 1.0f, 0.0f);
    if (_cardPackManager) {
      // Hands the pack over for good. The pointer is cleared afterwards, so a second click while
      // the popup closes does not consume it again.
      _cardPackManager->ConsumeRewards(_rewards);
    } else {
      host::EngineLog::Error("[CardPackPopup] No card-pack manager to collect the pack; it stays unconsumed");
    }
    _rewards = nullptr;
  }
  // The popup closes even when there was nothing to collect, so the button never leaves the player
  // stuck.
  OnCloseClicked();
}

void CardPackPopup::OnPopupClose(bool instant) {
  // The scene goes when closing begins, before the base class starts its own work, while the cards
  // and the overview keep their contents until OnPopupClosed.
  HideOpeningSequence();
  Popup::OnPopupClose(instant);
}

// Called once the popup has closed: the contents can be emptied now without the player seeing it.
void CardPackPopup::OnPopupClosed() {
  _frameRate.Release();
  _cardsShown.Reset();
  if (_contentOverview) _contentOverview->Deinitialize();
  if (_cardsContent) _cardsContent->Deinitialize();
  Popup::OnPopupClosed();
}

void CardPackPopup::OnDestroy() {
  // Needed as well as the release in OnPopupClosed, for a popup that is destroyed while still
  // open.
  _frameRate.Release();
  _cardsShown.Reset();
  _collectClicked.Reset();
  _sceneLoaded.Reset();
  _sceneLoadDone.Reset();
  _sequenceFinished.Reset();
  _renderTextureChanged.Reset();
  Popup::OnDestroy();
}

// ---- template ----

namespace {

// A row that lays its reward views side by side at their own sizes, centred.
host::GameObject& Row(const std::string& name, host::GameObject& parent, host::Vector2 size, host::Vector2 position) {
  host::GameObject& row = parts::Element(name, parent, size, position);
  auto& group = row.Add<ui::layout::HorizontalLayoutGroup>();
  group.SetSpacing(20);
  group.SetChildControlWidth(false);
  group.SetChildControlHeight(false);
  group.SetChildAlignment(host::TextAnchor::MiddleCenter);
  return row;
}

RevealedCardView& BuildRevealedCard(const std::string& name, host::GameObject& parent) {
  host::GameObject& object = parts::Element(name, parent, {480, 680}, {0, 120});
  auto& view = object.Add<RevealedCardView>();
  host::GameObject& frameObject = parts::Element("Frame", object, {440, 560}, {0, 40});
  auto& frame = frameObject.Add<popups::CardFrameView>();
  frame._background = &frameObject.Add<host::Image>();
  frame._portraitFrameGradient = &frameObject.Add<ui::FrameGradient>();
  frame._sprite = &parts::Picture("Portrait", frameObject, {380, 380}, {0, 40});
  frame._frameSprite = &parts::Picture("FrameSprite", frameObject, {440, 560});
  // Over the frame, as the stand-in frame has no window to show a picture through.
  frame._buildingImage = &parts::CardBuildingImage(frameObject, {380, 380}, 340, {0, 40});
  frame._rareParticles = &parts::Element("RareParticles", frameObject);
  frame._legendaryParticles = &parts::Element("LegendaryParticles", frameObject);
  view._cardFrameView = &frame;
  view._amountText = &parts::Label("Amount", object, {300, 60}, {0, -200});
  view._cardNameText = &parts::Label("Name", object, {440, 60}, {0, -260});
  view._cardRarityText = &parts::Label("Rarity", object, {300, 50}, {0, -310});
  view._rareParticleExplosion = &parts::Element("RareExplosion", object, {480, 680});
  view._legendaryParticleExplosion = &parts::Element("LegendaryExplosion", object, {480, 680});
  // Both explosions start switched off; OnCardFlipped turns on the one that was armed.
  view._rareParticleExplosion->SetActive(false);
  view._legendaryParticleExplosion->SetActive(false);
  return view;
}

// Builds one cell per currency type, in the order given. The cells are 140 high and 160 apart, so
// three of them sit at 160, 0 and -160 and just fit the column's height of 480; a fourth would
// fall outside it.
CardPackPopupCurrencyContainerView& BuildColumn(const std::string& name, host::GameObject& parent,
                                                host::Vector2 position,
                                                const std::vector<foundation::CurrencyType>& types) {
  host::GameObject& object = parts::Element(name, parent, {300, 480}, position);
  auto& column = object.Add<CardPackPopupCurrencyContainerView>();
  float y = 160;
  for (foundation::CurrencyType type : types) {
    host::GameObject& cell = parts::Element(foundation::EnumExtensions::EnumName(type), object, {280, 140}, {0, y});
    auto& view = cell.Add<CardPackPopupStaticCurrencyRewardView>();
    view._currencyType = type;
    auto& currency = cell.Add<ui::CurrencyView>();
    currency._icon = &parts::Picture("Icon", cell, {100, 100}, {-80, 0});
    currency._amountText = &parts::Label("Amount", cell, {160, 60}, {60, 0});
    currency._size = ui::CurrencySpriteSize::Medium;
    view._currencyView = &currency;
    column._currencyViews.emplace_back(&view);
    y -= 160;
  }
  return column;
}

}  // namespace

// Creates the whole popup in code and wires the members that the classes above read. Most of those
// are tested before use, so a part left out here shows up as something not drawn rather than as an
// error.
CardPackPopup& CardPackPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("CardPackPopup", {1080, 1920});
  auto& popup = frame.root.Add<CardPackPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& safe = popups::parts::SafeAreaLayout(frame.panel, {1080, 1920});

  // The opening sequence: the render of the opening scene.
  host::GameObject& opening = parts::Element("OpeningSequence", safe, {1080, 1920});
  popup._openingSequenceContent = &opening;
  host::GameObject& render = parts::Element("CardPacksRender", opening, {1080, 1920});
  popup._cardPacksRenderImage = &render.Add<host::RawImage>();
  // The picture is only a texture, so taps on it do not reach the packs by themselves;
  // OnRenderImageTapped converts and forwards them.
  render.Add<CardPackRenderImageTaps>().onTap = [&popup](host::PointerData& data) { popup.OnRenderImageTapped(data); };
  render.SetActive(false);

  // The cards.
  host::GameObject& cardsObject = parts::Element("Cards", safe, {1080, 1920});
  auto& cardsContent = cardsObject.Add<CardPackPopupCardsContent>();
  // The button covers the whole content, so a tap anywhere turns the next card, not just one on
  // the deck.
  cardsContent._tapArea = &cardsObject.Add<host::Image>().gameObject().Add<host::Button>();
  host::GameObject& deck = parts::Element("Deck", cardsObject, {300, 420}, {0, -520});
  cardsContent._cardsParent = &deck;
  // The start must equal the deck's own position above, or the deck would jump when the tween is
  // reset. The move lasts 0.3 seconds against 0.4 for the flip, so it normally ends while the card
  // in flight is still counted, as OnDeckOffsetFinished expects.
  auto& deckOffset = deck.Add<ui::tweening::AnchoredPositionTweenerTrack>(ui::tweening::AnchoredPositionTweenerTrack::Settings{
      .component = &host::RectTransform::Ensure(deck), .from = {0, -520}, .to = {CardXOffset, -520 + CardYOffset},
      .timing = {.duration = 0.3f}});
  cardsContent._offsetDeckTweener = &deck.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&deckOffset}});
  host::GameObject& facedown = parts::Element("FacedownCard", deck, {300, 420});
  auto& facedownCard = facedown.Add<AnimatedCard>();
  facedownCard._cardBackImage = &facedown.Add<host::Image>();
  cardsContent._facedownCard = &facedownCard;
  cardsContent._revealedCardCurrent = &BuildRevealedCard("RevealedCardCurrent", cardsObject);
  cardsContent._revealedCardNext = &BuildRevealedCard("RevealedCardNext", cardsObject);
  cardsContent._tapToRevealText = &parts::Label("TapToReveal", cardsObject, {700, 70}, {0, -820}, "tap_to_reveal")
                                       .gameObject();
  ui::VRNText* label = nullptr;
  cardsContent._continueButton = &parts::Button("ContinueButton", cardsObject, label, {420, 130}, {0, -820}, "continue");
  host::GameObject& timelines = parts::Element("Timelines", cardsObject);
  cardsContent._flipCardDirector = &timelines.Add<host::TimelinePlayer>();
  cardsContent._flipCardDirector->SetTimeline(StandInTimeline("FlipCard", 0.4));
  host::GameObject& lastTimeline = parts::Element("LastCardTimeline", cardsObject);
  cardsContent._showLastCardDirector = &lastTimeline.Add<host::TimelinePlayer>();
  // The pause between the last card landing and the continue button appearing: OnFrame waits these
  // 0.5 seconds.
  cardsContent._showLastCardDirector->SetTimeline(StandInTimeline("ShowLastCard", 0.5));
  popup._cardsContent = &cardsContent;

  // The overview.
  host::GameObject& overviewObject = parts::Element("Overview", safe, {1080, 1920});
  auto& overview = overviewObject.Add<CardPackPopupContentOverview>();
  overview._titleText = &parts::Label("Title", overviewObject, {900, 100}, {0, 800});
  overview._collectButton = &parts::Button("CollectButton", overviewObject, label, {460, 140}, {0, -800}, "collect");
  // The pools have no size of their own; a view taken from one is given the parent it should
  // appear under.
  host::GameObject& pools = parts::Element("Pools", overviewObject, {0, 0});
  overview._cardRewardViewPool = &parts::Element("CardRewardViews", pools, {0, 0}).Add<CardPackPopupCardRewardViewObjectPool>();
  overview._dynamicCurrencyRewardViewPool =
      &parts::Element("DynamicCurrencyRewardViews", pools, {0, 0}).Add<CardPackPopupDynamicCurrencyRewardViewObjectPool>();
  overview._scrollableRewardViewPool =
      &parts::Element("ScrollableRewardViews", pools, {0, 0}).Add<CardPackPopupScrollableRewardViewObjectPool>();
  overview._bonusRewardContentViewPool =
      &parts::Element("BonusRewardContentViews", pools, {0, 0}).Add<CardPackPopupBonusRewardContentViewObjectPool>();

  host::GameObject& free = parts::Element("FreeCardPackContent", overviewObject, {1000, 1400});
  overview._freeCardPackContent = &free;
  overview._freeRewardsParent = &Row("Rewards", free, {1000, 600}, {0, 200});
  host::GameObject& buttonsObject = parts::Element("Buttons", free, {1000, 400}, {0, -400});
  auto& buttons = buttonsObject.Add<CardPackPopupButtonsView>();
  host::GameObject& videoFace = parts::Element("WatchVideo", buttonsObject, {420, 130});
  // The face object carries the WatchVideoButton and is what the buttons view switches on and off;
  // the real button lies inside it.
  ui::buttons::VRNButton& videoButton = parts::Button("Button", videoFace, label, {420, 130}, {}, "bonus_reward");
  buttons._watchVideoButton =
      &videoFace.Add<ui::buttons::WatchVideoButton>(ui::buttons::WatchVideoButtonSettings{.button = &videoButton});
  host::GameObject& bonusObject = parts::Element("BonusReward", buttonsObject, {240, 340});
  auto& bonus = bonusObject.Add<CardPackPopupBonusCurrencyRewardView>();
  bonus._cardView = &CardPackPopupCardRewardView::Build(bonusObject);
  bonus._currencyView = &CardPackPopupDynamicCurrencyRewardView::Build(bonusObject);
  buttons._bonusCurrencyRewardView = &bonus;
  buttons._fillerViews.emplace_back(&parts::Element("Filler", buttonsObject, {420, 130}));
  overview._buttonsView = &buttons;

  host::GameObject& challenge = parts::Element("ChallengeCardPackContent", overviewObject, {1000, 1400});
  overview._challengeCardPacksContent = &challenge;
  overview._challengeRewardsParent = &Row("Rewards", challenge, {1000, 800}, {0, 200});
  host::GameObject& row = parts::Element("BottomRow", challenge, {1000, 260}, {0, -450});
  auto& rowView = row.Add<CardPackPopupCurrencyContainerView>();
  for (int i = 0; i < 2; ++i) {
    // Two cells of width 300 centred at -200 and 200 leave a gap of 100 between them.
    host::GameObject& cell = parts::Element("Currency" + std::to_string(i), row, {300, 240}, {i == 0 ? -200.f : 200.f, 0});
    auto& currency = cell.Add<ui::CurrencyView>();
    currency._icon = &parts::Picture("Icon", cell, {160, 160}, {0, 30});
    currency._amountText = &parts::Label("Amount", cell, {300, 60}, {0, -90});
    currency._size = ui::CurrencySpriteSize::Large;
    rowView._dynamicCurrencyViews.emplace_back(&currency);
  }
  overview._challengeCurrencyRewardsContainer = &rowView;

  host::GameObject& defaults = parts::Element("DefaultCardPackContent", overviewObject, {1000, 1400});
  overview._defaultCardPacksContent = &defaults;
  host::GameObject& highlightedObject = parts::Element("HighlightedBuilding", defaults, {520, 560}, {-200, 380});
  auto& highlighted = highlightedObject.Add<CardPackPopupHighlightedBuildingRewardView>();
  highlighted._frameGradient = &highlightedObject.Add<host::Image>().gameObject().Add<ui::FrameGradient>();
  highlighted._border = &parts::Picture("Border", highlightedObject, {540, 580});
  highlighted._rays = &parts::Picture("Rays", highlightedObject, {700, 700}).gameObject();
  highlighted._nameText = &parts::Label("Name", highlightedObject, {500, 60}, {0, -250});
  highlighted._buildingImage = &parts::CardBuildingImage(highlightedObject, {440, 400}, 400, {0, 30});
  overview._highlightedBuildingRewardView = &highlighted;
  using foundation::CurrencyType;
  // Both columns have cells for the same three currencies, so the layout can pick either. This one
  // spans 180 to 480 across, clear of the highlighted building at -460 to 60. The other is centred
  // and would overlap the building.
  overview._leftColumnCurrenciesContainer =
      &BuildColumn("LeftColumn", defaults, {330, 380}, {CurrencyType::Cash, CurrencyType::Gold, CurrencyType::XP});
  overview._rightColumnCurrenciesContainer = &BuildColumn(
      "RightColumn", defaults, {0, 380}, {CurrencyType::Cash, CurrencyType::Gold, CurrencyType::XP});
  overview._dynamicCurrencyRewardsParent = &Row("DynamicCurrencies", defaults, {1000, 260}, {0, 0});
  overview._scrollableRewardsParent = &Row("ScrollableRewards", defaults, {1000, 400}, {0, -380});
  popup._contentOverview = &overview;
  return popup;
}

popups::PopupTemplate CardPackPopup::Template() {
  return popups::PopupTemplate::Of<CardPackPopup>(&CardPackPopup::Build);
}

}  // namespace fernwake::views
