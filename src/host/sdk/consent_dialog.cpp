/*
 * Registers a fake Java class whose static methods ask for, report and reset the player's consent.
 * Show checks its arguments, opens a dialog under a new generation number and lets the decider or
 * the scripted action settle it; an answer goes through Answer, which closes the dialog, stores
 * the result and then messages the receiver. The script and the dialog's state share one mutex,
 * which is released before calling the decider or delivering, because either may lead back into
 * this code.
 */
#include "host/sdk/consent_dialog.h"

#include <mutex>
#include <thread>
#include <vector>

#include "host/core/log.h"
#include "host/native/device_time.h"
#include "host/native/java.h"
#include "host/native/native_messages.h"
#include "host/sdk/worker_threads.h"
#include "host/storage/prefs.h"

namespace host::sdk {
namespace {

using java::Value;
using Args = std::vector<Value>;

struct State {
  std::mutex mutex;
  ConsentDialogAction action = ConsentDialogAction::Accept;
  ConsentDialog::Decider decider;
  bool worker = false;
  bool locatedInEU = true;
  bool showing = false;
  int shows = 0;
  std::optional<ConsentDialog::Texts> lastTexts;
  // Counts shows, so that a late answer of a dialog closed since answers nothing.
  uint64_t generation = 0;
  std::vector<std::thread> workers;
};

State& S() {
  static State state;
  return state;
}

void Log(const std::string& text) { EngineLog::Log("[ConsentDialog] " + text); }

// The device clock, as the phone's plug-in stamps the answer (repeatable runs fix it).
int64_t NowMilliseconds() {
  // Ticks are 100 nanoseconds, so 10,000 make a millisecond; a clock 15,000 ticks past the epoch
  // gives 1, as the division drops the rest.
  constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
  return (DeviceTime::UtcNowTicks() - UnixEpochTicks) / 10'000;
}

[[noreturn]] void Fail(std::string_view method, const std::string& what) {
  throw java::NativeException(what, "\tat " + std::string(ConsentDialog::NativeClass) + "." + std::string(method) +
                                        "(ConsentRequester.java)");
}

// A missing argument and one of another type fail alike, with the zero-based index in the message.
std::string Text(const Args& args, size_t i) {
  if (i < args.size())
    if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
  Fail("showConsentDialog", "java.lang.IllegalArgumentException: argument " + std::to_string(i) + " is no string");
}

// Stores the answer and delivers it to the receiver named in the show call, unless that dialog
// was closed meanwhile.
void Answer(uint64_t generation, bool accepted, const std::string& object, const std::string& method) {
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // If dialog 1 was closed and dialog 2 is open, a late answer to 1 finds showing true but 1 !=
    // 2 and is dropped. Clearing showing under the same lock lets only the first of several
    // answers to one dialog through.
    if (!s.showing || s.generation != generation) return;
    s.showing = false;
  }
  // Stored before the delivery, so a receiver that asks for the consent in its handler reads the
  // new answer.
  PrefStore& prefs = EnginePrefs::Current();
  prefs.SetInt(ConsentDialog::ConsentKey, accepted ? 1 : 0);
  prefs.SetString(ConsentDialog::TimeStampKey, std::to_string(NowMilliseconds()));
  prefs.Save();
  Log(std::string("The player ") + (accepted ? "accepted" : "declined") + "; answering " + object + "." + method);
  native::NativeMessages::Deliver(object, method, accepted ? "true" : "false");
}

Value Show(const Args& args) {
  // All six texts are read before the state is touched, so a malformed call is neither counted nor
  // opens a dialog.
  ConsentDialog::Texts texts{Text(args, 0), Text(args, 1), Text(args, 2), Text(args, 3)};
  const std::string object = Text(args, 4), method = Text(args, 5);
  State& s = S();
  ConsentDialogAction action;
  ConsentDialog::Decider decider;
  bool worker;
  uint64_t generation;
  {
    std::lock_guard lock(s.mutex);
    action = s.action;
    decider = s.decider;
    worker = s.worker;
    // A show scripted to fail still counts and leaves its texts, but it opens nothing and takes no
    // generation number.
    ++s.shows;
    s.lastTexts = texts;
    if (action == ConsentDialogAction::Fail) {
      Log("showConsentDialog fails (scripted)");
      Fail("showConsentDialog", "java.lang.IllegalStateException: no activity to show the consent dialog");
    }
    s.showing = true;
    generation = ++s.generation;
  }
  Log("Showing \"" + texts.title + "\" with the buttons \"" + texts.tosButtonLabel + "\" and \"" +
      texts.acceptButtonLabel + "\"");
  // The decider takes precedence over every action except Fail, which has already thrown. It may
  // answer at once or keep the function for later; the captured generation ties the answer to this
  // dialog.
  if (decider) {
    decider(texts, [generation, object, method](bool accepted) { Answer(generation, accepted, object, method); });
    return {};
  }
  // Never and Close leave the new dialog showing; a later SetAction with Close takes it away.
  if (action != ConsentDialogAction::Accept) return {};
  if (!worker) {
    Answer(generation, true, object, method);
    return {};
  }
  // Captures copies, since the thread can outlive this call. The handle is kept for JoinWorkers,
  // because destroying a joinable std::thread ends the program.
  std::thread thread([generation, object, method] { Answer(generation, true, object, method); });
  std::lock_guard lock(s.mutex);
  s.workers.push_back(std::move(thread));
  return {};
}

// No stored time reads as 0, and so does text that is no number or is too large for the type.
int64_t StoredTimeStamp() {
  const std::string text = EnginePrefs::Current().GetString(ConsentDialog::TimeStampKey, "0");
  try {
    return std::stoll(text);
  } catch (const std::exception&) {
    Log("The stored time of the answer is unreadable: " + text);
    return 0;
  }
}

}  // namespace

std::optional<ConsentDialogAction> ParseConsentDialogAction(std::string_view text) {
  if (text == "accept") return ConsentDialogAction::Accept;
  if (text == "fail") return ConsentDialogAction::Fail;
  if (text == "never") return ConsentDialogAction::Never;
  if (text == "close") return ConsentDialogAction::Close;
  return std::nullopt;
}

void ConsentDialog::SetAction(ConsentDialogAction action) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.action = action;
  // The generation can stay as it is, since a cleared showing already makes Answer drop a late
  // answer.
  if (action == ConsentDialogAction::Close && s.showing) {
    s.showing = false;
    Log("The open dialog was closed without an answer");
  }
}

void ConsentDialog::SetDecider(Decider decider) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.decider = std::move(decider);
}

void ConsentDialog::SetAnswerOnWorkerThread(bool worker) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.worker = worker;
}

void ConsentDialog::SetLocatedInEU(bool located) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.locatedInEU = located;
}

void ConsentDialog::JoinWorkers() { JoinWorkerThreads(S().mutex, S().workers); }

bool ConsentDialog::IsShowing() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.showing;
}

int ConsentDialog::Shows() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.shows;
}

std::optional<ConsentDialog::Texts> ConsentDialog::LastTexts() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.lastTexts;
}

void ConsentDialog::Register() {
  java::FakeClass c;
  c.name = std::string(NativeClass);
  // A declined answer is stored as 0, so hasRequestedConsent is then true while hasConsent is
  // false; with no answer stored both are false.
  c.staticMethods = {
      {"isLocatedInEU",
       [](const Args&) -> Value {
         State& s = S();
         std::lock_guard lock(s.mutex);
         return s.locatedInEU;
       }},
      {"hasRequestedConsent", [](const Args&) -> Value { return EnginePrefs::Current().HasKey(ConsentKey); }},
      {"hasConsent", [](const Args&) -> Value { return EnginePrefs::Current().GetInt(ConsentKey, 0) == 1; }},
      {"getConsentTimeStamp", [](const Args&) -> Value { return StoredTimeStamp(); }},
      {"isShowingConsentDialog", [](const Args&) -> Value { return IsShowing(); }},
      {"resetConsent",
       [](const Args&) -> Value {
         Log("The stored consent is reset");
         EnginePrefs::Current().DeleteKey(ConsentKey);
         EnginePrefs::Current().DeleteKey(TimeStampKey);
         EnginePrefs::Current().Save();
         return {};
       }},
      {"showConsentDialog", [](const Args& args) -> Value { return Show(args); }},
  };
  java::FakeRegistry::Register(std::move(c));
}

void ConsentDialog::ResetForTesting() {
  // Must come before the lock below: a worker needs the mutex in Answer, so waiting for it while
  // holding the mutex would deadlock.
  JoinWorkers();
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.action = ConsentDialogAction::Accept;
  s.decider = nullptr;
  s.worker = false;
  s.locatedInEU = true;
  s.showing = false;
  s.shows = 0;
  s.lastTexts.reset();
  // Advanced rather than set back to 0, so that an answer function kept from before the reset
  // can't match a dialog shown after it.
  ++s.generation;
}

}  // namespace host::sdk
