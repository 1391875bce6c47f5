#pragma once
// Timed special deals: one runs at a time, started after the initial tutorial as the player
// reaches a deal's unlock levels, and a cooldown passes after each before the next may start. The
// manager grants bought SpecialDeal products and keeps the deals' states in the save.

#include <memory>
#include <optional>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/popups/special_deal_popup_request.h"
#include "app/properties/properties.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "economy/dailybonus/daily_bonus_ports.h"
#include "economy/rewards/product_consumer.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::shop {

class SpecialDeal final : public app::ISpecialDealOffer {
 public:
  enum class State : int32_t { Inactive = 0, Active = 1, Purchased = 2 };
  static constexpr const char* StateKey = "State";
  static constexpr const char* TimesStartedKey = "TimesStarted";
  static constexpr const char* EndTimeKey = "EndTime";

  // Restored from the deal's node; an Active deal's end time is capped at now plus its duration.
  SpecialDeal(const persistence::StorageDictionary& storage, const app::SpecialDealProperties& properties,
              foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
              const app::Properties& balance, const economy::IPlayerLevel& playerLevel);
  ~SpecialDeal() override;
  SpecialDeal(const SpecialDeal&) = delete;
  SpecialDeal& operator=(const SpecialDeal&) = delete;

  const app::SpecialDealProperties& Properties() const { return _properties; }
  const std::string& Identifier() const { return _properties.Identifier(); }
  const std::string& PriceIdentifier() const { return _properties.PriceIdentifier(); }
  const std::string& OriginalPriceIdentifier() const { return _properties.OriginalPriceIdentifier(); }
  const app::Reward& Reward() const { return _properties.Reward(); }
  State CurrentState() const { return _state; }
  bool Active() const override { return _state == State::Active; }
  bool Purchased() const { return _state == State::Purchased; }
  int32_t TimesStarted() const { return _timesStarted; }
  // The smallest date-time when the deal has none.
  foundation::DateTime EndTime() const;
  foundation::TimeSpan TimeLeft() const;
  bool HasTimeLeft() const;
  int32_t EligibleStartCount() const;

  bool CanStart(bool hasPurchasedSpecialDeal) const;
  void Start();
  void Expire();
  // Shows the gift box and the reward; once collected the deal is Purchased and the callback runs.
  void Purchase(std::function<void()> consumedCallback);
  // Sets the state without an event: a second Active deal of a damaged save.
  void Deactivate();
  // Starts the expiry routine of a restored Active deal.
  void Resume();
  persistence::StorageDictionary Serialize();

  host::Event<> StateChangedEvent;
  std::weak_ptr<const void> Lifetime() const override { return _lifetime.Get(); }

 private:
  void SetState(State state);
  void StopExpiryRoutine();
  host::Routine ExpiryRoutine();

  persistence::StorageDictionary _storage;
  const app::SpecialDealProperties& _properties;
  foundation::RoutineRunner& _routineRunner;
  app::PopupManager& _popupManager;
  const app::Properties& _balance;
  const economy::IPlayerLevel& _playerLevel;
  State _state = State::Inactive;
  int32_t _timesStarted = 0;
  std::optional<foundation::DateTime> _endTime;
  std::optional<host::Routine> _expiryRoutine;
  host::LifetimeToken _lifetime;
};

class SpecialDealsManager final : public economy::IProductConsumer {
 public:
  static constexpr const char* StorageKey = "SpecialDealsManager";
  static constexpr const char* SpecialDealsKey = "SpecialDeals";
  static constexpr const char* CooldownTimeKey = "CooldownTime";

  SpecialDealsManager(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner,
                      const app::Properties& properties, app::PopupManager& popupManager,
                      economy::IPlayerLevel& playerLevel, app::TutorialIntermediary& tutorialIntermediary);
  ~SpecialDealsManager() override;
  SpecialDealsManager(const SpecialDealsManager&) = delete;
  SpecialDealsManager& operator=(const SpecialDealsManager&) = delete;
  void Release();

  void TryStartSpecialDeal();
  void OpenActiveSpecialDeal();
  const std::vector<std::unique_ptr<SpecialDeal>>& SpecialDeals() const { return _specialDeals; }
  SpecialDeal* ActiveSpecialDeal() const { return _activeSpecialDeal; }
  const std::optional<foundation::DateTime>& CooldownTime() const { return _cooldownTime; }
  bool OnCooldown() const;
  foundation::TimeSpan CooldownTimeLeft() const;
  bool HasPurchasedSpecialDeal() const;

  bool ShouldConsumeProduct(const economy::ConsumableProduct& product) const override;
  bool ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) override;
  persistence::StorageDictionary Serialize();

  host::Event<> SpecialDealStateChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  void SetActive(SpecialDeal* deal);
  void EvaluateActiveSpecialDeal();
  void StartCooldownRoutine();
  host::Routine CooldownRoutine();

  persistence::StorageDictionary _storage;
  foundation::RoutineRunner& _routineRunner;
  const app::SpecialDealsManagerProperties& _properties;
  app::PopupManager& _popupManager;
  economy::IPlayerLevel& _playerLevel;
  app::TutorialIntermediary& _tutorialIntermediary;
  std::vector<std::unique_ptr<SpecialDeal>> _specialDeals;
  // The nodes of deals the balance no longer holds or has disabled: written back unchanged.
  persistence::StorageDictionary _specialDealNodes;
  SpecialDeal* _activeSpecialDeal = nullptr;
  host::EventSubscription<> _activeDealChanged;
  std::optional<foundation::DateTime> _cooldownTime;
  std::optional<host::Routine> _cooldownRoutine;
  host::EventSubscription<int32_t, int32_t> _levelUp;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::shop
