#pragma once
// The popup that opens one card pack: the opening sequence (an animated pack rendered from a scene
// of its own), then one face-down card per reward revealed one at a time, then the overview of
// everything won with the Collect button, which hands the rewards to the card-pack manager. Until
// then they stay with the manager, saved. When the opening scene is missing the popup logs it and
// deals the cards at once, so a pack can always be collected.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/popups/card_pack_popup_request.h"
#include "cards/card_pack_generator.h"
#include "cards/card_pack_manager.h"
#include "host/anim/timeline.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "host/input/event_handlers.h"
#include "host/scenes/scene.h"
#include "host/ui/image.h"
#include "host/ui/raw_image.h"
#include "popups/card_frame_view.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/watch_video_buttons.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/cards/card_pack_opening_sequence.h"
#include "views/cards/card_pack_popup_rules.h"
#include "views/cards/card_pack_reward_views.h"

namespace fernwake::views {

// One face-down card of the deck, with its pack's back.
class AnimatedCard final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _cardBackImage;
  // Deals the card onto the deck; reset, the card is not yet there.
  host::Ref<ui::tweening::Tweener> _tweener;

  void Initialize(foundation::CardPackType type);
  foundation::CardPackType Back() const { return _back; }

 private:
  foundation::CardPackType _back = foundation::CardPackType::Free;
};

// A face-up card: a currency (a card with its animal, else a plain currency) or a building.
class RevealedCardView final : public host::Behaviour {
 public:
  static constexpr const char* AmountKey = "amount";
  // Authored.
  host::Ref<popups::CardFrameView> _cardFrameView;
  host::Ref<ui::VRNText> _amountText;
  host::Ref<ui::VRNText> _cardNameText;
  host::Ref<ui::VRNText> _cardRarityText;
  host::Ref<host::GameObject> _rareParticleExplosion;
  host::Ref<host::GameObject> _legendaryParticleExplosion;

  static std::string RarityKey(foundation::AnimalRarity rarity);
  static std::string RarityKey(foundation::BuildingRarity rarity);

  void Initialize(const CardPackCardRecords& records) { _records = records; }
  void Show(const CardPackRevealItem& item);
  // The card turns face up: the armed explosion plays, with its sound.
  void OnCardFlipped();
  void Deinitialize();
  const CardPackRevealItem& Shown() const { return _shown; }
  bool RareArmed() const { return _showRareParticleExplosion; }
  bool LegendaryArmed() const { return _showLegendaryParticleExplosion; }

 private:
  void Arm(bool rare, bool legendary);
  CardPackCardRecords _records;
  CardPackRevealItem _shown;
  bool _showRareParticleExplosion = false;
  bool _showLegendaryParticleExplosion = false;
};

class CardPackPopupCardsContent final : public host::Behaviour {
 public:
  enum class CardsState : int32_t {
    CardsEntering = 0,
    InitialCardsShowing = 1,
    FlippingCard = 2,
    ShowingCard = 3,
    ShowingLastCard = 4
  };
  static constexpr float CardEnteringInterval = 0.1f;

  // Authored.
  host::Ref<RevealedCardView> _revealedCardNext;
  host::Ref<RevealedCardView> _revealedCardCurrent;
  host::Ref<host::TimelinePlayer> _flipCardDirector;
  host::Ref<host::TimelinePlayer> _showLastCardDirector;
  // Moves the deck by one card while the top one flips.
  host::Ref<ui::tweening::Tweener> _offsetDeckTweener;
  host::Ref<host::GameObject> _cardsParent;
  host::Ref<AnimatedCard> _facedownCard;
  host::Ref<host::GameObject> _tapToRevealText;
  host::Ref<ui::buttons::VRNButton> _continueButton;
  host::Ref<host::Button> _tapArea;

  void Initialize(const CardPackCardRecords& records);
  void Show(const std::shared_ptr<cards::CardPackRewards>& rewards);
  void Deinitialize();
  // A tap on the cards.
  void OnClicked();
  void OnContinueClicked();

  int32_t RemainingRewards() const {
    return static_cast<int32_t>(_rewardCurrencies.size() + _rewardBuildings.size());
  }
  bool CanFlipCard() const;
  CardsState State() const { return _state; }
  bool Entering() const { return _cardsEnteringRoutine.has_value(); }
  const std::vector<host::Ref<AnimatedCard>>& Pool() const { return _animatedCardsPool; }
  const std::vector<host::Ref<AnimatedCard>>& UsedCards() const { return _usedAnimatedCards; }

  host::Event<> CardsContentShown;

 protected:
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void SetState(CardsState state);
  void DealCards();
  host::Routine CardsEnteringRoutine();
  void FlipCard();
  void OnFlipFinished();
  void OnDeckOffsetFinished();
  void ShowCard();
  CardPackRevealItem NextReward() const;
  CardPackRevealItem TakeNextReward();

  CardPackCardRecords _records;
  std::shared_ptr<cards::CardPackRewards> _rewards;
  std::deque<app::Currency> _rewardCurrencies;
  std::deque<const app::TARNBuildingProperties*> _rewardBuildings;
  CardsState _state = CardsState::CardsEntering;
  std::vector<host::Ref<AnimatedCard>> _animatedCardsPool;
  std::vector<host::Ref<AnimatedCard>> _usedAnimatedCards;
  // Face-down cards still on the deck, from the bottom.
  size_t _deckBottom = 0;
  size_t _deckTop = 0;
  std::optional<host::Routine> _cardsEnteringRoutine;
  bool _hasFlippedCard = false;
  bool _flipWatched = false;
  bool _lastWatched = false;
  host::EventSubscription<ui::tweening::Tweener&> _deckOffsetFinished;
  host::EventSubscription<> _tapped;
  host::EventSubscription<> _continued;
};

// The free pack's bonus: the video button while the bonus can still be won, the won bonus after.
class CardPackPopupButtonsView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::buttons::WatchVideoButton> _watchVideoButton;
  host::Ref<CardPackPopupBonusCurrencyRewardView> _bonusCurrencyRewardView;
  std::vector<host::Ref<host::GameObject>> _fillerViews;

  void Initialize(app::BaseVideoAdsManager* videoAdsManager, app::PopupManager* popupManager,
                  const app::Properties* properties, const CardPackCardRecords& records, bool showBonusFlag);
  void UpdateRewards(const std::shared_ptr<cards::CardPackRewards>& rewards,
                     std::shared_ptr<app::PopupSequence> sequence, std::function<void()> bonusWon);
  void Deinitialize();

 private:
  void OnVideoWatched(bool success);

  app::BaseVideoAdsManager* _videoAdsManager = nullptr;
  app::PopupManager* _popupManager = nullptr;
  const app::Properties* _properties = nullptr;
  std::shared_ptr<cards::CardPackRewards> _cardPackRewards;
  std::weak_ptr<app::PopupSequence> _popupSequence;
  std::function<void()> _bonusWon;
  bool _shouldShowBonusRewardButton = false;
  host::EventSubscription<bool> _videoWatched;
  host::LifetimeToken _lifetime;
};

class CardPackPopupContentOverview final : public host::Behaviour {
 public:
  static constexpr const char* TitleKey = "x_rewards";
  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<host::GameObject> _freeCardPackContent;
  host::Ref<host::GameObject> _defaultCardPacksContent;
  host::Ref<host::GameObject> _challengeCardPacksContent;
  // The free layout.
  host::Ref<CardPackPopupButtonsView> _buttonsView;
  host::Ref<host::GameObject> _freeRewardsParent;
  // The Challenge layout.
  host::Ref<CardPackPopupCurrencyContainerView> _challengeCurrencyRewardsContainer;
  host::Ref<host::GameObject> _challengeRewardsParent;
  // The default layout.
  host::Ref<CardPackPopupHighlightedBuildingRewardView> _highlightedBuildingRewardView;
  host::Ref<CardPackPopupCurrencyContainerView> _leftColumnCurrenciesContainer;
  host::Ref<CardPackPopupCurrencyContainerView> _rightColumnCurrenciesContainer;
  host::Ref<host::GameObject> _scrollableRewardsParent;
  host::Ref<host::GameObject> _dynamicCurrencyRewardsParent;
  host::Ref<ui::buttons::VRNButton> _collectButton;
  // The pools of the repeated views.
  host::Ref<CardPackPopupCardRewardViewObjectPool> _cardRewardViewPool;
  host::Ref<CardPackPopupDynamicCurrencyRewardViewObjectPool> _dynamicCurrencyRewardViewPool;
  host::Ref<CardPackPopupScrollableRewardViewObjectPool> _scrollableRewardViewPool;
  host::Ref<CardPackPopupBonusRewardContentViewObjectPool> _bonusRewardContentViewPool;

  struct Settings {
    app::BaseVideoAdsManager* videoAdsManager = nullptr;
    app::PopupManager* popupManager = nullptr;
    const app::Properties* properties = nullptr;
    CardPackCardRecords records;
    std::vector<foundation::CurrencyType> currencySorting;
    std::vector<foundation::BuildingType> buildingSorting;
    std::vector<std::string> scrollableRewardsSorting;
    bool showBonusFlag = false;
  };
  void Initialize(Settings settings);
  // bonusWon: the buttons view's video bonus was collected.
  void UpdateRewards(const std::shared_ptr<cards::CardPackRewards>& rewards,
                     std::shared_ptr<app::PopupSequence> sequence, std::function<void()> bonusWon);
  void Deinitialize();

  // What the overview shows now, for the views that read it.
  const std::vector<CardPackOverviewEntry>& ShownEntries() const { return _shownEntries; }
  // Views made by each pool so far, and those in use.
  struct PoolCount {
    size_t created = 0;
    size_t inUse = 0;
  };
  template <class Pool>
  static PoolCount CountOf(const host::Ref<Pool>& pool) {
    return pool ? PoolCount{pool->AvailableCount() + pool->UsedCount(), pool->UsedCount()} : PoolCount{};
  }
  PoolCount CardViews() const { return CountOf(_cardRewardViewPool); }
  PoolCount CurrencyViews() const { return CountOf(_dynamicCurrencyRewardViewPool); }
  PoolCount ScrollableViews() const { return CountOf(_scrollableRewardViewPool); }

 private:
  void ShowCurrencyEntry(const CardPackOverviewEntry& entry, host::GameObject& parent);

  Settings _s;
  std::vector<CardPackOverviewEntry> _shownEntries;
};

// The picture of the opening scene takes the player's taps for the pack it shows.
class CardPackRenderImageTaps final : public host::Behaviour, public host::IPointerClickHandler {
 public:
  std::function<void(host::PointerData&)> onTap;
  void OnPointerClick(host::PointerData& data) override {
    if (onTap) onTap(data);
  }
};

class CardPackPopup final : public popups::Popup {
 public:
  enum class Content : int32_t { OpeningSequence = 0, Cards = 1, Overview = 2 };
  static constexpr app::PopupType Type = app::PopupTypes::CardPackPopup;
  static constexpr const char* ScreenName = "card_pack";
  static constexpr const char* OpeningSequenceSceneName = "CardPackOpeningSequence";

  // Authored.
  host::Ref<CardPackPopupContentOverview> _contentOverview;
  host::Ref<host::GameObject> _openingSequenceContent;
  host::Ref<CardPackPopupCardsContent> _cardsContent;
  host::Ref<host::RawImage> _cardPacksRenderImage;

  CardPackPopup() : _frameRate(app::FPSLimitRequestSource::CardPackPopup) {}

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnCollectClicked();
  Content CurrentContent() const { return _currentContent; }
  CardPackOpeningSequenceRenderer* OpeningSequenceRenderer() const { return _openingSequenceRenderer.get(); }
  const std::shared_ptr<cards::CardPackRewards>& Rewards() const { return _rewards; }

  static CardPackPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void ToggleContent(Content content);
  void LoadOpeningSequence();
  void OnOpeningSceneLoaded(host::Scene scene);
  void ShowOpeningSequence(host::Scene scene);
  void OnOpeningSequenceFinished();
  // The sequence cannot play: the cards come at once, so that the pack can be collected.
  void SkipOpeningSequence(const std::string& why);
  void HideOpeningSequence();
  void OnRenderImageTapped(host::PointerData& data);
  void ShowCardsContent();
  void OnCardsContentShown();
  void OpenBonusRewardView();
  void ShowOverview();
  void OnBonusWon();

  popups::PopupModel* _model = nullptr;
  cards::CardPackManager* _cardPackManager = nullptr;
  std::shared_ptr<app::RewardedInterstitialAdsManager> _rewardedInterstitialAdsManager;
  const app::Properties* _properties = nullptr;
  std::shared_ptr<cards::CardPackRewards> _rewards;
  std::shared_ptr<app::CardPackPopupRequest> _request;
  Content _currentContent = Content::OpeningSequence;
  popups::FrameRateHold _frameRate;
  host::Ref<CardPackOpeningSequenceRenderer> _openingSequenceRenderer;
  std::shared_ptr<host::SceneLoadOp> _openingSceneLoad;
  host::Scene _openingScene;
  bool _waitingForOpeningScene = false;
  host::EventSubscription<host::Scene, host::LoadSceneMode> _sceneLoaded;
  host::EventSubscription<host::AsyncOp&> _sceneLoadDone;
  host::EventSubscription<> _sequenceFinished;
  host::EventSubscription<std::shared_ptr<host::RenderTexture>> _renderTextureChanged;
  host::EventSubscription<> _cardsShown;
  host::EventSubscription<> _collectClicked;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views
