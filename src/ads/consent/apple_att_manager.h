#pragma once
// The platform's app-tracking permission: asked only where the platform has one, requires it and
// the answer is still open. On this platform the feature is not available, so the permission
// counts as granted and nothing is asked.

#include <functional>

#include "app/native/platform_facades.h"
#include "host/routines/routine.h"

namespace fernwake::ads {

class AppleATTManager {
 public:
  AppleATTManager() = delete;

  static bool HasConsent();
  static bool ShouldAskPermission();
  static void RequestConsentIfRequired(std::function<void()> done);
  // Ends once RequestConsentIfRequired has called back.
  static host::Routine RequestATTIfRequiredRoutine();

  // The tracking facade it reads: the platform's unless a test installs another (nullptr puts the
  // platform's back). Returns the previous one.
  static app::IATTImplementation* Install(app::IATTImplementation* facade);
};

}  // namespace fernwake::ads
