#pragma once
// A callable with an identity that can be compared: two delegates are equal when they call the same
// member function on the same target, the same free function, or carry the same explicit key.
// Invokes and event handlers are keyed by this identity, so an owner can cancel or unsubscribe with
// a fresh delegate made the same way as the one it registered.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace host {

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  // An empty delegate: false, equal only to other empty delegates; calling it throws.
  Delegate() = default;

  // A free (or static) function; identity is the function pointer.
  Delegate(R (*fn)(Args...)) {  // NOLINT: implicit on purpose, like a method group
    if (fn == nullptr) return;
    fn_ = fn;
    kind_ = Kind::Free;
    target_ = reinterpret_cast<const void*>(fn);
    type_ = std::type_index(typeid(fn));
  }

  // A member function on a target; identity is (target, member function).
  template <class T>
  Delegate(T* target, R (T::*method)(Args...)) {
    BindMember(target, method);
  }
  template <class T>
  Delegate(const T* target, R (T::*method)(Args...) const) {
    BindMember(target, method);
  }

  // Any other callable (a lambda, a bound function): it gets an identity of its own, shared by its
  // copies only.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_convertible_v<F, R (*)(Args...)> && std::is_invocable_r_v<R, F&, Args...>)
  Delegate(F&& callable) : fn_(std::forward<F>(callable)) {  // NOLINT: implicit like a lambda
    kind_ = Kind::Unique;
    target_ = NextUniqueIdentity();
  }
  // A captureless lambda converts to a function pointer; it still gets its own identity.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
             std::is_convertible_v<F, R (*)(Args...)>)
  Delegate(F&& callable) : fn_(std::forward<F>(callable)) {  // NOLINT
    kind_ = Kind::Unique;
    target_ = NextUniqueIdentity();
  }

  // An explicit identity: equal to every delegate made with the same target and key.
  static Delegate Keyed(const void* target, std::string key, std::function<R(Args...)> fn) {
    Delegate d;
    d.fn_ = std::move(fn);
    d.kind_ = Kind::Keyed;
    d.target_ = target;
    d.MutableExtras().key = std::move(key);
    return d;
  }

  R operator()(Args... args) const {
    if (callMember_ != nullptr) return callMember_(target_, method_, std::forward<Args>(args)...);
    if (!fn_) throw std::bad_function_call();
    return fn_(std::forward<Args>(args)...);
  }
  explicit operator bool() const { return callMember_ != nullptr || static_cast<bool>(fn_); }

  // The object the delegate calls into (nullptr for free functions and plain callables).
  const void* Target() const { return kind_ == Kind::Member || kind_ == Kind::Keyed ? target_ : nullptr; }

  // A readable name for log texts; "Delegate" unless one was given.
  const std::string& Name() const { return extras_ ? extras_->name : DefaultName(); }
  Delegate& Named(std::string name) {
    MutableExtras().name = std::move(name);
    return *this;
  }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    if (a.kind_ != b.kind_ || a.target_ != b.target_) return false;
    switch (a.kind_) {
      case Kind::Empty:
      case Kind::Free:
      case Kind::Unique:
        return a.kind_ != Kind::Free || a.type_ == b.type_;
      case Kind::Member:
        return a.type_ == b.type_ && a.method_size_ == b.method_size_ &&
               std::memcmp(a.method_, b.method_, a.method_size_) == 0;
      case Kind::Keyed:
        return a.Key() == b.Key();
    }
    return false;
  }

  size_t Hash() const {
    size_t h = std::hash<const void*>()(target_) ^ (static_cast<size_t>(kind_) << 1);
    if (kind_ == Kind::Keyed) h ^= std::hash<std::string>()(Key()) * 31;
    if (kind_ == Kind::Member) {
      for (size_t i = 0; i < method_size_; ++i) h = h * 131 + static_cast<unsigned char>(method_[i]);
    }
    return h;
  }

 private:
  enum class Kind : unsigned char { Empty, Free, Member, Unique, Keyed };
  // Room for a member function pointer: two words wherever the code is built.
  static constexpr size_t kMethodBytes = 2 * sizeof(void*);

  // The key and the name, which few delegates have: kept out of line and shared by the copies (a
  // delegate is given them as it is made), so that the delegates that events and invokes hold by
  // the ten thousand stay small, and copying one allocates nothing for them.
  static const std::string& DefaultName() {
    static const std::string name = "Delegate";
    return name;
  }
  struct Extras {
    std::string key;
    std::string name = DefaultName();
  };
  Extras& MutableExtras() {
    auto own = extras_ ? std::make_shared<Extras>(*extras_) : std::make_shared<Extras>();
    Extras& ref = *own;
    extras_ = std::move(own);
    return ref;
  }

  const std::string& Key() const {
    static const std::string kNone;
    return extras_ ? extras_->key : kNone;
  }

  // The identity of a plain callable and its copies: a number no other such delegate gets, where
  // an allocation of its own per delegate cost more than the rest of making one.
  static const void* NextUniqueIdentity() {
    static std::atomic<uintptr_t> next{0};
    return reinterpret_cast<const void*>(next.fetch_add(1, std::memory_order_relaxed) + 1);
  }

  // A member delegate calls through the target and method it keeps for its identity anyway: a
  // std::function of both would not fit its inline room and cost an allocation per delegate and
  // per copy, and views make tens of thousands of them as a park is shown.
  template <class T, class M>
  static R CallMember(const void* target, const unsigned char* bytes, Args... args) {
    M method;
    std::memcpy(&method, bytes, sizeof(M));
    return (const_cast<T*>(static_cast<const T*>(target))->*method)(std::forward<Args>(args)...);
  }

  template <class T, class M>
  void BindMember(T* target, M method) {
    static_assert(sizeof(M) <= kMethodBytes, "member function pointer too large");
    if (target == nullptr || method == nullptr) return;
    callMember_ = &CallMember<T, M>;
    kind_ = Kind::Member;
    target_ = static_cast<const void*>(target);
    type_ = std::type_index(typeid(M));
    method_size_ = static_cast<unsigned char>(sizeof(M));
    std::memcpy(method_, &method, sizeof(M));
  }

  std::function<R(Args...)> fn_;
  R (*callMember_)(const void*, const unsigned char*, Args...) = nullptr;
  const void* target_ = nullptr;
  std::type_index type_ = std::type_index(typeid(void));
  unsigned char method_[kMethodBytes] = {};
  std::shared_ptr<const Extras> extras_;
  Kind kind_ = Kind::Empty;
  unsigned char method_size_ = 0;
};

// Shorthand for the parameterless action most invokes take.
using Action = Delegate<void()>;

}  // namespace host

template <class Sig>
struct std::hash<host::Delegate<Sig>> {
  size_t operator()(const host::Delegate<Sig>& d) const { return d.Hash(); }
};
