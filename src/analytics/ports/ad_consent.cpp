/*
 * Hands out the installed consent source, or a built-in one that reports no consent while none is
 * installed.
 */
#include "analytics/ports/ad_consent.h"

#include <utility>

namespace fernwake::analytics {
namespace {

class AbsentConsent final : public IAdConsent {
 public:
  bool HasConsent() const override { return false; }
  host::Event<bool>& ConsentChangedEvent() override { return _changed; }

 private:
  host::Event<bool> _changed;
};

IAdConsent*& Installed() {
  static IAdConsent* installed = nullptr;
  return installed;
}

}  // namespace

IAdConsent& AdConsentManager::Get() {
  static AbsentConsent absent;
  IAdConsent* installed = Installed();
  return installed ? *installed : absent;
}

// Returns the previous source so a caller can put it back; null restores the built-in one.
// Ownership stays with the caller, so the source must outlive its installation.
IAdConsent* AdConsentManager::Install(IAdConsent* consent) { return std::exchange(Installed(), consent); }

}  // namespace fernwake::analytics
