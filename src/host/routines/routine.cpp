#include "host/routines/routine.h"

#include <atomic>

#include "host/core/log.h"

namespace host {

namespace {
std::atomic<uint64_t> nextRoutineId{1};
const Yield kNothing = NextFrame{};
}  // namespace

Routine Routine::promise_type::get_return_object() {
  auto state = std::make_shared<State>();
  state->handle = Handle::from_promise(*this);
  state->id = nextRoutineId.fetch_add(1, std::memory_order_relaxed);
  this->state = state.get();
  return Routine(std::move(state));
}

bool Routine::MoveNext() {
  // Hold the state: the step may drop the last other handle to this routine.
  std::shared_ptr<State> keep = state_;
  if (!keep || keep->finished || !keep->handle) return false;
  if (keep->running) {
    // Resuming a coroutine from inside itself is undefined; refuse it.
    EngineLog::Error(Text() + " cannot advance while it is already running its step.");
    return false;
  }
  keep->running = true;
  keep->handle.resume();
  keep->running = false;
  if (!keep->handle.done()) return true;
  keep->finished = true;
  keep->current = NextFrame{};
  // Free the frame (and what it holds) now that the routine has ended.
  keep->handle.destroy();
  keep->handle = nullptr;
  if (keep->error) {
    std::exception_ptr error = keep->error;
    keep->error = nullptr;
    std::rethrow_exception(error);
  }
  return false;
}

const Yield& Routine::Current() const { return state_ ? state_->current : kNothing; }

bool Routine::Finished() const { return !state_ || state_->finished; }

bool Routine::Running() const { return state_ && state_->running; }

std::string Routine::Text() const {
  if (!state_) return "Routine#0";
  std::string text = "Routine#" + std::to_string(state_->id);
  if (!state_->name.empty()) text += "(" + state_->name + ")";
  return text;
}

Routine& Routine::Named(std::string name) {
  if (state_) state_->name = std::move(name);
  return *this;
}

Routine& Routine::OnStopped(std::function<void()> handler) {
  if (state_) state_->onStopped = std::move(handler);
  return *this;
}

void Routine::NotifyStopped() const {
  if (!state_ || state_->finished || !state_->onStopped) return;
  // A copy: the handler may replace itself or drop the last handle.
  const std::function<void()> handler = state_->onStopped;
  handler();
}

uint64_t Routine::Id() const { return state_ ? state_->id : 0; }

}  // namespace host
