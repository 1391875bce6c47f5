#include "host/native/java.h"

#include <algorithm>
#include <mutex>

#include "host/native/reboot_checker.h"

namespace host::java {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<FakeClass> classes;
  std::vector<std::string> calls;
  int openHandles = 0;
  bool defaultsInstalled = false;
};

Registry& State() {
  static Registry registry;
  return registry;
}

// The plug-ins a device of ours ships with. Installed lazily so that registering them may itself
// go through Register without recursion into a half-built registry.
void EnsureDefaults() {
  Registry& r = State();
  {
    std::lock_guard lock(r.mutex);
    if (r.defaultsInstalled) return;
    r.defaultsInstalled = true;
  }
  RebootCheckerPlugin::Register();
}

std::string StackFor(std::string_view cls, std::string_view method) {
  return "\tat " + std::string(cls) + "." + std::string(method) + "(Native Method)";
}

}  // namespace

void FakeRegistry::Register(FakeClass fakeClass) {
  EnsureDefaults();
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  auto it = std::find_if(r.classes.begin(), r.classes.end(), [&](const FakeClass& c) { return c.name == fakeClass.name; });
  if (it != r.classes.end())
    *it = std::move(fakeClass);
  else
    r.classes.push_back(std::move(fakeClass));
}

void FakeRegistry::Unregister(std::string_view name) {
  EnsureDefaults();
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.classes, [&](const FakeClass& c) { return c.name == name; });
}

bool FakeRegistry::Contains(std::string_view name) {
  EnsureDefaults();
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  return std::any_of(r.classes.begin(), r.classes.end(), [&](const FakeClass& c) { return c.name == name; });
}

const std::vector<std::string>& FakeRegistry::Calls() { return State().calls; }

int FakeRegistry::OpenHandles() {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  return r.openHandles;
}

void FakeRegistry::ResetForTesting() {
  Registry& r = State();
  {
    std::lock_guard lock(r.mutex);
    r.classes.clear();
    r.calls.clear();
    r.openHandles = 0;
    r.defaultsInstalled = false;
  }
  RebootCheckerPlugin::ResetForTesting();
  EnsureDefaults();
}

Class Class::ForName(std::string_view name) {
  if (!FakeRegistry::Contains(name))
    throw NativeException("java.lang.ClassNotFoundException: " + std::string(name),
                          "\tat java.lang.Class.forName(Native Method)");
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  ++r.openHandles;
  return Class(std::string(name));
}

Class::~Class() {
  if (!live_) return;
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  --r.openHandles;
}

Class::Class(Class&& other) noexcept : name_(std::move(other.name_)), live_(other.live_) { other.live_ = false; }

Value Class::CallStaticValue(std::string_view method, const std::vector<Value>& args) const {
  StaticMethod fn;
  {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    r.calls.push_back(name_ + "." + std::string(method));
    auto cls = std::find_if(r.classes.begin(), r.classes.end(), [&](const FakeClass& c) { return c.name == name_; });
    if (cls != r.classes.end()) {
      auto m = std::find_if(cls->staticMethods.begin(), cls->staticMethods.end(),
                            [&](const auto& entry) { return entry.first == method; });
      if (m != cls->staticMethods.end()) fn = m->second;
    }
  }
  if (!fn)
    throw NativeException("java.lang.NoSuchMethodError: no static method \"" + std::string(method) + "\" in " + name_,
                          StackFor(name_, method));
  // Called outside the lock: a fake may consult the registry or other host state.
  return fn(args);
}

}  // namespace host::java
