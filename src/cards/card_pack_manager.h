#pragma once
// The one owner of card packs in a running game: which packs can be opened now, the free pack's
// timer (real seconds), opening packs (free after a video, with tokens, bought in the store, or the
// Challenge pack), the opened packs' contents until the player collects them, and the free pack's
// notification.
//
// Saved under its node: "LastCardPackCollectTime" and "UnconsumedRewards". An unconsumed entry
// whose rewards do not read is kept as stored and written back, but never shown.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/popups/popup_manager.h"
#include "app/records/animal_properties.h"
#include "app/records/building_properties_list.h"
#include "app/records/card_pack_properties.h"
#include "app/records/card_properties.h"
#include "cards/card_pack.h"
#include "cards/card_pack_generator.h"
#include "cards/card_pack_manager_port.h"
#include "economy/rewards/product_consumer.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "island/ports/notifications.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/ports/card_packs.h"
#include "shop/iap_store.h"

namespace fernwake::cards {

class CardPackManager final : public ICardPackManager,
                              public quests::ICardPackManager,
                              public economy::IProductConsumer,
                              public island::INotificationProvider {
 public:
  static constexpr const char* StorageKey = "CardPackManager";
  static constexpr const char* LastCardPackCollectTimeKey = "LastCardPackCollectTime";
  static constexpr const char* UnconsumedRewardsKey = "UnconsumedRewards";

  struct Services {
    economy::GameState& gameState;
    economy::GameStats& gameStats;
    foundation::RoutineRunner& routineRunner;
    app::PopupManager& popupManager;
    app::BaseVideoAdsManager& videoAdsManager;
    economy::RewardDistributor& rewardDistributor;
    // None: no store product is looked up.
    shop::IAPStore* store = nullptr;
    // None: nothing is scheduled.
    island::ILocalNotificationManager* notifications = nullptr;
    // Asks for a save now (after a token pack, so the spend and the pack are saved together).
    std::function<void()> saveNow = {};
    // None: the engine's draws.
    foundation::IRandomProvider* random = nullptr;
  };

  CardPackManager(persistence::StorageDictionary storage, const app::CardPackManagerProperties& properties,
                  const app::BuildingPropertiesList& buildingList, const std::vector<app::CardProperties>& allCards,
                  const std::vector<app::AnimalProperties>& allAnimals, Services services);
  ~CardPackManager() override;
  CardPackManager(const CardPackManager&) = delete;
  CardPackManager& operator=(const CardPackManager&) = delete;

  static constexpr foundation::CardPackType PaidCardPackTypes[] = {
      foundation::CardPackType::Basic, foundation::CardPackType::Explore, foundation::CardPackType::Wild};

  // ---- queries ----
  foundation::DateTime FreeCardPackRefreshTime() const;
  foundation::TimeSpan FreeCardPackTimeRemaining() const;
  bool FreeCardPackTimeExpired() const;
  bool CanOpenCardPack(foundation::CardPackType type) const;
  bool HasOpenableFreeCardPack() const { return CanOpenCardPack(foundation::CardPackType::Free); }
  int32_t TotalOpenableCardPacks() const override;
  CardPack* GetCardPack(foundation::CardPackType type) const;
  const std::vector<std::unique_ptr<CardPack>>& CardPacks() const { return _cardPacks; }
  int32_t MaxHigherBuildingLevel() const { return _properties.MaxHigherBuildingLevel(); }
  const app::CardPackManagerProperties& CardPackManagerProperties() const { return _properties; }
  bool HasRewardedInterstitial() const { return _properties.HasRewardedInterstitial(); }
  // The opened packs not collected yet, in order (those whose rewards read).
  std::vector<std::shared_ptr<CardPackRewards>> UnconsumedRewards() const;
  bool IsTimerRunning() const { return _waitForFreeCardPackRoutine.has_value(); }
  bool IsShowingFreeCardPackAd() const { return _showingFreeCardPackAd; }

  // ---- actions ----
  void ShowFreeCardPackAd();
  void OpenFreeCardPack();
  void BuyCardPackWithTokens(CardPack& pack);
  void OpenChallengesCardPack() override;
  void EarnCardPack(CardPack& pack, bool canCloseOtherPopups, const app::Currency& cost);
  void ShowPopup(std::shared_ptr<CardPackRewards> rewards, bool canCloseOtherPopups);
  // Hands a waiting pack's rewards (and its bonus, when won) to the distributor; rewards that are
  // not waiting (collected already, or never opened here) are logged and grant nothing.
  void ConsumeRewards(const std::shared_ptr<CardPackRewards>& rewards);
  void TryGiveFreeCardPack();
  // Asks the game for a save now (after a won bonus, which would otherwise wait for the autosave).
  void SaveNow() {
    if (_s.saveNow) _s.saveNow();
  }
  // The earn reason of a pack type when collected, the spend reason when bought with tokens.
  static foundation::CurrenciesEarnedReason EarnedReasonOf(foundation::CardPackType type);
  static foundation::CurrenciesSpentReason SpentReasonOf(foundation::CardPackType type);

  bool ShouldConsumeProduct(const economy::ConsumableProduct& product) const override;
  bool ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) override;
  std::vector<island::NotificationData> GetNotifications() override;

  persistence::StorageDictionary Serialize();
  // Stops the timer and every subscription; the destructor does so too.
  void Release();

  host::Event<> CardPackOpenIntentEvent;
  host::Event<foundation::CardPackType> CardPackPurchasedWithTokensEvent;
  host::Event<> OpenedFreeCardPackEvent;

 private:
  // An opened pack: its rewards, or (when they did not read) the stored node, kept as it was.
  struct Entry {
    std::shared_ptr<CardPackRewards> rewards;
    std::optional<persistence::StorageDictionary> unread;
  };

  void SetOpenable(foundation::CardPackType type, bool value);
  void UpdatePaidCardPacks();
  void UpdateFreeCardPack();
  void StartTimer();
  void StopTimer();
  host::Routine WaitForFreeCardPackRoutine();
  void OnLevelUp(int32_t oldLevel, int32_t newLevel);

  persistence::StorageDictionary _storage;
  const app::CardPackManagerProperties& _properties;
  Services _s;
  CardPackGenerator _cardPackGenerator;
  std::map<foundation::CardPackType, bool> _canOpenCardPack;
  std::vector<std::unique_ptr<CardPack>> _cardPacks;
  std::vector<Entry> _unconsumedRewards;
  foundation::DateTime _lastFreeCardPackCollectTime;
  std::optional<host::Routine> _waitForFreeCardPackRoutine;
  bool _showingFreeCardPackAd = false;
  bool _released = false;
  uint64_t _balanceToken = 0, _levelUpToken = 0, _availabilityToken = 0;
  std::shared_ptr<CardPackManager*> _self;
};

}  // namespace fernwake::cards
