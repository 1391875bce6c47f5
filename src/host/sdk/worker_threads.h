#pragma once
// The SDK stand-ins answer some calls on worker threads of their own, as the SDKs do; tests join
// them before they reset the stand-in.

#include <mutex>
#include <thread>
#include <vector>

namespace host::sdk {

// Joins every thread in `workers` (taken under `mutex`), again until no new one was started by a
// joined one.
inline void JoinWorkerThreads(std::mutex& mutex, std::vector<std::thread>& workers) {
  for (;;) {
    std::vector<std::thread> joining;
    {
      std::lock_guard lock(mutex);
      joining.swap(workers);
    }
    if (joining.empty()) return;
    for (std::thread& worker : joining) worker.join();
  }
}

}  // namespace host::sdk
