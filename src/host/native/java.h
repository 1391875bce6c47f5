#pragma once
// The bridge to the phone's native classes, over a registry of fake classes: a class is loaded by
// name and its static methods are called with plain values. An unknown class or method, or a fake
// that fails, throws a NativeException carrying the native message and stack text, so callers take
// their failure paths exactly as on a device. Every loaded class and object handle is released when
// it goes out of scope, also when a call throws; tests check that through OpenHandles().

#include <cstdint>
#include <functional>
#include <memory>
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

struct FakeObject;
// A Java object reference as a value: what a fake answers or receives as an argument.
using ObjectRef = std::shared_ptr<FakeObject>;
using Value = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, ObjectRef>;
using StaticMethod = std::function<Value(const std::vector<Value>& args)>;

// One Java object of a fake: its methods and fields. A proxy (a C++ object behind a Java
// interface) is one too, so a fake calls it the way it calls any object, from any thread.
struct FakeObject {
  std::string className;
  std::vector<std::pair<std::string, StaticMethod>> methods;
  std::vector<std::pair<std::string, Value>> fields;
};

struct FakeClass {
  std::string name;
  std::vector<std::pair<std::string, StaticMethod>> staticMethods;
  std::vector<std::pair<std::string, Value>> staticFields;
  // Makes a new object from the constructor's arguments; none: the class cannot be constructed.
  StaticMethod constructor;
};

[[noreturn]] void ThrowCast(const std::string& owner, std::string_view member);

// A local reference to a Java object; released when it goes away (counted in OpenHandles).
class Object {
 public:
  // Throws NativeException ("java.lang.NullPointerException") for a value that is no object.
  static Object From(const Value& value);
  ~Object();
  Object(Object&& other) noexcept;
  Object& operator=(Object&&) = delete;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& ClassName() const { return ref_->className; }
  const ObjectRef& Ref() const { return ref_; }
  Value CallValue(std::string_view method, const std::vector<Value>& args = {}) const;
  template <class R>
  R Call(std::string_view method, const std::vector<Value>& args = {}) const {
    Value v = CallValue(method, args);
    if (const R* r = std::get_if<R>(&v)) return *r;
    ThrowCast(ClassName(), method);
  }
  // A method answering an object.
  Object CallObject(std::string_view method, const std::vector<Value>& args = {}) const {
    return From(CallValue(method, args));
  }
  template <class R>
  R Get(std::string_view field) const {
    for (const auto& [name, value] : ref_->fields)
      if (name == field)
        if (const R* r = std::get_if<R>(&value)) return *r;
    ThrowCast(ClassName(), field);
  }

 private:
  explicit Object(ObjectRef ref);
  ObjectRef ref_;
};

// A C++ object behind a named Java interface: its methods run the given functions.
ObjectRef Proxy(std::string interfaceName, std::vector<std::pair<std::string, StaticMethod>> methods);

class FakeRegistry {
 public:
  FakeRegistry() = delete;
  // A later class of the same name replaces the earlier one.
  static void Register(FakeClass fakeClass);
  static void Unregister(std::string_view name);
  static bool Contains(std::string_view name);
  // "Class.method" of every static call made, in order (also calls that threw).
  static const std::vector<std::string>& Calls();
  // Class and object handles not yet released.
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
    ThrowCast(name_, method);
  }
  Object CallStaticObject(std::string_view method, const std::vector<Value>& args = {}) const {
    return Object::From(CallStaticValue(method, args));
  }
  // Throws NativeException when the field is missing or of another kind than R.
  template <class R>
  R GetStaticField(std::string_view field) const {
    Value v = GetStaticFieldValue(field);
    if (const R* r = std::get_if<R>(&v)) return *r;
    ThrowCast(name_, field);
  }
  Value GetStaticFieldValue(std::string_view field) const;
  // Throws NativeException when the class has no constructor.
  Object NewObject(const std::vector<Value>& args = {}) const;

 private:
  explicit Class(std::string name) : name_(std::move(name)), live_(true) {}
  std::string name_;
  bool live_ = false;
};

}  // namespace host::java
