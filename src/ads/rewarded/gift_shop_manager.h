#pragma once
// The gift shop's rounds: six boxes hide six rewards, the player picks one and receives it, then
// the other boxes open to show what they held. A round costs the balance's ticket price, or is
// free after a rewarded video once per cooldown (the popup shows the video through its budget).
// The manager holds the round state, the six rewards, the chosen box and the time of the last free
// round, and shows the chosen reward through the gift-box and receive-reward popups.
//
// Rewards are drawn from the balance's currency items (card and building items fill no box), with
// the ads library's own seeded random source. A balance from which no reward can be drawn logs an
// error; the shop then has no rewards and is not enabled.
//
// Every start into a new round draws six new rewards, so a player who has seen a round's boxes
// never plays them again. The game is saved at once after a ticket spend and after the reward is
// collected, so a quit at any point neither pays a reward twice nor loses the tickets' round.
//
// Saved on "GiftShopStorage": "State", "CurrentRewards", "ChosenGiftIndex",
// "LastAdWatchedFreeRound". A stored state of another kind or an unknown value reads as PreStart;
// a chosen box outside 0-5 as none (-1); rewards that cannot be read, or not six of them, are
// dropped and six new ones drawn; a free round later than now reads as now. Each is logged.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/records/gift_shop_manager_properties.h"
#include "app/rewards/reward.h"
#include "buildings/ports/gift_shop.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/random_provider.h"
#include "foundation/values/date_time.h"
#include "persistence/storage/storage_dictionary.h"
#include "shop/purchase_handler.h"

namespace fernwake::ads {

class GiftShopManager final : public buildings::IGiftShopManager {
 public:
  static constexpr int RewardAmount = 6;
  static constexpr const char* StorageKey = "GiftShopStorage";
  static constexpr const char* StateKey = "State";
  static constexpr const char* CurrentRewardsKey = "CurrentRewards";
  static constexpr const char* ChosenGiftIndexKey = "ChosenGiftIndex";
  static constexpr const char* LastAdWatchedFreeRoundKey = "LastAdWatchedFreeRound";

  // Everything must outlive the manager. The saver may be null (then nothing is saved early).
  GiftShopManager(const app::GiftShopManagerProperties& giftShopManagerProperties, persistence::StorageDictionary storage,
                  economy::GameState& gameState, app::PopupManager& popupManager, const app::Properties& properties,
                  economy::GameStats& gameStats, foundation::IRandomProvider& random, shop::IGameSaver* saver);
  ~GiftShopManager() override;
  GiftShopManager(const GiftShopManager&) = delete;
  GiftShopManager& operator=(const GiftShopManager&) = delete;

  int32_t UnlockLevel() const override { return _giftShopManagerProperties.UnlockLevel(); }
  const app::Currency& GiftCost() const { return _giftShopManagerProperties.GiftCost(); }
  bool IsAdButtonEnabled() const { return _giftShopManagerProperties.IsAdButtonEnabled(); }
  int32_t AdWatchCooldownTimeseconds() const { return _giftShopManagerProperties.AdWatchCooldownSecondsTime(); }
  foundation::DateTime LastAdWatched() const { return _lastAdWatched; }

  bool IsEnabled() const override;
  bool CanStartRound() const override { return _currentState == buildings::GiftShopState::PreStart; }
  bool CanAffordRound() const override;
  foundation::DateTime GetNextFreeRoundTime() const;
  bool CanWatchAd() const override;
  buildings::GiftShopState State() const override { return _currentState; }
  buildings::GiftShopState CurrentState() const { return _currentState; }
  int32_t ChosenGiftIndex() const { return _chosenGiftIndex; }
  // Six rewards, or none when the balance can give none.
  const std::vector<app::Reward>& CurrentRewards() const { return _currentRewards; }

  // With tickets, or free after a watched video (only when CanWatchAd).
  void StartRound(bool isUsingTickets);
  void ChooseGift(int32_t giftIndex);
  void ShowReward();
  void OnOtherBoxesOpened();
  void TryCompleteRound();
  persistence::StorageDictionary Serialize();

  void FireStateChangedEvent() { StateChangedEvent.Raise(); }

  // The draw on its own (tests and the fuzz target).
  std::vector<app::Reward> GenerateRewards();

 private:
  void SetState(buildings::GiftShopState state, bool setFromStorage);
  void RequestRewardPopups(bool restored);
  void OnRewardCollected(uint64_t round, bool restored);
  void Restore();
  void SaveNow();

  const app::GiftShopManagerProperties& _giftShopManagerProperties;
  persistence::StorageDictionary _storage;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  app::PopupManager& _popupManager;
  const app::Properties& _properties;
  foundation::IRandomProvider& _random;
  shop::IGameSaver* _saver;
  buildings::GiftShopState _currentState = buildings::GiftShopState::PreStart;
  foundation::DateTime _lastAdWatched;
  int32_t _chosenGiftIndex = -1;
  std::vector<app::Reward> _currentRewards;
  // Counts the rewards shown, so that a late collect of an earlier one changes nothing.
  uint64_t _round = 0;
  std::weak_ptr<app::PopupRequest> _giftBox;
  std::weak_ptr<app::PopupRequest> _receiveReward;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace fernwake::ads
