/*
 * Plays a scripted ads SDK from one process-wide State. The Set and Queue calls write the script
 * there; Initialize, Load and Show read it under the state's mutex, let go of the lock and answer
 * through Deliver, inside the call or on a worker thread. Load hands out a FullScreenAd and
 * remembers it only weakly. Show asks the presenter for an outcome if one is set, else takes the
 * next scripted one, and Play turns that outcome into the ad's events. App-state listeners have a
 * recursive lock of their own, taken before the state's mutex where both are held.
 */
#include "host/sdk/ads_sdk.h"
#include "host/sdk/worker_threads.h"

#include <deque>
#include <thread>
#include <utility>

#include "host/core/log.h"

namespace host::sdk {
namespace {

// The mutex guards the script, the counters and the lists, except for the app-state listeners and
// their next id, which appStateListenersMutex guards.
struct State {
  // Threads still running at exit are waited for rather than left to end the process.
  ~State() {
    // A destructor's body runs before the members go, so a worker that finishes here can still
    // lock the mutex and read the script.
    for (std::thread& worker : workers)
      if (worker.joinable()) worker.join();
  }
  std::mutex mutex;
  // ResetForTesting spells out the same start values again, so a default changed here has to
  // change there too.
  InitAnswer initAnswer = InitAnswer::Now;
  // Filled by a Late initialisation and emptied by CompleteInitialization; a second Late one
  // replaces the callback of the first.
  std::function<void(const InitializationStatus&)> pendingInit;
  bool initialized = false;
  std::deque<bool> fills;
  bool defaultFill = true;
  std::string noFillReason = "No fill.";
  std::deque<ShowOutcome> shows;
  ShowOutcome defaultShow = ShowOutcome::Watched;
  std::optional<ResponseInfo> responseInfo =
      ResponseInfo{"StandInMediationAdapter", AdapterResponseInfo{std::string("Stand-in network")}};
  // In millionths of the currency unit, so 1500 is 0.0015 USD.
  AdValue paidValue{1500, "USD", AdPrecision::Estimated};
  bool worker = false;
  // While this is empty, the queued and default outcomes decide a show.
  AdsSdk::Presenter presenter;
  std::optional<AdsSdk::AppState> appState;
  // Held while a listener runs, so that unsubscribing waits for a call in flight.
  std::recursive_mutex appStateListenersMutex;
  // The shared pointer keeps a listener's function alive while it runs, even when it unsubscribes
  // itself in the middle of its call.
  std::vector<std::pair<int, std::shared_ptr<AdsSdk::AppStateListener>>> appStateListeners;
  int nextAppStateListener = 1;
  std::vector<AdsSdk::AdapterCall> adapterCalls;
  int initializeCalls = 0, loadCalls = 0, showCalls = 0;
  std::vector<std::thread> workers;
  // Weak, so an ad dies when its last user lets go of it; LoadedAds drops the dead entries.
  std::vector<std::weak_ptr<FullScreenAd>> loaded;
};

State& S() {
  static State state;
  return state;
}

void Log(const std::string& text) { EngineLog::Log("[AdsSdk] " + text); }

void RecordAdapter(std::string adapter, std::string call, bool value) {
  // Logged first, because both strings are moved into the record below.
  Log(adapter + " " + call + " " + (value ? "true" : "false"));
  std::lock_guard lock(S().mutex);
  S().adapterCalls.push_back({std::move(adapter), std::move(call), value});
}

// Play raises a reward for these formats only; a reward callback given to an interstitial is
// stored but not called there.
bool IsRewarded(AdFormat format) { return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial; }

}  // namespace

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewarded interstitial";
    case AdFormat::AppOpen: return "app open";
    case AdFormat::Interstitial: return "interstitial";
  }
  return "unknown";
}

std::string_view AdPrecisionName(AdPrecision precision) {
  switch (precision) {
    case AdPrecision::Unknown: return "Unknown";
    case AdPrecision::Estimated: return "Estimated";
    case AdPrecision::PublisherProvided: return "PublisherProvided";
    case AdPrecision::Precise: return "Precise";
  }
  return "Unknown";
}

std::optional<ShowOutcome> ParseShowOutcome(std::string_view text) {
  if (text == "watched") return ShowOutcome::Watched;
  if (text == "skipped") return ShowOutcome::Skipped;
  if (text == "failed") return ShowOutcome::Failed;
  if (text == "nopaid") return ShowOutcome::NoPaid;
  if (text == "never") return ShowOutcome::Never;
  return std::nullopt;
}

std::string_view ShowOutcomeName(ShowOutcome outcome) {
  switch (outcome) {
    case ShowOutcome::Watched: return "watched";
    case ShowOutcome::Skipped: return "skipped";
    case ShowOutcome::Failed: return "failed";
    case ShowOutcome::NoPaid: return "nopaid";
    case ShowOutcome::Never: return "never";
  }
  return "never";
}

// ---- FullScreenAd

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId, std::optional<ResponseInfo> responseInfo)
    : _format(format), _unitId(std::move(unitId)), _responseInfo(std::move(responseInfo)) {}

// True for this moment only: another thread may show, destroy or expire the ad before the caller
// acts, so Show checks the same three flags again.
bool FullScreenAd::CanShowAd() const {
  std::lock_guard lock(_mutex);
  return !_shown && !_destroyed && !_expired;
}

void FullScreenAd::Expire() {
  std::lock_guard lock(_mutex);
  _expired = true;
}

bool FullScreenAd::Shown() const {
  std::lock_guard lock(_mutex);
  return _shown;
}

bool FullScreenAd::Destroyed() const {
  std::lock_guard lock(_mutex);
  return _destroyed;
}

// Dropping the handlers and the reward callback silences the events of a running show that are not
// yet raised, because the Emit calls then find empty functions. A second call returns early and
// logs nothing.
void FullScreenAd::Destroy() {
  std::lock_guard lock(_mutex);
  if (_destroyed) return;
  _destroyed = true;
  _handlers = {};
  _onReward = nullptr;
  Log(std::string(AdFormatName(_format)) + " " + _unitId + " destroyed");
}

void FullScreenAd::SetHandlers(Handlers handlers) {
  std::lock_guard lock(_mutex);
  _handlers = std::move(handlers);
}

void FullScreenAd::ClearHandlers() {
  std::lock_guard lock(_mutex);
  _handlers = {};
}

// Claims the ad under its lock, so of two threads calling at once only one gets past the check.
// The claim is not undone: an ad whose show failed or never answered cannot be shown again. A
// refused call raises no event and does not count in ShowCalls.
void FullScreenAd::Show(std::function<void(const AdReward&)> onReward) {
  {
    std::lock_guard lock(_mutex);
    if (_shown || _destroyed || _expired) {
      Log(std::string(AdFormatName(_format)) + " " + _unitId + " cannot show");
      return;
    }
    _shown = true;
    _onReward = std::move(onReward);
  }
  // The ad's lock is released by now. It is not recursive, and a handler that runs inside this
  // call may take it again through Destroy or SetHandlers.
  AdsSdk::CountShow();
  if (AdsSdk::Presenter presenter = AdsSdk::CurrentPresenter()) {
    Log(std::string(AdFormatName(_format)) + " " + _unitId + " shows the stand-in ad screen");
    // The answer may come much later, so it holds the ad weakly; if the ad is gone by then, the
    // answer does nothing.
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    presenter(_format, _unitId, [weak](ShowOutcome outcome) {
      if (auto ad = weak.lock()) ad->Play(outcome);
    });
    return;
  }
  // Only a show without a presenter uses up a queued outcome.
  Play(AdsSdk::NextShow());
}

// Turns one outcome into events. A rewarded interstitial with NoPaid gives opened, impression,
// reward, closed; an app open ad with Watched gives opened, impression, paid, closed.
void FullScreenAd::Play(ShowOutcome outcome) {
  Log(std::string(AdFormatName(_format)) + " " + _unitId + " show: " + std::string(ShowOutcomeName(outcome)));
  if (outcome == ShowOutcome::Never) return;
  // Read before the delivery, so a SetPaidValue made while the worker is still running does not
  // change this show.
  AdValue paid = AdsSdk::PaidValue();
  // Keeps the ad alive until its events are delivered, even if the game drops it meanwhile. The ad
  // must be owned by a shared_ptr, or shared_from_this throws std::bad_weak_ptr.
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  // The whole sequence is one delivery, so the events arrive in order on a single thread.
  AdsSdk::Deliver([self, outcome, paid] {
    if (outcome == ShowOutcome::Failed) {
      self->EmitFailedToShow({3, "The stand-in ad failed to show (scripted).", "host.sdk.ads"});
      return;
    }
    self->EmitOpened();
    self->EmitImpressionRecorded();
    if (IsRewarded(self->_format) && outcome != ShowOutcome::Skipped) self->EmitReward({"reward", 1});
    if (outcome != ShowOutcome::NoPaid) self->EmitPaid(paid);
    self->EmitClosed();
  });
}

// Copies the handler under the lock and calls it outside, as the other Emit calls do. A handler
// may therefore destroy the ad or replace the handlers, and that counts from the next event on. An
// unset handler is skipped.
void FullScreenAd::EmitOpened() {
  std::function<void()> call;
  {
    std::lock_guard lock(_mutex);
    call = _handlers.opened;
  }
  if (call) call();
}

void FullScreenAd::EmitClosed() {
  std::function<void()> call;
  {
    std::lock_guard lock(_mutex);
    call = _handlers.closed;
  }
  if (call) call();
}

void FullScreenAd::EmitFailedToShow(const AdError& error) {
  std::function<void(const AdError&)> call;
  {
    std::lock_guard lock(_mutex);
    call = _handlers.failedToShow;
  }
  if (call) call(error);
}

void FullScreenAd::EmitImpressionRecorded() {
  std::function<void()> call;
  {
    std::lock_guard lock(_mutex);
    call = _handlers.impressionRecorded;
  }
  if (call) call();
}

void FullScreenAd::EmitPaid(const AdValue& value) {
  std::function<void(const AdValue&)> call;
  {
    std::lock_guard lock(_mutex);
    call = _handlers.paid;
  }
  if (call) call(value);
}

// The callback comes from Show and not from the handlers, so ClearHandlers leaves it in place, and
// before a show there is none to call.
void FullScreenAd::EmitReward(const AdReward& reward) {
  std::function<void(const AdReward&)> call;
  {
    std::lock_guard lock(_mutex);
    call = _onReward;
  }
  if (call) call(reward);
}

// ---- AdsSdk

void AdsSdk::Deliver(std::function<void()> call) {
  // The call runs without the state's mutex held, since a callback may well call the SDK again,
  // for example to load the next ad.
  State& s = S();
  bool worker;
  {
    std::lock_guard lock(s.mutex);
    worker = s.worker;
  }
  if (!worker) {
    call();
    return;
  }
  // Started before the lock is taken and then listed, so that JoinWorkers and the exit can wait
  // for it. An exception that escapes the call on this thread ends the process, while an inline
  // call passes it to the caller.
  std::thread thread(std::move(call));
  std::lock_guard lock(s.mutex);
  s.workers.push_back(std::move(thread));
}

// Each call counts, whatever the answer, but only Now marks the SDK initialised here; Late leaves
// that to CompleteInitialization.
void AdsSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  State& s = S();
  InitAnswer answer;
  {
    std::lock_guard lock(s.mutex);
    ++s.initializeCalls;
    answer = s.initAnswer;
  }
  switch (answer) {
    case InitAnswer::Throw:
      Log("initialise throws (scripted)");
      throw AdsSdkException("Initialisation failed (scripted)");
    case InitAnswer::Never:
      Log("initialise never answers (scripted)");
      return;
    case InitAnswer::Late: {
      Log("initialise answers later (scripted)");
      std::lock_guard lock(s.mutex);
      s.pendingInit = std::move(onComplete);
      return;
    }
    case InitAnswer::Now:
      break;
  }
  {
    std::lock_guard lock(s.mutex);
    s.initialized = true;
  }
  Log("initialised");
  if (onComplete) Deliver([onComplete = std::move(onComplete)] { onComplete(InitializationStatus{}); });
}

void AdsSdk::CompleteInitialization() {
  std::function<void(const InitializationStatus&)> call;
  {
    std::lock_guard lock(S().mutex);
    call = std::move(S().pendingInit);
    // A moved-from std::function has no guaranteed content, so it is cleared by hand; a second
    // call then finds nothing to answer.
    S().pendingInit = nullptr;
    if (call) S().initialized = true;
  }
  if (!call) return;
  Log("initialised");
  Deliver([call = std::move(call)] { call(InitializationStatus{}); });
}

void AdsSdk::SetRequestConfiguration(const RequestConfiguration&) { Log("request configuration set"); }

// Reads the whole answer in one locked step, so concurrent loads each take their own queue entry.
// With one false queued and a default of true, the first load gets no fill and the second gets an
// ad.
void AdsSdk::Load(AdFormat format, const std::string& unitId, const AdRequest&, AdLoadCallback onComplete) {
  State& s = S();
  bool fill;
  std::string reason;
  std::optional<ResponseInfo> info;
  {
    std::lock_guard lock(s.mutex);
    ++s.loadCalls;
    if (!s.fills.empty()) {
      fill = s.fills.front();
      s.fills.pop_front();
    } else {
      fill = s.defaultFill;
    }
    reason = s.noFillReason;
    info = s.responseInfo;
  }
  std::string what = std::string(AdFormatName(format)) + " " + unitId;
  // Checked after the queue was read, so a load with an empty unit id also uses up an entry.
  if (unitId.empty()) {
    fill = false;
    reason = "Invalid ad unit id.";
  }
  Log(what + " load: " + (fill ? "fill" : "no fill (" + reason + ")"));
  // Without a callback the load is still counted and logged, but no ad is made.
  if (!onComplete) return;
  if (fill) {
    auto ad = std::make_shared<FullScreenAd>(format, unitId, std::move(info));
    {
      std::lock_guard lock(s.mutex);
      s.loaded.push_back(ad);
    }
    // The delivery holds the ad until the callback has run; after that it lives only if someone
    // kept a copy.
    Deliver([onComplete = std::move(onComplete), ad] { onComplete(ad, std::nullopt); });
  } else {
    Deliver([onComplete = std::move(onComplete), reason] { onComplete(nullptr, AdError{3, reason, "host.sdk.ads"}); });
  }
}

void AdsSdk::NotifyAppState(AppState state) {
  Log(std::string("app state ") + (state == AppState::Foreground ? "Foreground" : "Background"));
  State& s = S();
  {
    std::lock_guard listeners(s.appStateListenersMutex);
    // With nobody to tell, the state is stored and no thread is started.
    if (s.appStateListeners.empty()) {
      std::lock_guard lock(s.mutex);
      s.appState = state;
      return;
    }
  }
  std::lock_guard lock(s.mutex);
  s.appState = state;
  // Uses a thread whatever SetAnswerOnWorkerThread says. The state is captured by value, so a
  // later change does not alter what this thread reports.
  s.workers.emplace_back([state] {
    State& s = S();
    std::lock_guard listeners(s.appStateListenersMutex);
    // A copy: a listener may subscribe or unsubscribe others.
    auto current = s.appStateListeners;
    for (const auto& [id, listener] : current) {
      bool subscribed = false;
      // Looks in the live list before each call: if listener 1 unsubscribes listener 2, then 2 is
      // skipped for this same change. A listener added meanwhile is not in the copy and first
      // hears of the next change.
      for (const auto& entry : s.appStateListeners) subscribed = subscribed || entry.first == id;
      if (subscribed) (*listener)(state);
    }
  });
}

int AdsSdk::SubscribeAppState(AppStateListener listener) {
  State& s = S();
  std::lock_guard lock(s.appStateListenersMutex);
  const int id = s.nextAppStateListener++;
  s.appStateListeners.emplace_back(id, std::make_shared<AppStateListener>(std::move(listener)));
  return id;
}

void AdsSdk::UnsubscribeAppState(int id) {
  State& s = S();
  std::lock_guard lock(s.appStateListenersMutex);
  std::erase_if(s.appStateListeners, [id](const auto& entry) { return entry.first == id; });
}

std::optional<AdsSdk::AppState> AdsSdk::LastAppState() {
  std::lock_guard lock(S().mutex);
  return S().appState;
}

void AdsSdk::AppLovinSetHasUserConsent(bool consent) { RecordAdapter("AppLovin", "SetHasUserConsent", consent); }
void AdsSdk::AppLovinSetDoNotSell(bool doNotSell) { RecordAdapter("AppLovin", "SetDoNotSell", doNotSell); }
void AdsSdk::LiftOffUpdateGdprConsentStatus(bool consent, const std::string& version) {
  // The version becomes part of the recorded call name: "v1" is stored as "UpdateGdprConsentStatus
  // v1".
  RecordAdapter("LiftOff", "UpdateGdprConsentStatus " + version, consent);
}
void AdsSdk::LiftOffUpdateCcpaStatus(bool consent) { RecordAdapter("LiftOff", "UpdateCcpaStatus", consent); }
void AdsSdk::UnityAdsSetConsentMetaData(const std::string& key, bool value) {
  RecordAdapter("UnityAds", "SetConsentMetaData " + key, value);
}

std::vector<AdsSdk::AdapterCall> AdsSdk::AdapterCalls() {
  std::lock_guard lock(S().mutex);
  return S().adapterCalls;
}

void AdsSdk::SetInitAnswer(InitAnswer answer) {
  std::lock_guard lock(S().mutex);
  S().initAnswer = answer;
}

void AdsSdk::QueueFill(bool fill) {
  std::lock_guard lock(S().mutex);
  S().fills.push_back(fill);
}

void AdsSdk::SetDefaultFill(bool fill) {
  std::lock_guard lock(S().mutex);
  S().defaultFill = fill;
}

void AdsSdk::SetNoFillReason(std::string reason) {
  std::lock_guard lock(S().mutex);
  S().noFillReason = std::move(reason);
}

void AdsSdk::QueueShow(ShowOutcome outcome) {
  std::lock_guard lock(S().mutex);
  S().shows.push_back(outcome);
}

void AdsSdk::SetDefaultShow(ShowOutcome outcome) {
  std::lock_guard lock(S().mutex);
  S().defaultShow = outcome;
}

void AdsSdk::SetResponseInfo(std::optional<ResponseInfo> info) {
  std::lock_guard lock(S().mutex);
  S().responseInfo = std::move(info);
}

void AdsSdk::SetPaidValue(AdValue value) {
  std::lock_guard lock(S().mutex);
  S().paidValue = std::move(value);
}

void AdsSdk::SetAnswerOnWorkerThread(bool worker) {
  std::lock_guard lock(S().mutex);
  S().worker = worker;
}

void AdsSdk::ExpireLoadedAds() {
  // LoadedAds has released the state's mutex when it returns, so each ad's own lock is taken
  // without it.
  for (const auto& ad : LoadedAds()) ad->Expire();
}

std::vector<std::shared_ptr<FullScreenAd>> AdsSdk::LoadedAds() {
  std::vector<std::shared_ptr<FullScreenAd>> live;
  std::vector<std::weak_ptr<FullScreenAd>> kept;
  std::lock_guard lock(S().mutex);
  // Collects the living ads in load order and, in the same pass, rebuilds the list without the
  // dead ones.
  for (const auto& weak : S().loaded) {
    if (auto ad = weak.lock()) {
      live.push_back(std::move(ad));
      kept.push_back(weak);
    }
  }
  S().loaded.swap(kept);
  return live;
}

void AdsSdk::SetPresenter(Presenter presenter) {
  std::lock_guard lock(S().mutex);
  S().presenter = std::move(presenter);
}

// With Skipped queued and Watched as default, the first call returns Skipped and the following
// ones Watched.
ShowOutcome AdsSdk::NextShow() {
  std::lock_guard lock(S().mutex);
  if (S().shows.empty()) return S().defaultShow;
  ShowOutcome outcome = S().shows.front();
  S().shows.pop_front();
  return outcome;
}

AdsSdk::Presenter AdsSdk::CurrentPresenter() {
  std::lock_guard lock(S().mutex);
  return S().presenter;
}

AdValue AdsSdk::PaidValue() {
  std::lock_guard lock(S().mutex);
  return S().paidValue;
}

void AdsSdk::CountShow() {
  std::lock_guard lock(S().mutex);
  ++S().showCalls;
}

void AdsSdk::JoinWorkers() {
  JoinWorkerThreads(S().mutex, S().workers);
}

void AdsSdk::ResetForTesting() {
  // Must come before the lock: a worker's callback may need the mutex to finish, and joining while
  // holding it would hang.
  JoinWorkers();
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.initAnswer = InitAnswer::Now;
  s.pendingInit = nullptr;
  s.initialized = false;
  s.fills.clear();
  s.defaultFill = true;
  s.noFillReason = "No fill.";
  s.shows.clear();
  s.defaultShow = ShowOutcome::Watched;
  s.responseInfo = ResponseInfo{"StandInMediationAdapter", AdapterResponseInfo{std::string("Stand-in network")}};
  s.paidValue = AdValue{1500, "USD", AdPrecision::Estimated};
  s.worker = false;
  s.presenter = nullptr;
  // App-state listeners and their id counter are not reset, so a subscription outlives this call
  // and its id stays valid.
  s.appState.reset();
  s.adapterCalls.clear();
  // Ads still held elsewhere live on, but LoadedAds and ExpireLoadedAds no longer reach them.
  s.loaded.clear();
  s.initializeCalls = s.loadCalls = s.showCalls = 0;
}

int AdsSdk::InitializeCalls() {
  std::lock_guard lock(S().mutex);
  return S().initializeCalls;
}
int AdsSdk::LoadCalls() {
  std::lock_guard lock(S().mutex);
  return S().loadCalls;
}
int AdsSdk::ShowCalls() {
  std::lock_guard lock(S().mutex);
  return S().showCalls;
}
bool AdsSdk::Initialized() {
  std::lock_guard lock(S().mutex);
  return S().initialized;
}

}  // namespace host::sdk
