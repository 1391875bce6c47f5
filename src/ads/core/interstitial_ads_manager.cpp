/*
 * Reacts to closing popups by picking the level-up or the in-game rule and, if that rule is due,
 * trying to show an interstitial. `ShowAd` applies the limits common to both rules, opens the ad
 * through the provider collection and mutes the sound; the answer later unmutes it and raises the
 * session count. Each rule moves its own threshold forward only after an ad has opened, so a
 * failed attempt leaves it due for a later popup. Purchases and disable requests feed the same
 * readiness check.
 */
#include "ads/core/interstitial_ads_manager.h"

#include <algorithm>
#include <string>

#include "app/popups/reward_popup_requests.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::ads {
namespace {

constexpr const char* Prefix = "[InterstitialAdsManager] ";

int32_t ReadNextLevel(const persistence::StorageDictionary& storage) {
  const auto& map = storage.InternalDictionary();
  // The storage may hold no map at all, which reads like a missing key: level 1, without an error
  // in the log.
  if (!map) return 1;
  auto found = map->find(std::string_view(InterstitialAdsManager::NextLevelUpInterstitialLevelStorageKey));
  if (found == map->end()) return 1;
  const int32_t* level = found->second.If<int32_t>();
  if (!level) {
    host::EngineLog::Error(std::string(Prefix) + "\"" + InterstitialAdsManager::NextLevelUpInterstitialLevelStorageKey +
                           "\" is not an int; read as 1");
    return 1;
  }
  if (*level < 1) {
    host::EngineLog::Error(std::string(Prefix) + "\"" + InterstitialAdsManager::NextLevelUpInterstitialLevelStorageKey +
                           "\" is " + std::to_string(*level) + "; read as 1");
    return 1;
  }
  return *level;
}

}  // namespace

// The next level is read from `_storage`, not from the parameter, which has been moved from by
// then; this relies on `_storage` being declared before the level. The first in-game interstitial
// is due one full interval into the session, not at its start.
InterstitialAdsManager::InterstitialAdsManager(persistence::StorageDictionary storage, economy::GameState& gameState,
                                               app::PopupManager& popupManager, AdProviderPool& adProviderPool,
                                               app::CriticalProcesses& criticalProcesses, IStorePurchases& iapStore,
                                               const app::InterstitialAdsProperties& properties,
                                               economy::GameStats& gameStats, IAdAudio& audio)
    : _storage(std::move(storage)),
      _adWaterfall(adProviderPool, AdType::Interstitial),
      _gameState(gameState),
      _gameStats(gameStats),
      _criticalProcesses(criticalProcesses),
      _popupManager(popupManager),
      _properties(properties),
      _audio(audio),
      _levelUpNextInterstitialLevel(ReadNextLevel(_storage)),
      _inGameNextInterstitialSecondsPlayed(properties.IngameIntervalSeconds()),
      _cooldownAfterIAPPurchased(foundation::DateTime::MinValue()) {
  _popupClosedSubscription = host::EventSubscription<app::PopupManager::RequestPtr, bool>(
      _popupManager.PopupClosedEvent,
      [this](const app::PopupManager::RequestPtr& request, bool) { OnPopupClosed(request); });
  _availabilitySubscription =
      host::EventSubscription<>(_adWaterfall.AvailabilityChangedEvent, [this] { AvailabilityChangedEvent.Raise(); });
  _purchaseSubscription = host::EventSubscription<const app::FERNStoreProduct&>(
      iapStore.PurchaseSuccessEvent, [this](const app::FERNStoreProduct&) { OnPurchaseSuccess(); });
}

InterstitialAdsManager::~InterstitialAdsManager() { Release(); }

bool InterstitialAdsManager::IsReady() const {
  // Both comparisons are strict. With a maximum of 3, the third ad is the last one, and a cooldown
  // ending exactly now still blocks. Before any purchase the cooldown is the minimum date, so it
  // holds nothing back.
  return !_criticalProcesses.HasCriticalProcess() && _disableInterstitialsRequesters.empty() &&
         _interstitialsShownCount < _properties.MaxPerSession() &&
         _cooldownAfterIAPPurchased < foundation::TrustedClock::UtcNow() && _adWaterfall.IsReady();
}

bool InterstitialAdsManager::LevelUpInterstitialIsReady() {
  return _gameState.TotalMinutesPlayed().Value() >= _properties.LevelMinutesPlayed() &&
         _gameState.Level() >= _levelUpNextInterstitialLevel;
}

bool InterstitialAdsManager::InGameInterstitialReady() {
  // When another popup is already showing after one has closed, the in-game interstitial waits for
  // a later close.
  return !_popupManager.IsShowingPopup() && _gameState.TotalMinutesPlayed().Value() >= _properties.IngameMinutesPlayed() &&
         _gameState.SecondsPlayedInThisSession() >= _inGameNextInterstitialSecondsPlayed;
}

bool InterstitialAdsManager::ShowAd() {
  if (!IsReady()) return false;
  // The configured level itself is still allowed: with 50, a player at level 50 can see the ad and
  // one at 51 cannot.
  if (_properties.Level() < _gameState.Level()) return false;
  // An answer that arrives inside the collection's call is held until the ad is known to have
  // opened, so that the sound is muted before it comes back.
  struct Show {
    bool inCall = true;
    std::optional<bool> early;
  };
  // Shared with the callback, because the answer may arrive after this method has returned and its
  // locals are gone.
  auto show = std::make_shared<Show>();
  std::weak_ptr<bool> alive = _alive;
  const bool opened = _adWaterfall.ShowAd(
      [this, alive, show](bool success) {
        if (alive.expired()) return;
        if (show->inCall) {
          show->early = success;
          return;
        }
        OnInterstitialWatched(success);
      },
      VideoSource::Interstitial, SecondarySource::Unknown);
  show->inCall = false;
  // An ad that did not open is neither muted for nor counted, and an answer held in `early` is
  // dropped with it.
  if (!opened) return false;
  _audio.Mute();
  _gameStats.Ads().InterstitialOpened();
  // Replays the held answer now that mute and the opened count are done, so unmuting comes last.
  if (show->early) OnInterstitialWatched(*show->early);
  return true;
}

void InterstitialAdsManager::OnInterstitialWatched(bool success) {
  _audio.Unmute();
  ++_interstitialsShownCount;
  _gameStats.Ads().InterstitialWatched(success);
}

void InterstitialAdsManager::TryShowInGameInterstitial() {
  if (InGameInterstitialReady() && ShowAd()) {
    // Counted from the moment of showing, not from the old threshold: with an interval of 300, due
    // at 300 but shown at 700, the next is due at 1000, not 600.
    _inGameNextInterstitialSecondsPlayed = _gameState.SecondsPlayedInThisSession() + _properties.IngameIntervalSeconds();
  }
}

void InterstitialAdsManager::OnPopupClosed(const app::PopupManager::RequestPtr& request) {
  // A level-up popup whose interstitial is not yet due is treated like any other popup and may
  // lead to the in-game one. After a shown level-up ad at level 12 with a level amount of 5, the
  // next is due from level 17.
  if (dynamic_cast<const app::LevelUpPopupRequest*>(request.get()) != nullptr && LevelUpInterstitialIsReady()) {
    // A due level-up interstitial that cannot show does not fall through to the in-game one.
    if (ShowAd()) _levelUpNextInterstitialLevel = _gameState.Level() + _properties.LevelAmount();
    return;
  }
  TryShowInGameInterstitial();
}

void InterstitialAdsManager::OnPurchaseSuccess() {
  // Each purchase sets the end anew from the current time; cooldowns do not add up.
  _cooldownAfterIAPPurchased = foundation::TrustedClock::UtcNow().AddSeconds(_properties.CooldownAfterIapSeconds());
}

void InterstitialAdsManager::PushDisableInterstitialsRequest(const void* requester) {
  // A requester is held once however often it pushes, so a single pop frees it. The pointers serve
  // only as identities and are never dereferenced.
  if (std::find(_disableInterstitialsRequesters.begin(), _disableInterstitialsRequesters.end(), requester) ==
      _disableInterstitialsRequesters.end()) {
    _disableInterstitialsRequesters.push_back(requester);
  }
}

void InterstitialAdsManager::PopDisableInterstitialsRequest(const void* requester) {
  auto found = std::find(_disableInterstitialsRequesters.begin(), _disableInterstitialsRequesters.end(), requester);
  if (found != _disableInterstitialsRequesters.end()) _disableInterstitialsRequesters.erase(found);
}

persistence::StorageDictionary InterstitialAdsManager::Serialize() {
  _storage.Set(NextLevelUpInterstitialLevelStorageKey, _levelUpNextInterstitialLevel);
  return _storage;
}

void InterstitialAdsManager::Release() {
  // An ad that is still open is not cut off from its answer here: `_alive` lasts until
  // destruction, so the sound can still be restored.
  _popupClosedSubscription.Reset();
  _availabilitySubscription.Reset();
  _purchaseSubscription.Reset();
}

}  // namespace fernwake::ads
