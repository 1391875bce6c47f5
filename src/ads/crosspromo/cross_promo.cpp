/*
 * Creates the cross-promotion package, hands out its promotions and times the popup that shows
 * one. The scheduler first takes an interstitial with `TryGetCrossPromoAd`, then `ShowCrossPromo`
 * requests the popup if every condition holds, and `ShowedPromo` gives the promotion up and
 * restarts the interval. `SceneLoadClock` measures the time since a scene load, one of the
 * quantities those conditions depend on.
 */
#include "ads/crosspromo/cross_promo.h"

#include "app/popups/settings_popup_requests.h"
#include "foundation/time/trusted_clock.h"
#include "host/loop/host.h"
#include "host/scenes/scene_manager.h"

namespace fernwake::ads {

using foundation::DateTime;

namespace {
double SceneTime() { return host::Host::Get().clocks().time; }
}  // namespace

// Until the first load event arrives, time counts from construction. With a load at 12.0 and the
// clock at 15.5, the answer is 3.5.
SceneLoadClock::SceneLoadClock() : _loadedAt(SceneTime()) {
  _subscription = host::SceneManager::sceneLoaded().Subscribe(
      [this](host::Scene, host::LoadSceneMode) { _loadedAt = SceneTime(); });
}

// The handler captures a raw `this`, so it must be removed before the object goes away.
SceneLoadClock::~SceneLoadClock() { host::SceneManager::sceneLoaded().Unsubscribe(_subscription); }

double SceneLoadClock::TimeSinceLevelLoad() const { return SceneTime() - _loadedAt; }

CrossPromo::CrossPromo(std::string appId, std::string apiUrl, CrossPromoIdentity identity) {
  CrossPromoConfig config;
  config.AppId = std::move(appId);
  config.EnableInterstitials = true;
  config.EnableBanners = true;
  config.EnableIcons = true;
  config.UseSmallAssets = false;
  _crossPromoAPI = CrossPromoAPI::Create(config, std::move(apiUrl), std::move(identity));
}

std::shared_ptr<CrossPromoAd> CrossPromo::Interstitial() const {
  return _crossPromoAPI ? _crossPromoAPI->GetInterstitial() : nullptr;
}

std::optional<std::vector<std::shared_ptr<app::ICrossPromoAd>>> CrossPromo::Banners() const {
  if (!_crossPromoAPI) return std::nullopt;
  auto banners = _crossPromoAPI->GetBanners();
  if (!banners) return std::nullopt;
  // A vector of derived pointers does not convert to a vector of interface pointers, so the list
  // is rebuilt element by element. No list stays distinct from an empty one.
  return std::vector<std::shared_ptr<app::ICrossPromoAd>>(banners->begin(), banners->end());
}

std::optional<std::vector<std::shared_ptr<CrossPromoAd>>> CrossPromo::Icons() const {
  return _crossPromoAPI ? _crossPromoAPI->GetIcons() : std::nullopt;
}

void CrossPromo::ApplicationPaused(bool paused) {
  // Resuming passes false and saves nothing.
  if (paused && _crossPromoAPI && _crossPromoAPI->Behaviour()) _crossPromoAPI->Behaviour()->Serialize();
}

void CrossPromo::Release() {
  if (!_crossPromoAPI) return;
  _crossPromoAPI->Release();
  _crossPromoAPI.reset();
}

// `crossPromo` may be null; the scheduler then never obtains a promotion and `CanShowPopup` stays
// false.
CrossPromoPopupScheduler::CrossPromoPopupScheduler(persistence::StorageDictionary storage,
                                                   app::PopupManager& popupManager,
                                                   const economy::GameState& gameState, const CrossPromo* crossPromo,
                                                   const app::CrossPromoProperties& crossPromoProperties,
                                                   const app::TutorialIntermediary& tutorialIntermediary,
                                                   std::function<double()> timeSinceLevelLoad)
    : _storage(std::move(storage)),
      _popupManager(popupManager),
      _gameState(gameState),
      _crossPromo(crossPromo),
      _crossPromoProperties(crossPromoProperties),
      _tutorialIntermediary(tutorialIntermediary),
      _timeSinceLevelLoad(std::move(timeSinceLevelLoad)) {
  // A new game may show the popup as soon as the other conditions hold.
  const DateTime due = foundation::TrustedClock::UtcNow().AddSeconds(-_crossPromoProperties.TimeBetweenPopupSeconds());
  // A stored time wins over this default. Without one, an interval of 3600 puts the last popup an
  // hour ago, so the wait is already over.
  _lastPromoPopupDay = _storage.GetDateTime(LastPromoPopupKey, due);
}

float CrossPromoPopupScheduler::TimeToNextPopup() const {
  // With the last popup at 10:00:00 and an interval of 3600, the answer at 10:20:00 is 2400, and
  // at 11:30:00 it is -1800.
  const DateTime next = _lastPromoPopupDay.AddSeconds(_crossPromoProperties.TimeBetweenPopupSeconds());
  return static_cast<float>((next - foundation::TrustedClock::UtcNow()).TotalSeconds());
}

bool CrossPromoPopupScheduler::CanShowPopup() const {
  return _crossPromoAd != nullptr && _gameState.Level() >= _crossPromoProperties.MinimumLevel() &&
         TimeToNextPopup() <= 0 && _timeSinceLevelLoad() >= _crossPromoProperties.TimeSinceLevelLoadSeconds() &&
         !_tutorialIntermediary.HasActiveTutorial();
}

void CrossPromoPopupScheduler::TryGetCrossPromoAd() {
  // A promotion already held is kept rather than replaced. The event is raised either way, with
  // null when none could be had.
  if (!_crossPromoAd && _crossPromo) _crossPromoAd = _crossPromo->Interstitial();
  CrossPromoAdChangedEvent.Raise(_crossPromoAd);
}

void CrossPromoPopupScheduler::ShowCrossPromo() {
  if (!CanShowPopup()) return;
  // Requesting the popup neither drops the promotion nor restarts the interval; both wait for
  // `ShowedPromo`.
  _popupManager.RequestSinglePopup(std::make_shared<app::CrossPromoPopupRequest>(_crossPromoAd));
}

void CrossPromoPopupScheduler::ShowedPromo() {
  _lastPromoPopupDay = foundation::TrustedClock::UtcNow();
  // The promotion is released before the pointer is dropped, as its receiver must do. No popup can
  // follow until `TryGetCrossPromoAd` finds a new one.
  if (_crossPromoAd) _crossPromoAd->Release();
  _crossPromoAd.reset();
  CrossPromoAdChangedEvent.Raise(nullptr);
}

persistence::StorageDictionary CrossPromoPopupScheduler::Serialize() {
  _storage.Set(LastPromoPopupKey, _lastPromoPopupDay);
  return _storage;
}

void CrossPromoPopupScheduler::Release() {
  // Unlike `ShowedPromo`, this leaves the last popup time alone and tells no listener.
  if (_crossPromoAd) _crossPromoAd->Release();
  _crossPromoAd.reset();
}

}  // namespace fernwake::ads
