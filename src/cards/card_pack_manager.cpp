/*
 * Decides when packs can be opened, opens them and keeps the opened ones until the player collects
 * them. Free, token, challenge and store openings all end in EarnCardPack, which counts the pack,
 * generates its rewards, records them as waiting and requests the popup; ConsumeRewards later
 * removes the entry and hands the reward on. The openable flags are cached, and balance, level and
 * video events plus a timer refresh them. Ad and purchase callbacks reach the manager through
 * _self, which Release sets to null, so late results are dropped.
 */
#include "cards/card_pack_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/device/record_reads.h"
#include "app/popups/card_pack_popup_request.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::cards {

using foundation::CardPackType;
using foundation::DateTime;
using foundation::TimeSpan;

namespace {

constexpr const char* Owner = "CardPackManager";

DateTime UtcNow() { return foundation::TrustedClock::UtcNow(); }

}  // namespace

// The generator takes references out of _s, so _s must be initialised before it. The body restores
// the saved state, then builds the packs and flags, and subscribes and shows popups last, when the
// manager is complete.
CardPackManager::CardPackManager(persistence::StorageDictionary storage,
                                 const app::CardPackManagerProperties& properties,
                                 const app::BuildingPropertiesList& buildingList,
                                 const std::vector<app::CardProperties>& allCards,
                                 const std::vector<app::AnimalProperties>& allAnimals, Services services)
    : _storage(std::move(storage)),
      _properties(properties),
      _s(std::move(services)),
      _cardPackGenerator(properties, buildingList, allCards, allAnimals, _s.gameState, _s.gameStats, _s.random),
      _self(std::make_shared<CardPackManager*>(this)) {
  const DateTime now = UtcNow();
  // A new game waits a full refresh period for its first free pack.
  if (!_storage.Contains(LastCardPackCollectTimeKey)) _storage.Set(LastCardPackCollectTimeKey, now);
  // A time that does not read falls back to now, which starts a full waiting period again.
  _lastFreeCardPackCollectTime = app::records::ReadDateTime(_storage, LastCardPackCollectTimeKey, Owner).value_or(now);
  // A time in the future would stretch the wait beyond one period. With a 4-hour refresh, a time
  // 10 hours ahead would mean 14 hours; after the correction it is 4.
  if (_lastFreeCardPackCollectTime > now) {
    host::EngineLog::Warning("[CardPackManager]: The last free pack collect time " +
                             _lastFreeCardPackCollectTime.ToString() + " lies after now; it reads as now.");
    _lastFreeCardPackCollectTime = now;
  }

  if (_storage.Contains(UnconsumedRewardsKey)) {
    std::vector<persistence::StorageDictionary> nodes;
    try {
      nodes = _storage.GetStorageDicts(UnconsumedRewardsKey);
    } catch (const std::exception& e) {
      app::records::LogBadValue(Owner, std::string("\"UnconsumedRewards\" is unreadable: ") + e.what());
    }
    // Each node has its own try, so one bad pack does not take the others with it. An entry holds
    // either rewards or the unread node, and Serialize relies on that.
    for (persistence::StorageDictionary& node : nodes) {
      try {
        _unconsumedRewards.push_back(
            Entry{std::make_shared<CardPackRewards>(CardPackRewards::Restore(node, buildingList)), std::nullopt});
      } catch (const std::exception& e) {
        host::EngineLog::Error(std::string("[CardPackManager]: An opened card pack does not read and is kept as "
                                           "stored: ") +
                               e.what());
        _unconsumedRewards.push_back(Entry{nullptr, std::move(node)});
      }
    }
  }

  // The packs live on the heap because their address must not change: a paid pack's store
  // subscription captures its this pointer, and a purchase callback keeps a raw pointer to the
  // pack.
  for (const app::CardPackProperties& record : properties.AllCardPackProperties())
    _cardPacks.push_back(std::make_unique<CardPack>(record, properties, _s.gameState, _s.store));

  UpdatePaidCardPacks();
  UpdateFreeCardPack();
  if (!HasOpenableFreeCardPack()) StartTimer();
  if (_s.notifications != nullptr) _s.notifications->RegisterNotificationProvider(this);

  _balanceToken = _s.gameState.BalanceChangedEvent.Subscribe(
      host::Delegate<void(const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&)>::Keyed(
          this, "balance",
          [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
            UpdatePaidCardPacks();
          }));
  _levelUpToken = _s.gameState.LevelUpEvent.Subscribe(host::Delegate<void(int32_t, int32_t)>::Keyed(
      this, "level", [this](int32_t oldLevel, int32_t newLevel) { OnLevelUp(oldLevel, newLevel); }));
  // A free pack needs both an expired wait and a ready video. This subscription follows the video,
  // and the timer follows the wait.
  _availabilityToken = _s.videoAdsManager.AvailabilityChangedEvent.Subscribe(
      host::Delegate<void()>::Keyed(this, "video", [this] { UpdateFreeCardPack(); }));

  // Packs opened earlier but never collected are offered again, without closing other popups. An
  // unread entry has nothing to show.
  for (const Entry& entry : _unconsumedRewards)
    if (entry.rewards) ShowPopup(entry.rewards, false);
}

CardPackManager::~CardPackManager() { Release(); }

void CardPackManager::Release() {
  // The destructor calls Release as well, so a second call has to do nothing. The flag set here
  // also stops StartTimer from starting a routine afterwards.
  if (_released) return;
  _released = true;
  StopTimer();
  _s.gameState.BalanceChangedEvent.Unsubscribe(_balanceToken);
  _s.gameState.LevelUpEvent.Unsubscribe(_levelUpToken);
  _s.videoAdsManager.AvailabilityChangedEvent.Unsubscribe(_availabilityToken);
  if (_s.notifications != nullptr) _s.notifications->UnregisterNotificationProvider(this);
  for (const auto& pack : _cardPacks) pack->Release();
  *_self = nullptr;
}

// ---- queries ----

DateTime CardPackManager::FreeCardPackRefreshTime() const {
  // A pack collected at 10:00 with a 4-hour refresh is due at 14:00.
  return _lastFreeCardPackCollectTime.AddHours(_properties.FreeCardPackRefreshTimerHours());
}

// Negative once the refresh time has passed: for a pack due at 14:00, it is 30 minutes at 13:30
// and minus one hour at 15:00.
TimeSpan CardPackManager::FreeCardPackTimeRemaining() const { return FreeCardPackRefreshTime() - UtcNow(); }

bool CardPackManager::FreeCardPackTimeExpired() const { return FreeCardPackTimeRemaining() <= TimeSpan::Zero(); }

bool CardPackManager::CanOpenCardPack(CardPackType type) const {
  // A type whose flag was never set counts as not openable.
  auto it = _canOpenCardPack.find(type);
  return it != _canOpenCardPack.end() && it->second;
}

int32_t CardPackManager::TotalOpenableCardPacks() const {
  int32_t total = 0;
  // Challenge packs are left out of the total; OpenChallengesCardPack opens them without
  // consulting a flag.
  for (CardPackType type : {CardPackType::Free, CardPackType::Basic, CardPackType::Explore, CardPackType::Wild})
    if (CanOpenCardPack(type)) ++total;
  return total;
}

CardPack* CardPackManager::GetCardPack(CardPackType type) const {
  for (const auto& pack : _cardPacks)
    if (pack->Type() == type) return pack.get();
  return nullptr;
}

// Hands out the same shared objects that the entries hold, which matters because ConsumeRewards
// recognises a pack by pointer. Unread entries are skipped.
std::vector<std::shared_ptr<CardPackRewards>> CardPackManager::UnconsumedRewards() const {
  std::vector<std::shared_ptr<CardPackRewards>> out;
  for (const Entry& entry : _unconsumedRewards)
    if (entry.rewards) out.push_back(entry.rewards);
  return out;
}

// ---- openable state ----

void CardPackManager::SetOpenable(CardPackType type, bool value) {
  // The map is updated before the event is raised, so a listener that asks CanOpenCardPack sees
  // the new value. Setting the same value again raises nothing.
  const bool old = CanOpenCardPack(type);
  _canOpenCardPack[type] = value;
  if (old != value) CardPackOpenableChangedEvent.Raise(type);
}

void CardPackManager::UpdatePaidCardPacks() {
  for (CardPackType type : PaidCardPackTypes) {
    CardPack* pack = GetCardPack(type);
    // A paid type that the balance does not define is marked as not openable.
    SetOpenable(type, pack != nullptr && pack->CanAfford());
  }
}

void CardPackManager::UpdateFreeCardPack() {
  SetOpenable(CardPackType::Free, FreeCardPackTimeExpired() && _s.videoAdsManager.IsReady());
}

void CardPackManager::StartTimer() {
  // Stopping first keeps at most one wait running, and that wait is measured from the latest
  // collect time.
  StopTimer();
  if (_released) return;
  _waitForFreeCardPackRoutine = WaitForFreeCardPackRoutine();
  _s.routineRunner.StartRoutine(*_waitForFreeCardPackRoutine);
}

void CardPackManager::StopTimer() {
  if (!_waitForFreeCardPackRoutine) return;
  // The routine is moved out and the member cleared first, so the manager already counts as having
  // no timer while the runner stops it.
  host::Routine routine = std::move(*_waitForFreeCardPackRoutine);
  _waitForFreeCardPackRoutine.reset();
  _s.routineRunner.StopRoutine(routine);
}

host::Routine CardPackManager::WaitForFreeCardPackRoutine() {
  // The length is fixed when the routine starts, so a new collect time needs StartTimer again, as
  // OpenFreeCardPack does. With no time left it still yields for one frame before updating.
  const double seconds = FreeCardPackTimeRemaining().TotalSeconds();
  if (seconds > 0) {
    co_yield host::RealSeconds{seconds};
  } else {
    co_yield host::NextFrame{};
  }
  // The routine ends here: it forgets itself rather than being stopped from inside.
  _waitForFreeCardPackRoutine.reset();
  // The update can raise the openable event, and a listener might open the pack and so restart the
  // timer. With the member already cleared, StopTimer then finds nothing to stop.
  UpdateFreeCardPack();
}

// ---- opening ----

void CardPackManager::EarnCardPack(CardPack& pack, bool canCloseOtherPopups, const app::Currency& cost) {
  _s.gameStats.CardPacks().CardPackOpened(pack.Type(), cost);
  // The waiting entry and the popup share one object, so a bonus marked as given through the popup
  // is seen when the pack is collected. The entry is stored before the popup is requested, so a
  // collect finds it waiting.
  auto rewards = std::make_shared<CardPackRewards>(_cardPackGenerator.GenerateCardPack(pack.Properties()));
  _unconsumedRewards.push_back(Entry{rewards, std::nullopt});
  ShowPopup(std::move(rewards), canCloseOtherPopups);
}

void CardPackManager::ShowPopup(std::shared_ptr<CardPackRewards> rewards, bool canCloseOtherPopups) {
  app::PopupManager& popups = _s.popupManager;
  // Decided before the new request, since afterwards the top popup may be the one just requested.
  // When a card pack popup is already on top, nothing is closed and the new one joins the
  // sequence.
  const bool closeOthers =
      canCloseOtherPopups && popups.IsShowingPopup() &&
      dynamic_cast<const app::CardPackPopupRequest*>(popups.TopPopupRequest().get()) == nullptr;
  popups.RequestInActiveSequence(std::make_shared<app::CardPackPopupRequest>(std::move(rewards)));
  if (closeOthers) popups.CloseAllPopups(false);
}

void CardPackManager::ShowFreeCardPackAd() {
  // Raised even when no video can be shown: it marks the wish to open a pack, not an opening.
  CardPackOpenIntentEvent.Raise();
  // A second tap while the video shows would open a second pack on one video.
  if (_showingFreeCardPackAd || !_s.videoAdsManager.CanShowAd()) return;
  // Set before ShowAd, so a callback that runs at once clears it rather than leaving it set and
  // blocking later taps.
  _showingFreeCardPackAd = true;
  std::weak_ptr<CardPackManager*> self = _self;
  _s.videoAdsManager.ShowAd(
      [self](bool success) {
        auto alive = self.lock();
        if (!alive || *alive == nullptr) return;
        CardPackManager& manager = **alive;
        // Cleared on failure too, so the player can try again.
        manager._showingFreeCardPackAd = false;
        // A late result finds the pack opened already (or its timer running): nothing more.
        if (success && manager.HasOpenableFreeCardPack()) manager.OpenFreeCardPack();
      },
      foundation::VideoSource::OpenFreeCardPack, foundation::SecondarySource::Unknown);
}

void CardPackManager::OpenFreeCardPack() {
  CardPack* pack = GetCardPack(CardPackType::Free);
  if (pack == nullptr) {
    host::EngineLog::Error("[CardPackManager]: The balance has no free card pack.");
    return;
  }
  // The collect time changes before the flag and timer are refreshed, since both are worked out
  // from it. The opened event comes last, when listeners can read the new waiting time.
  _lastFreeCardPackCollectTime = UtcNow();
  EarnCardPack(*pack, true, app::Currency::Invalid());
  UpdateFreeCardPack();
  StartTimer();
  OpenedFreeCardPackEvent.Raise();
}

// Free and Challenge fall to Unknown, as opening them spends no tokens here.
foundation::CurrenciesSpentReason CardPackManager::SpentReasonOf(CardPackType type) {
  using R = foundation::CurrenciesSpentReason;
  switch (type) {
    case CardPackType::Basic: return R::BasicCardPack;
    case CardPackType::Explore: return R::ExploreCardPack;
    case CardPackType::Wild: return R::WildCardPack;
    default: return R::Unknown;
  }
}

foundation::CurrenciesEarnedReason CardPackManager::EarnedReasonOf(CardPackType type) {
  using R = foundation::CurrenciesEarnedReason;
  switch (type) {
    case CardPackType::Free: return R::FreeCardPack;
    case CardPackType::Basic: return R::BasicCardPack;
    case CardPackType::Explore: return R::ExploreCardPack;
    case CardPackType::Wild: return R::WildCardPack;
    case CardPackType::Challenge: return R::ChallengeCardPack;
  }
  return R::Unknown;
}

void CardPackManager::BuyCardPackWithTokens(CardPack& pack) {
  CardPackOpenIntentEvent.Raise();
  std::weak_ptr<CardPackManager*> self = _self;
  // The pack must be one of this manager's own: the raw pointer then stays valid as long as the
  // manager does, which the callback checks before using it.
  CardPack* target = &pack;
  // The cost is held by value so that the statistics record the same amount that was requested for
  // spending.
  const app::Currency cost = pack.Properties().Cost();
  _s.gameState.SpendCurrencies(
      cost, SpentReasonOf(pack.Type()),
      [self, target, cost](bool success, const std::optional<app::Currencies>&,
                           const std::optional<app::StorePurchase>&) {
        auto alive = self.lock();
        if (!alive || *alive == nullptr) return;
        CardPackManager& manager = **alive;
        if (!success) {
          host::EngineLog::Error("Trying to open a card pack while the player does not have enough tokens.");
          return;
        }
        manager.EarnCardPack(*target, true, cost);
        manager.CardPackPurchasedWithTokensEvent.Raise(target->Type());
        // The spend and the pack are saved together.
        if (manager._s.saveNow) manager._s.saveNow();
      });
}

void CardPackManager::OpenChallengesCardPack() {
  CardPack* pack = GetCardPack(CardPackType::Challenge);
  if (pack == nullptr) {
    host::EngineLog::Error("[CardPackManager]: The balance has no challenge card pack.");
    return;
  }
  // No cost, video or waiting time is checked here, and the free pack's timer is untouched; the
  // caller decides when a challenge pack is due.
  EarnCardPack(*pack, true, app::Currency::Invalid());
}

void CardPackManager::OnLevelUp(int32_t oldLevel, int32_t newLevel) {
  // A jump of several levels may pass the skip level without landing on it.
  const int32_t skip = _properties.FreeCardPackSkipRefreshTimeLevel();
  // With a skip level of 5, going from 4 to 7 crosses it, while going from 5 to 6 does not, so one
  // crossing triggers this once.
  if (oldLevel < skip && skip <= newLevel) TryGiveFreeCardPack();
}

void CardPackManager::TryGiveFreeCardPack() {
  // Skipping the wait is meant for the first free pack, so any free pack already opened rules it
  // out.
  if (_s.gameStats.CardPacks().NumberOfFreeCardPacksOpened().Value() != 0) return;
  if (_s.gameState.Level() < _properties.FreeCardPackSkipRefreshTimeLevel()) return;
  // Dating the last collect one full period back makes the pack due now: at 12:00 with a 4-hour
  // refresh it becomes 08:00, and no time remains. A ready video is still required.
  _lastFreeCardPackCollectTime = UtcNow().AddHours(-_properties.FreeCardPackRefreshTimerHours());
  UpdateFreeCardPack();
}

// ---- collecting ----

void CardPackManager::ConsumeRewards(const std::shared_ptr<CardPackRewards>& rewards) {
  if (!rewards) return;
  // Only a pack still waiting pays: a second collect of the same pack must not grant it again.
  const auto waiting = std::find_if(_unconsumedRewards.begin(), _unconsumedRewards.end(),
                                    [&](const Entry& entry) { return entry.rewards == rewards; });
  if (waiting == _unconsumedRewards.end()) {
    host::EngineLog::Error("Card pack rewards collected that are not waiting to be collected; nothing is granted.");
    return;
  }
  // The entry goes before the reward is handed over, so a collect triggered during that step finds
  // nothing waiting.
  _unconsumedRewards.erase(waiting);
  app::Reward reward = rewards->Reward;
  // The bonus joins the payout only if it was marked as given before collecting.
  if (rewards->BonusRewardGiven) reward = reward + rewards->BonusReward;
  _s.rewardDistributor.AddPendingReward(std::move(reward), foundation::WarehouseSource::CardPack,
                                        EarnedReasonOf(rewards->CardPackType), foundation::BuildingObtainSource::CardPack);
}

// ---- store products ----

bool CardPackManager::ShouldConsumeProduct(const economy::ConsumableProduct& product) const {
  return product.Category() == app::StoreProductCategory::CardPack;
}

// Both failures return false without calling the callback. On success the pack is recorded first
// and the callback reports afterwards, so consumption is not confirmed for a pack that does not
// exist yet.
bool CardPackManager::ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) {
  const std::string& name = product.Product().GameProductName;
  CardPack* match = nullptr;
  for (const auto& pack : _cardPacks) {
    if (pack->Properties().IAPGameProductName() == name) {
      match = pack.get();
      break;
    }
  }
  if (match == nullptr) {
    host::EngineLog::Error("Can't consume product '" + product.Title() + "' because game product name '" + name +
                           "' can't be matched to a card pack.");
    return false;
  }
  if (product.Category() != app::StoreProductCategory::CardPack) {
    host::EngineLog::Error("Can't consume product '" + product.Title() +
                           "' because the product category is not handled as expected: " +
                           std::to_string(static_cast<int32_t>(product.Category())));
    return false;
  }
  // The payment went through the store, so no token cost is recorded.
  EarnCardPack(*match, true, app::Currency::Invalid());
  if (consumed) consumed(true);
  return true;
}

// ---- notification ----

std::vector<island::NotificationData> CardPackManager::GetNotifications() {
  if (_s.notifications == nullptr ||
      !_s.notifications->CanScheduleNotifications(island::NotificationChannelId::FreeRewards))
    return {};
  const TimeSpan remaining = FreeCardPackTimeRemaining();
  // A pack that is already due needs no reminder.
  if (remaining <= TimeSpan::Zero()) return {};
  island::NotificationData data;
  data.Id = static_cast<int32_t>(island::NotificationId::CardPacks);
  data.Channel = island::NotificationChannelId::FreeRewards;
  // Fractions of a second are cut off: 90.7 seconds becomes 90.
  data.Seconds = static_cast<int64_t>(std::trunc(remaining.TotalSeconds()));
  data.DescriptionKey = "notification_free_pack";
  data.Sound = false;
  return {std::move(data)};
}

// ---- save ----

persistence::StorageDictionary CardPackManager::Serialize() {
  // Writes into the dictionary the constructor received, so its other keys are carried along in
  // the returned copy.
  _storage.Set(LastCardPackCollectTimeKey, _lastFreeCardPackCollectTime);
  _storage.Set(UnconsumedRewardsKey, _unconsumedRewards, [](const Entry& entry) {
    // An unread pack is written back just as it was loaded, so it survives until a load that can
    // read it.
    return entry.rewards ? entry.rewards->Serialize() : *entry.unread;
  });
  return _storage;
}

}  // namespace fernwake::cards
