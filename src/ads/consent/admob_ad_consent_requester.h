#pragma once
// The ads consent over the ads SDK's consent service (the host's stand-in in host/sdk/): an
// information update before every request, the consent form when the service requires one, the
// privacy options form, and, after a failed update, retries in the background on real time (30 s,
// then 300 s, then doubling; back to 30 s after a success). The service may call back on any
// thread: the success flag is atomic, and everything else runs on the main thread.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "ads/consent/ad_consent_requester.h"
#include "foundation/build/debug_utility.h"
#include "host/routines/routine.h"
#include "host/sdk/ads_consent_service.h"

namespace fernwake::foundation {
class RoutineRunner;
class RestartableRoutine;
}  // namespace fernwake::foundation

namespace fernwake::ads {

class AdMobAdConsentRequester final : public IAdConsentRequester {
 public:
  static constexpr const char* RunnerName = "AdMobAdConsentRequester";
  static constexpr float InitialRetryDelaySeconds = 30;
  static constexpr float SecondRetryDelaySeconds = 300;

  using UpdateCallback = std::function<void(bool success)>;

  // `consentChangedByRetry` runs on the main thread when a background retry changes HasConsent.
  // The retry's runner is made on first use (a scene object named after the class) unless given.
  explicit AdMobAdConsentRequester(std::function<void()> consentChangedByRetry,
                                   foundation::RoutineRunner* runner = nullptr);
  ~AdMobAdConsentRequester() override;
  AdMobAdConsentRequester(const AdMobAdConsentRequester&) = delete;
  AdMobAdConsentRequester& operator=(const AdMobAdConsentRequester&) = delete;

  bool HasConsent() const override;
  bool CanManageConsent() const override;
  void RequestConsent(ConsentCallback callback) override;
  void ManageConsent(ConsentCallback callback) override;

  // The wait before the next retry.
  float RetryDelaySeconds() const;
  bool IsRetrying() const;

 private:
  struct Core;
  std::shared_ptr<Core> _core;
};

}  // namespace fernwake::ads
