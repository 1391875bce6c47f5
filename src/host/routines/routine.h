#pragma once
// Routines: C++20 coroutines that resume across frames. A routine yields what it waits for:
//
//   host::Routine Fade(float d) {
//     for (float t = 0; t < d; t += host::Host::Get().clocks().deltaTime) co_yield host::NextFrame{};
//     co_yield host::Seconds{0.25f};
//   }
//
// A Routine is a cheap shared handle; copies are the same routine (equality and hashing follow the
// routine, not the handle). The body does not run until the first MoveNext, which the host calls
// inside its start call. A routine stopped by its host keeps its frame, so starting the same Routine
// again continues from where it stopped.
//
// Write routines as member or free functions taking their parameters by value: a coroutine lambda
// does not keep its captures alive.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "host/routines/async_op.h"

namespace host {

class Routine;

// Resume in the next frame's routine phase.
struct NextFrame {};
// Resume once this many seconds of scaled (game) time have passed.
struct Seconds {
  constexpr Seconds() = default;
  constexpr Seconds(double s) : seconds(ToWaitSeconds(s)) {}  // NOLINT: Seconds{0.5}
  float seconds = 0.0f;

  // A double beyond the float range would be an undefined conversion: it waits "forever" instead.
  static constexpr float ToWaitSeconds(double s) {
    if (s > static_cast<double>(std::numeric_limits<float>::max())) return std::numeric_limits<float>::infinity();
    if (s < -static_cast<double>(std::numeric_limits<float>::max())) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(s);
  }
};
// Resume once this many seconds of real, unscaled time have passed.
struct RealSeconds {
  constexpr RealSeconds() = default;
  constexpr RealSeconds(double s) : seconds(Seconds::ToWaitSeconds(s)) {}  // NOLINT
  float seconds = 0.0f;
};
// Resume at the end of the frame, after the late callbacks.
struct EndOfFrame {};

// A custom wait, asked once per frame (from the next frame on) whether to keep waiting.
struct WaitObject {
  virtual ~WaitObject() = default;
  virtual bool KeepWaiting() = 0;
};

// What a routine waits for. A nested Routine runs to its end, then its parent resumes in the same
// phase. An empty wait object or operation pointer waits one frame.
using Yield = std::variant<NextFrame, Seconds, RealSeconds, EndOfFrame, std::shared_ptr<WaitObject>,
                           std::shared_ptr<AsyncOp>, Routine>;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // An empty routine: already finished.
  Routine() = default;

  // Runs the routine to its next yield. False when it has ended (now or before); the routine's
  // exception, if it threw, is passed on to the caller once, and the routine counts as ended.
  bool MoveNext();
  // What the routine last yielded (NextFrame before the first step and after the end).
  const Yield& Current() const;
  bool Finished() const;
  // Whether a MoveNext of this routine is on the stack right now.
  bool Running() const;

  // Runs each time a runner stops this routine before its end (not when it ends or is dropped): a
  // routine that holds a resource while it waits lets it go there, even while its caller still
  // holds the handle. Replaces an earlier handler.
  Routine& OnStopped(std::function<void()> handler);
  // Called by whatever stops the routine (the host's scheduler, a routine runner).
  void NotifyStopped() const;

  // "Routine#17", or "Routine#17(name)" once named; used in log texts.
  std::string Text() const;
  Routine& Named(std::string name);
  uint64_t Id() const;

  friend bool operator==(const Routine& a, const Routine& b) { return a.state_ == b.state_; }
  size_t Hash() const { return std::hash<const void*>()(state_.get()); }

 private:
  struct State;
  explicit Routine(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

struct Routine::State {
  Handle handle;
  Yield current = NextFrame{};
  std::exception_ptr error;
  uint64_t id = 0;
  std::string name;
  std::function<void()> onStopped;
  bool finished = false;
  bool running = false;
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    if (handle) handle.destroy();
  }
};

struct Routine::promise_type {
  State* state = nullptr;

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { state->error = std::current_exception(); }

  std::suspend_always yield_value(NextFrame v) { return Set(v); }
  std::suspend_always yield_value(Seconds v) { return Set(v); }
  std::suspend_always yield_value(RealSeconds v) { return Set(v); }
  std::suspend_always yield_value(EndOfFrame v) { return Set(v); }
  template <class T>
    requires std::is_base_of_v<WaitObject, T>
  std::suspend_always yield_value(std::shared_ptr<T> v) {
    return Set(std::shared_ptr<WaitObject>(std::move(v)));
  }
  template <class T>
    requires std::is_base_of_v<AsyncOp, T>
  std::suspend_always yield_value(std::shared_ptr<T> v) {
    return Set(std::shared_ptr<AsyncOp>(std::move(v)));
  }
  std::suspend_always yield_value(Routine v) { return Set(std::move(v)); }
  // Passing on what another routine yielded: `co_yield inner.Current();`.
  std::suspend_always yield_value(const Yield& v) { return Set(v); }

 private:
  std::suspend_always Set(Yield v) {
    state->current = std::move(v);
    return {};
  }
};

}  // namespace host

template <>
struct std::hash<host::Routine> {
  size_t operator()(const host::Routine& r) const { return r.Hash(); }
};
