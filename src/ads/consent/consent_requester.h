#pragma once
// The bridge to the maker's native consent dialog, which asks the player to accept the terms of
// service and the privacy policy and keeps the answer on the device. The dialog answers by
// delivering a text to the method "ConsentRequestCallback" of the scene object
// "ConsentRequester_Receiver", perhaps on a thread of its own; the answer is handed to the main
// thread and raised there as ConsentReceivedEvent, true only for exactly "true".

#include <cstdint>
#include <memory>
#include <string>

#include "host/core/component.h"
#include "host/core/event.h"

namespace fernwake::foundation::Routines {
class RoutineRunner;
}

namespace fernwake::ads {

class IConsentRequester {
 public:
  virtual ~IConsentRequester() = default;
  virtual bool IsLocatedInEU() const = 0;
  virtual bool HasRequestedConsent() const = 0;
  virtual bool HasConsent() const = 0;
  // Milliseconds since 1970-01-01 00:00:00 UTC of the stored answer.
  virtual int64_t ConsentRequestTimeStamp() const = 0;
  virtual bool IsShowingConsentDialog() const = 0;
  virtual void ResetConsent() = 0;
  virtual void ShowConsentDialog(const std::string& title, const std::string& message,
                                 const std::string& tosButtonLabel, const std::string& acceptButtonLabel) = 0;
};

class ConsentRequester {
 public:
  ConsentRequester() = delete;

  static constexpr const char* ObjectName = "ConsentRequester_Receiver";
  static constexpr const char* MethodName = "ConsentRequestCallback";
  static constexpr const char* SuccessResult = "true";

  // The implementation over the native plug-in unless a test installed another. The first use
  // makes the receiver object (in play mode; otherwise answers are not carried at all).
  static IConsentRequester& Instance();
  // Returns the previous one; nullptr puts the process's own back. It must outlive its installation.
  static IConsentRequester* Install(IConsentRequester* requester);
  // Raised on the main thread with whether the dialog answered with consent. Subscribing is safe
  // from any thread.
  static host::Event<bool>& ConsentReceivedEvent();

  // What the receiver does with a message, from any thread: hands it to the main thread.
  static void OnCallbackReceived(const std::string& message);
  // Raises ConsentReceivedEvent with the value on the main thread (from any thread).
  static void RaiseOnMainThread(bool success);

  // Makes the receiver object and runner now unless they exist.
  static void Initialize();
  // Drops the receiver, its runner and any installed requester (tests, after the host was reset).
  static void ResetForTesting();
};

namespace Internal {

// The scene component on "ConsentRequester_Receiver": answers the plug-in's named method while it
// lives, and keeps its object across scene changes.
class CallbackReceiver final : public host::Behaviour {
 public:
  host::Event<std::string>& CallbackReceivedEvent() { return _callbackReceived; }
  // The method the plug-in calls by name; raises CallbackReceivedEvent on the caller's thread.
  void ConsentRequestCallback(const std::string& message) { _callbackReceived.Raise(message); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  host::Event<std::string> _callbackReceived;
  struct Link;
  // Shared with the registered handler, which may run on another thread while this goes away.
  std::shared_ptr<Link> _link;
  uint64_t _registration = 0;
};

// The seven calls into "net.brevanta.consentrequester.ConsentRequester"; each failure is logged and
// answers the call's fallback.
class AndroidConsentRequester final : public IConsentRequester {
 public:
  static constexpr const char* NativeClassName = "net.brevanta.consentrequester.ConsentRequester";

  bool IsLocatedInEU() const override;
  bool HasRequestedConsent() const override;
  bool HasConsent() const override;
  int64_t ConsentRequestTimeStamp() const override;
  bool IsShowingConsentDialog() const override;
  void ResetConsent() override;
  // A failed show is answered with no consent, so that nobody waits for an answer that never comes.
  void ShowConsentDialog(const std::string& title, const std::string& message, const std::string& tosButtonLabel,
                         const std::string& acceptButtonLabel) override;
};

// For platforms without the plug-in: consent is given.
class DummyConsentRequester final : public IConsentRequester {
 public:
  bool IsLocatedInEU() const override { return false; }
  bool HasRequestedConsent() const override { return true; }
  bool HasConsent() const override { return true; }
  int64_t ConsentRequestTimeStamp() const override;
  bool IsShowingConsentDialog() const override { return false; }
  void ResetConsent() override;
  void ShowConsentDialog(const std::string& title, const std::string& message, const std::string& tosButtonLabel,
                         const std::string& acceptButtonLabel) override;
};

}  // namespace Internal

}  // namespace fernwake::ads
