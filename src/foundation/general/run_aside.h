#pragma once
// Work handed to a thread of its own for the caller to take later, for the few pure jobs worth
// overlapping with the main thread's (a save's hash, the start's text parsing).

#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace fernwake::foundation {

// Runs `work` on a thread of its own when one can be had, else at once on the calling thread (an
// exception it throws then leaves this call). Whatever `work` reads must stay as it is until the
// future is read or destroyed, which waits for it.
template <class Work>
std::future<std::invoke_result_t<Work&>> RunAside(Work work) {
  using Result = std::invoke_result_t<Work&>;
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    std::promise<Result> done;
    if constexpr (std::is_void_v<Result>) {
      work();
      done.set_value();
    } else {
      done.set_value(work());
    }
    return done.get_future();
  }
}

}  // namespace fernwake::foundation
