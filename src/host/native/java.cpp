/*
 * Acts out calls into Java against one process-wide registry of fake classes, guarded by a single
 * mutex. Class::ForName checks the name and gives a handle that holds just that name, so a later
 * call looks the class up again and sees a replacement; an Object instead keeps its FakeObject
 * alive through a shared pointer. A call is recorded first, then its function is copied out under
 * the lock and run after the lock is released. Handle counts rise in ForName and the Object
 * constructor and fall in the destructors.
 */
#include "host/native/java.h"

#include <algorithm>
#include <mutex>

#include "host/native/device_plugins.h"
#include "host/sdk/consent_dialog.h"
#include "host/sdk/notifications.h"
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
    // The lock ends before the plug-ins register, because Register locks the same mutex and a
    // std::mutex must not be locked twice by one thread.
    std::lock_guard lock(r.mutex);
    if (r.defaultsInstalled) return;
    // Set before registering: Register calls EnsureDefaults again, and that nested call has to
    // return at once.
    r.defaultsInstalled = true;
  }
  RebootCheckerPlugin::Register();
  DevicePlugins::Register();
  sdk::LocalNotifications::Register();
  sdk::ConsentDialog::Register();
}

std::string StackFor(std::string_view cls, std::string_view method) {
  return "\tat " + std::string(cls) + "." + std::string(method) + "(Native Method)";
}

}  // namespace

void FakeRegistry::Register(FakeClass fakeClass) {
  // Defaults go in first, so that they cannot later replace a class of the same name given here.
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
  // A default plug-in can be removed too: it is installed first, so it does not come back until
  // ResetForTesting.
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
    // Handles should be gone by now: one that outlives the reset still counts down in its
    // destructor.
    r.openHandles = 0;
    r.defaultsInstalled = false;
  }
  RebootCheckerPlugin::ResetForTesting();
  DevicePlugins::ResetForTesting();
  sdk::LocalNotifications::ResetForTesting();
  sdk::ConsentDialog::ResetForTesting();
  EnsureDefaults();
}

Class Class::ForName(std::string_view name) {
  if (!FakeRegistry::Contains(name))
    throw NativeException("java.lang.ClassNotFoundException: " + std::string(name),
                          "\tat java.lang.Class.forName(Native Method)");
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  // Counted here and not in the constructor; the destructor takes it back while live_ is true.
  ++r.openHandles;
  return Class(std::string(name));
}

Class::~Class() {
  if (!live_) return;
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  --r.openHandles;
}

// The count stays as it is: the handle changes owner, and clearing live_ keeps the source from
// counting down a second time.
Class::Class(Class&& other) noexcept : name_(std::move(other.name_)), live_(other.live_) { other.live_ = false; }

Value Class::CallStaticValue(std::string_view method, const std::vector<Value>& args) const {
  // A copy, so that the function stays valid if the fake replaces or unregisters its own class
  // while it runs.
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
  // Empty for a class unregistered since ForName, for an unknown method and for a method entered
  // without a function.
  if (!fn)
    throw NativeException("java.lang.NoSuchMethodError: no static method \"" + std::string(method) + "\" in " + name_,
                          StackFor(name_, method));
  // Called outside the lock: a fake may consult the registry or other host state.
  return fn(args);
}

Value Class::GetStaticFieldValue(std::string_view field) const {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  // Field reads share the list with calls and look the same there: field F of a.B is recorded as
  // a.B.F.
  r.calls.push_back(name_ + "." + std::string(field));
  auto cls = std::find_if(r.classes.begin(), r.classes.end(), [&](const FakeClass& c) { return c.name == name_; });
  if (cls != r.classes.end())
    for (const auto& [name, value] : cls->staticFields)
      if (name == field) return value;
  throw NativeException("java.lang.NoSuchFieldError: no static field \"" + std::string(field) + "\" in " + name_,
                        StackFor(name_, field));
}

Object Class::NewObject(const std::vector<Value>& args) const {
  StaticMethod fn;
  {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    r.calls.push_back(name_ + ".<init>");
    auto cls = std::find_if(r.classes.begin(), r.classes.end(), [&](const FakeClass& c) { return c.name == name_; });
    if (cls != r.classes.end()) fn = cls->constructor;
  }
  if (!fn) throw NativeException("java.lang.NoSuchMethodError: no constructor in " + name_, StackFor(name_, "<init>"));
  return Object::From(fn(args));
}

// Also reached from Object::Get when the object has no such field at all.
void ThrowCast(const std::string& owner, std::string_view member) {
  throw NativeException("java.lang.ClassCastException: " + owner + "." + std::string(member) + " answered another type",
                        StackFor(owner, member));
}

Object Object::From(const Value& value) {
  const ObjectRef* ref = std::get_if<ObjectRef>(&value);
  // Two cases fail here: a value of another kind, and an ObjectRef that is null.
  if (!ref || !*ref)
    throw NativeException("java.lang.NullPointerException: no object", "\tat java.lang.Object.<init>(Native Method)");
  return Object(*ref);
}

Object::Object(ObjectRef ref) : ref_(std::move(ref)) {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  ++r.openHandles;
}

Object::~Object() {
  if (!ref_) return;
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  --r.openHandles;
}

Object::Object(Object&& other) noexcept : ref_(std::move(other.ref_)) { other.ref_ = nullptr; }

Value Object::CallValue(std::string_view method, const std::vector<Value>& args) const {
  StaticMethod fn;
  {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    r.calls.push_back(ref_->className + "#" + std::string(method));
    // The loop has no break, so of two methods with one name the later is called; static lookups
    // take the first.
    for (const auto& [name, m] : ref_->methods)
      if (name == method) fn = m;
  }
  if (!fn)
    throw NativeException("java.lang.NoSuchMethodError: no method \"" + std::string(method) + "\" in " + ref_->className,
                          StackFor(ref_->className, method));
  return fn(args);
}

// Not counted in OpenHandles until Object::From wraps it.
ObjectRef Proxy(std::string interfaceName, std::vector<std::pair<std::string, StaticMethod>> methods) {
  auto proxy = std::make_shared<FakeObject>();
  proxy->className = std::move(interfaceName);
  proxy->methods = std::move(methods);
  return proxy;
}

}  // namespace host::java
