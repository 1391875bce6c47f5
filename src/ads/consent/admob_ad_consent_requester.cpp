/*
 * Asks the ads SDK's consent service whether ads may be requested, shows its forms and keeps
 * trying after a failed update. RequestConsent updates the consent information first and shows the
 * form only when that succeeds; ManageConsent goes straight to the privacy options form. An
 * update's answer sets an atomic flag on the service's thread, then UpdateAnswered carries on on
 * the main thread. This state lives in a shared Core that pending callbacks hold weakly, so they
 * may outlive the requester.
 */
#include "ads/consent/admob_ad_consent_requester.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "foundation/routines/restartable_routine.h"
#include "foundation/routines/routine_runner.h"

namespace fernwake::ads {
namespace {

using host::sdk::AdsConsentService;
using host::sdk::ConsentFormError;

// Whole seconds print without decimals: 30 gives "30", while 0.5 gives "0.500000". The size bound
// keeps the integer cast in range and turns away infinity.
std::string SecondsText(float seconds) {
  if (std::floor(seconds) == seconds && std::fabs(seconds) < 1e9f) return std::to_string(static_cast<long long>(seconds));
  return std::to_string(seconds);
}

}  // namespace

struct AdMobAdConsentRequester::Core : std::enable_shared_from_this<Core> {
  explicit Core(std::function<void()> changed, foundation::RoutineRunner* runner)
      : consentChangedByRetry(std::move(changed)), givenRunner(runner) {}

  // Written on the service's thread.
  std::atomic<bool> hasUpdatedSuccessfully{false};
  // The rest: main thread only.
  float retryDelaySeconds = InitialRetryDelaySeconds;
  std::function<void()> consentChangedByRetry;
  foundation::RoutineRunner* givenRunner;
  std::unique_ptr<foundation::RoutineRunner> ownRunner;
  // Declared after ownRunner so that it is destroyed first, while the runner it was built over
  // still exists.
  std::unique_ptr<foundation::RestartableRoutine> retryRoutine;
  foundation::DebugUtility debug{RunnerName};

  // A failed update takes consent away until a later one succeeds, whatever the service itself
  // would still allow.
  bool HasConsent() const { return hasUpdatedSuccessfully.load() && AdsConsentService::CanRequestAds(); }
  bool CanManageConsent() const {
    return hasUpdatedSuccessfully.load() && AdsConsentService::IsConsentFormAvailable();
  }

  foundation::RestartableRoutine& RetryUpdateInformationRoutineRunner() {
    if (!retryRoutine) {
      foundation::RoutineRunner* runner = givenRunner;
      if (!runner) {
        ownRunner = std::make_unique<foundation::RoutineRunner>(RunnerName);
        runner = ownRunner.get();
      }
      // Core owns the routine, so the routine may hold Core only weakly; a shared pointer would
      // form a cycle and neither would be freed.
      std::weak_ptr<Core> weak = weak_from_this();
      retryRoutine = std::make_unique<foundation::RestartableRoutine>(
          *runner, [weak]() -> host::Routine { return RetryRoutine(weak); });
    }
    return *retryRoutine;
  }

  static host::Routine RetryRoutine(std::weak_ptr<Core> weak) {
    float delay;
    {
      // The strong pointer ends with this block. Held across the wait, it would keep Core alive
      // for the whole delay after the requester is gone.
      auto core = weak.lock();
      if (!core) co_return;
      delay = core->retryDelaySeconds;
      core->debug.LogWarning("Retrying UpdateConsentInformation after " + SecondsText(delay) + " seconds");
    }
    // Real time: a paused or slowed game clock must not hold the consent back.
    co_yield host::RealSeconds{delay};
    auto core = weak.lock();
    if (!core) co_return;
    // Raised before this retry's answer is known: 30 becomes max(60, 300) = 300, then 600, then
    // 1200. A success puts it back to 30 in UpdateAnswered.
    core->retryDelaySeconds = std::max(core->retryDelaySeconds * 2, SecondRetryDelaySeconds);
    // Sampled before the update starts, because the service's thread may change the flag before
    // the callback below runs.
    const bool hadConsent = core->HasConsent();
    core->UpdateConsentInformation(
        [weak, hadConsent](bool) {
          auto c = weak.lock();
          if (c && c->HasConsent() != hadConsent && c->consentChangedByRetry) c->consentChangedByRetry();
        },
        /*fromRetry=*/true);
  }

  void TryLogFormError(const std::optional<ConsentFormError>& error, const char* context) const {
    if (!error) return;
    const std::string text =
        "'" + std::string(context) + "' failed with error code " + std::to_string(error->code) + ": " + error->message;
    if (error->code == 2 || error->code == 4)
      debug.LogWarning(text);
    else
      debug.LogError(text);
  }

  void LogThrown(const char* context, const std::exception& e) const {
    debug.LogError("'" + std::string(context) + "' threw an exception:\n" + e.what());
  }

  // On the main thread once the update has answered.
  void UpdateAnswered(const UpdateCallback& callback) {
    const bool success = hasUpdatedSuccessfully.load();
    if (success) retryDelaySeconds = InitialRetryDelaySeconds;
    if (callback) callback(success);
    // A failed retry ends here too, so retries go on until one succeeds or a new request or the
    // destructor stops them.
    if (!success) RetryUpdateInformationRoutineRunner().StartRoutine(false);
  }

  void UpdateConsentInformation(UpdateCallback callback, bool fromRetry = false) {
    // A retry calls this as its last step; it ends by itself.
    if (retryRoutine && !fromRetry) retryRoutine->StopRoutine();
    std::weak_ptr<Core> weak = weak_from_this();
    auto onComplete = [weak, callback](std::optional<ConsentFormError> error) {
      auto core = weak.lock();
      if (!core) return;
      // Stored before the main-thread step is posted, since UpdateAnswered reads the result from
      // this flag.
      core->hasUpdatedSuccessfully.store(!error.has_value());
      core->TryLogFormError(error, "Update");
      foundation::MainThreadDispatcher::InvokeOnMainThread([weak, callback] {
        if (auto c = weak.lock()) c->UpdateAnswered(callback);
      });
    };
    try {
      AdsConsentService::RequestConsentInfoUpdate(/*tagForUnderAgeOfConsent=*/false, onComplete);
    } catch (const std::exception& e) {
      // A throwing update counts as a failed one: the request is answered and retried.
      LogThrown("UpdateConsentInformation", e);
      hasUpdatedSuccessfully.store(false);
      foundation::MainThreadDispatcher::InvokeOnMainThread([weak, callback] {
        if (auto c = weak.lock()) c->UpdateAnswered(callback);
      });
    }
  }

  template <class Show>
  void ShowForm(const char* call, const char* context, Show show, ConsentCallback callback) {
    // The callback is copied, not moved, because the catch block below may still need it. The
    // context is kept as a bare pointer, so its text must outlive the form.
    auto onDismissed = [weak = weak_from_this(), context, callback](std::optional<ConsentFormError> error) {
      if (auto core = weak.lock()) core->TryLogFormError(error, context);
      const bool success = !error.has_value();
      foundation::MainThreadDispatcher::InvokeOnMainThread([callback, success] {
        if (callback) callback(success);
      });
    };
    try {
      show(std::move(onDismissed));
    } catch (const std::exception& e) {
      LogThrown(call, e);
      if (callback) callback(false);
    }
  }
};

AdMobAdConsentRequester::AdMobAdConsentRequester(std::function<void()> consentChangedByRetry,
                                                 foundation::RoutineRunner* runner)
    : _core(std::make_shared<Core>(std::move(consentChangedByRetry), runner)) {}

AdMobAdConsentRequester::~AdMobAdConsentRequester() {
  // Ends a waiting retry. An update still under way then finds Core gone, and its callback is
  // never called.
  if (_core->retryRoutine) _core->retryRoutine->StopRoutine();
}

bool AdMobAdConsentRequester::HasConsent() const { return _core->HasConsent(); }
bool AdMobAdConsentRequester::CanManageConsent() const { return _core->CanManageConsent(); }
float AdMobAdConsentRequester::RetryDelaySeconds() const { return _core->retryDelaySeconds; }
bool AdMobAdConsentRequester::IsRetrying() const { return _core->retryRoutine && _core->retryRoutine->IsPlaying(); }

void AdMobAdConsentRequester::RequestConsent(ConsentCallback callback) {
  std::weak_ptr<Core> weak = _core;
  // This step runs from UpdateAnswered on the main thread. The caller's callback learns that the
  // form ended without an error, not that consent was given; HasConsent tells that.
  _core->UpdateConsentInformation([weak, callback](bool success) {
    auto core = weak.lock();
    if (!success || !core) {
      if (callback) callback(false);
      return;
    }
    core->ShowForm(
        "LoadAndShowConsentFormIfRequired", "RequestConsentIfRequired",
        [](host::sdk::ConsentFormCallback done) { AdsConsentService::LoadAndShowConsentFormIfRequired(std::move(done)); },
        callback);
  });
}

void AdMobAdConsentRequester::ManageConsent(ConsentCallback callback) {
  // No information update comes first and CanManageConsent is not checked here. A failure is
  // logged and reported to the callback but starts no retry.
  _core->ShowForm(
      "ShowPrivacyOptionsForm", "ShowPrivacyOptionsForm",
      [](host::sdk::ConsentFormCallback done) { AdsConsentService::ShowPrivacyOptionsForm(std::move(done)); },
      std::move(callback));
}

}  // namespace fernwake::ads
