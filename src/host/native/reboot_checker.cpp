/*
 * Fakes a native class whose two calls read a scripted behaviour and a single pending-reboot flag,
 * which NoteReboot sets and a query clears.
 */
#include "host/native/reboot_checker.h"

#include <atomic>

#include "host/native/java.h"

namespace host {
namespace {

RebootCheckerPlugin::Behaviour& BehaviourState() {
  static RebootCheckerPlugin::Behaviour behaviour;
  return behaviour;
}

// Atomic, so a reboot may be noted on one thread while a query runs on another.
std::atomic<bool>& Pending() {
  static std::atomic<bool> pending{false};
  return pending;
}

[[noreturn]] void Fail(const char* method) {
  throw java::NativeException(std::string("java.lang.IllegalStateException: ") + method + " failed",
                              std::string("\tat ") + RebootCheckerPlugin::ClassName + "." + method + "(RebootChecker.java)");
}

}  // namespace

RebootCheckerPlugin::Behaviour& RebootCheckerPlugin::Script() { return BehaviourState(); }

void RebootCheckerPlugin::NoteReboot() { Pending() = true; }
bool RebootCheckerPlugin::RebootPending() { return Pending(); }

void RebootCheckerPlugin::Register() {
  java::FakeClass cls;
  cls.name = ClassName;
  cls.staticMethods.emplace_back("supportsRebootCheck", [](const std::vector<java::Value>&) -> java::Value {
    if (BehaviourState().supportsCallThrows) Fail("supportsRebootCheck");
    return BehaviourState().supported;
  });
  cls.staticMethods.emplace_back("getHasRebootedSinceLastCheck", [](const std::vector<java::Value>&) -> java::Value {
    // Throws before the flag is touched, so the reboot stays pending for the next query that
    // works.
    if (BehaviourState().rebootQueryThrows) Fail("getHasRebootedSinceLastCheck");
    // Clears the flag even when detectsReboots is false, so a missed reboot is not reported later.
    // Two reboots before a query count as one.
    bool rebooted = Pending().exchange(false);
    return rebooted && BehaviourState().detectsReboots;
  });
  java::FakeRegistry::Register(std::move(cls));
}

void RebootCheckerPlugin::ResetForTesting() {
  BehaviourState() = Behaviour{};
  Pending() = false;
}

}  // namespace host
