#pragma once
// One implementation of the ads consent: whether ads may be requested, whether the player can open
// the privacy options, asking for consent and opening the privacy options.

#include <functional>

namespace fernwake::ads {

class IAdConsentRequester {
 public:
  // One-shot, told whether the request or form ended without an error; on the main thread.
  using ConsentCallback = std::function<void(bool success)>;

  virtual ~IAdConsentRequester() = default;
  virtual bool HasConsent() const = 0;
  virtual bool CanManageConsent() const = 0;
  virtual void RequestConsent(ConsentCallback callback) = 0;
  virtual void ManageConsent(ConsentCallback callback) = 0;
};

// Where no consent service exists: consent is given and cannot be managed.
class AdConsentRequesterDummy final : public IAdConsentRequester {
 public:
  bool HasConsent() const override { return true; }
  bool CanManageConsent() const override { return false; }
  void RequestConsent(ConsentCallback callback) override {
    if (callback) callback(true);
  }
  void ManageConsent(ConsentCallback callback) override {
    if (callback) callback(false);
  }
};

}  // namespace fernwake::ads
