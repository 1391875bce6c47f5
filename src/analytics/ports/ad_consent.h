#pragma once
// The player's ad and tracking consent, which the ads consent manager owns. Until it is installed
// the consent is absent: no consent, and no change is ever raised.

#include "host/core/event.h"

namespace fernwake::analytics {

class IAdConsent {
 public:
  virtual ~IAdConsent() = default;
  virtual bool HasConsent() const = 0;
  // Raised on the main thread with the new consent.
  virtual host::Event<bool>& ConsentChangedEvent() = 0;
};

class AdConsentManager {
 public:
  AdConsentManager() = delete;
  static IAdConsent& Get();
  static bool HasConsent() { return Get().HasConsent(); }
  static host::Event<bool>& ConsentChangedEvent() { return Get().ConsentChangedEvent(); }
  // Returns the previous one; nullptr puts the absent consent back.
  static IAdConsent* Install(IAdConsent* consent);
};

}  // namespace fernwake::analytics
