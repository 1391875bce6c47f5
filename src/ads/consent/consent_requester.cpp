/*
 * Carries consent calls out to the Java class and the dialog's answer back to the game.
 * ShowConsentDialog hands Java an object and a method name; the text that comes back passes
 * through the handler registered in OnCreate and the receiver's event to OnCallbackReceived, and
 * from there the runner raises ConsentReceivedEvent. One process-wide State holds the runner, the
 * receiver object and the installed requester. Instance and RaiseOnMainThread run Initialize
 * themselves, so callers need no set-up call.
 */
#include "ads/consent/consent_requester.h"

#include <chrono>
#include <exception>
#include <mutex>

#include "foundation/routines/package_routine_runner.h"
#include "foundation/routines/play_mode.h"
#include "foundation/values/date_time.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/native/java.h"
#include "host/native/native_messages.h"

namespace fernwake::ads {

using foundation::Routines::RoutineRunner;

namespace {

struct State {
  std::mutex mutex;
  bool initialized = false;
  host::GameObject* receiverObject = nullptr;
  std::unique_ptr<RoutineRunner> runner;
  uint64_t subscription = 0;
  Internal::AndroidConsentRequester own;
  // Borrowed, not owned; null means that own answers.
  IConsentRequester* installed = nullptr;
};

// The language builds a function-local static once, on first use, even when several threads arrive
// together, so no start-up order between statics matters.
State& S() {
  static State state;
  return state;
}

void Raise(bool success) { ConsentRequester::ConsentReceivedEvent().Raise(success); }

}  // namespace

// ---- receiver

struct Internal::CallbackReceiver::Link {
  // Held for the whole delivery of a message, so that OnDestroy waits for a delivery under way
  // before it clears receiver.
  std::mutex mutex;
  CallbackReceiver* receiver = nullptr;
};

void Internal::CallbackReceiver::OnCreate() {
  host::KeepAcrossScenes(gameObject().Root());
  _link = std::make_shared<Link>();
  _link->receiver = this;
  // The handler captures the shared link and not this: a message arriving late still finds a
  // living mutex and a null receiver, and is dropped.
  _registration = host::native::NativeMessages::Register(
      gameObject().name, ConsentRequester::MethodName, [link = _link](const std::string& message) {
        std::lock_guard lock(link->mutex);
        if (link->receiver) link->receiver->ConsentRequestCallback(message);
      });
}

// Unregistering comes first to end new deliveries; clearing the link then covers a handler that
// has already been entered on another thread. The link is null if OnCreate never ran.
void Internal::CallbackReceiver::OnDestroy() {
  host::native::NativeMessages::Unregister(_registration);
  _registration = 0;
  if (_link) {
    std::lock_guard lock(_link->mutex);
    _link->receiver = nullptr;
  }
}

// ---- the static bridge

void ConsentRequester::Initialize() {
  State& s = S();
  {
    // The lock covers only the claim of the flag. The object and the runner are made after its
    // release, because the mutex is not recursive and code run by their creation may call back
    // into the bridge.
    std::lock_guard lock(s.mutex);
    if (s.initialized) return;
    s.initialized = true;
  }
  if (foundation::PlayMode::IsPlaying()) {
    // The receiver registers under its object's name, so this must be the same ObjectName that
    // ShowConsentDialog passes to Java.
    host::GameObject& object = host::GameObject::Create(ObjectName);
    auto& receiver = object.Add<Internal::CallbackReceiver>();
    s.subscription = receiver.CallbackReceivedEvent().Subscribe([](std::string message) { ConsentRequester::OnCallbackReceived(message); });
    s.receiverObject = &object;
    s.runner = RoutineRunner::CreateRuntime(object);
  } else {
    s.runner = RoutineRunner::CreateStub();
  }
}

IConsentRequester& ConsentRequester::Instance() {
  Initialize();
  State& s = S();
  // Guards the choice alone; the returned reference is used after the lock is gone.
  std::lock_guard lock(s.mutex);
  return s.installed ? *s.installed : s.own;
}

// The result can be handed straight back to undo the call: if own was in force it is null, and
// installing null selects own again.
IConsentRequester* ConsentRequester::Install(IConsentRequester* requester) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  IConsentRequester* previous = s.installed;
  s.installed = requester;
  return previous;
}

host::Event<bool>& ConsentRequester::ConsentReceivedEvent() {
  static host::Event<bool> event;
  return event;
}

// The comparison is exact and case-sensitive: "true" raises true, while "True" or "true " raises
// false.
void ConsentRequester::OnCallbackReceived(const std::string& message) {
  // Outside input: anything but exactly "true" is no consent.
  RaiseOnMainThread(message == SuccessResult);
}

void ConsentRequester::RaiseOnMainThread(bool success) {
  Initialize();
  State& s = S();
  RoutineRunner* runner;
  {
    // Only the pointer is fetched under the lock. A subscriber that runs during the invocation may
    // call Instance, which takes the same mutex.
    std::lock_guard lock(s.mutex);
    runner = s.runner.get();
  }
  if (runner) runner->InvokeOnMainThread([success] { Raise(success); });
}

// Everything is detached under the lock and the runner released after it, so destruction never
// runs with the mutex held. With initialized false again, the next Instance builds a new receiver
// and runner.
void ConsentRequester::ResetForTesting() {
  State& s = S();
  std::unique_ptr<RoutineRunner> runner;
  host::GameObject* object = nullptr;
  {
    std::lock_guard lock(s.mutex);
    runner = std::move(s.runner);
    object = s.receiverObject;
    s.receiverObject = nullptr;
    s.initialized = false;
    s.installed = nullptr;
    s.subscription = 0;
  }
  // The runner's release destroys the receiver's object with it.
  if (runner) runner->Release();
  (void)object;
  // The event lives outside State, so its subscribers have to be dropped separately.
  ConsentReceivedEvent().Clear();
}

// ---- the plug-in's calls

namespace Internal {
namespace {

// The Java method name is used for the call, the member name only for the log. The class lookup is
// inside the try as well, so a missing class also ends in the fallback: HasConsent then logs and
// answers false.
template <class R>
R Call(const char* member, const char* method, R fallback) {
  try {
    host::java::Class cls = host::java::Class::ForName(AndroidConsentRequester::NativeClassName);
    return cls.CallStatic<R>(method);
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[AndroidConsentRequester] Failed to call '") + member + "'.\n " + e.what());
    return fallback;
  }
}

}  // namespace

// Unlike the other yes/no queries this one falls back to true: when the call fails, the player
// counts as located in the EU.
bool AndroidConsentRequester::IsLocatedInEU() const { return Call<bool>("IsLocatedInEU", "isLocatedInEU", true); }
bool AndroidConsentRequester::HasRequestedConsent() const {
  return Call<bool>("HasRequestedConsent", "hasRequestedConsent", false);
}
bool AndroidConsentRequester::HasConsent() const { return Call<bool>("HasConsent", "hasConsent", false); }
int64_t AndroidConsentRequester::ConsentRequestTimeStamp() const {
  return Call<int64_t>("ConsentRequestTimeStamp", "getConsentTimeStamp", 0);
}
bool AndroidConsentRequester::IsShowingConsentDialog() const {
  return Call<bool>("IsShowingConsentDialog", "isShowingConsentDialog", false);
}

void AndroidConsentRequester::ResetConsent() {
  try {
    host::java::Class cls = host::java::Class::ForName(NativeClassName);
    cls.CallStaticValue("resetConsent");
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[AndroidConsentRequester] Failed to call 'ResetConsent'.\n ") + e.what());
  }
}

void AndroidConsentRequester::ShowConsentDialog(const std::string& title, const std::string& message,
                                                const std::string& tosButtonLabel,
                                                const std::string& acceptButtonLabel) {
  try {
    host::java::Class cls = host::java::Class::ForName(NativeClassName);
    // Java receives these by position; the last two tell it where to deliver the answer.
    cls.CallStaticValue("showConsentDialog", {title, message, tosButtonLabel, acceptButtonLabel,
                                              std::string(ConsentRequester::ObjectName),
                                              std::string(ConsentRequester::MethodName)});
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[AndroidConsentRequester] Failed to call 'ShowConsentDialog'.\n ") +
                           e.what());
    // No answer would ever come: the failure answers "no consent".
    ConsentRequester::RaiseOnMainThread(false);
  }
}

int64_t DummyConsentRequester::ConsentRequestTimeStamp() const {
  // The device's local wall time counted from 1970-01-01 00:00:00, as the platform without the
  // plug-in stamps its answer.
  const foundation::DateTime now = foundation::DateTime::Now();
  // Integer division drops the part below a millisecond: 1.9 ms past the epoch gives 1.
  return (now.Ticks() - foundation::DateTime::UnixEpochTicks) / foundation::TimeSpan::TicksPerMillisecond;
}

void DummyConsentRequester::ResetConsent() {
  host::EngineLog::Log("[ConsentRequester] On Device the consent would be reset.");
}

void DummyConsentRequester::ShowConsentDialog(const std::string&, const std::string&, const std::string&,
                                              const std::string&) {
  host::EngineLog::Log("[ConsentRequester] On Device a consent dialog would be shown.");
  // Uses the same path as a real answer, so subscribers get their event on this platform too.
  ConsentRequester::RaiseOnMainThread(true);
}

}  // namespace Internal

}  // namespace fernwake::ads
