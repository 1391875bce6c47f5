#pragma once
// The bridge to the phone's native classes, over a registry of fake classes: a class is loaded by
// name and its static methods are called with plain values. An unknown class or method, or a fake
// that fails, throws a NativeException carrying the native message and stack text, so callers take
// their failure paths exactly as on a device. Every loaded class handle is released when it goes
// out of scope, also when a call throws; tests check that through OpenHandles().

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host::java {

class NativeException : public std::runtime_error {
 public:
  NativeException(std::string message, std::string stackTrace)
      : std::runtime_error(std::move(message)), stackTrace_(std::move(stackTrace)) {}
  const std::string& StackTrace() const { return stackTrace_; }

 private:
  std::string stackTrace_;
};

using Value = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string>;
using StaticMethod = std::function<Value(const std::vector<Value>& args)>;

struct FakeClass {
  std::string name;
  std::vector<std::pair<std::string, StaticMethod>> staticMethods;
};

class FakeRegistry {
 public:
  FakeRegistry() = delete;
  // A later class of the same name replaces the earlier one.
  static void Register(FakeClass fakeClass);
  static void Unregister(std::string_view name);
  static bool Contains(std::string_view name);
  // "Class.method" of every static call made, in order (also calls that threw).
  static const std::vector<std::string>& Calls();
  // Class handles not yet released.
  static int OpenHandles();
  // Back to the device's default plug-ins, with no calls recorded.
  static void ResetForTesting();
};

// A loaded native class; the handle is released when the object goes away.
class Class {
 public:
  // Throws NativeException ("java.lang.ClassNotFoundException: <name>") for an unknown class.
  static Class ForName(std::string_view name);
  ~Class();
  Class(Class&& other) noexcept;
  Class& operator=(Class&&) = delete;
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  const std::string& Name() const { return name_; }
  Value CallStaticValue(std::string_view method, const std::vector<Value>& args = {}) const;
  // Throws NativeException when the method is missing or answers another kind than R.
  template <class R>
  R CallStatic(std::string_view method, const std::vector<Value>& args = {}) const {
    Value v = CallStaticValue(method, args);
    if (const R* r = std::get_if<R>(&v)) return *r;
    throw NativeException("java.lang.ClassCastException: " + name_ + "." + std::string(method) +
                              " answered another type",
                          "\tat " + name_ + "." + std::string(method) + "(Native Method)");
  }

 private:
  explicit Class(std::string name) : name_(std::move(name)), live_(true) {}
  std::string name_;
  bool live_ = false;
};

}  // namespace host::java
