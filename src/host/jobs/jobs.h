#pragma once
// The job system: work handed off the main thread between two points of a frame (the road distance
// fields are scheduled when a frame's rendering begins and completed when it ends).
//
//   host::JobHandle a = host::Jobs::Schedule([&] { ... }, {&set.Guard(), &map.Guard()});
//   host::JobHandle all = host::Jobs::Combine(handles);
//   host::Jobs::Complete(all);   // back on the main thread: every job of `all` has run
//
// Two modes. ThreadPool runs jobs on worker threads as soon as they are scheduled; Complete waits
// for them, running on the main thread any that no worker has started yet. InlineOnComplete runs
// nothing until Complete, which runs the handle's jobs on the main thread in schedule order: tests
// and fixed-time runs use it, so that a run repeats exactly. The mode is process-wide; inline is the
// default.
//
// A job names the containers it uses. From Schedule until Complete returns, main-thread code that
// touches one of them (outside the job itself) aborts, naming the container, when the guard is on:
// by default in debug and sanitizer builds, and wherever a test switches it on.

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace host {

enum class JobMode { InlineOnComplete, ThreadPool };

class JobGuard;

namespace detail {
struct JobNode;
}  // namespace detail

// A scheduled job or a combination of jobs; an empty handle is complete. Copies share the job.
class JobHandle {
 public:
  JobHandle() = default;
  // Every job of the handle has run (an inline job runs only at Complete).
  bool IsCompleted() const;
  bool Empty() const { return node_ == nullptr; }

 private:
  friend struct JobsAccess;
  explicit JobHandle(std::shared_ptr<detail::JobNode> node) : node_(std::move(node)) {}
  std::shared_ptr<detail::JobNode> node_;
};

// What main-thread code checks before it touches a container that jobs may use.
class JobGuard {
 public:
  explicit JobGuard(std::string name) : name_(std::move(name)) {}
  JobGuard(const JobGuard&) = delete;
  JobGuard& operator=(const JobGuard&) = delete;

  const std::string& Name() const { return name_; }
  // Scheduled jobs that use the container and are not completed yet.
  int Scheduled() const { return scheduled_.load(std::memory_order_relaxed); }
  // Aborts, naming the container, when the guard is on, a job that uses the container is scheduled
  // and the caller is not inside a job.
  void Check() const {
    if (scheduled_.load(std::memory_order_relaxed) > 0) Trip();
  }

 private:
  friend struct JobsAccess;
  void Trip() const;
  std::string name_;
  // Changed on the main thread only (by Schedule and Complete).
  std::atomic<int> scheduled_{0};
};

class Jobs {
 public:
  // Threads of the pool: 0 picks one less than the machine's hardware threads, at least 1. Switching
  // the mode first completes nothing: jobs scheduled before still run at their Complete.
  static void SetMode(JobMode mode, int threads = 0);
  static JobMode Mode();
  // Worker threads running (0 inline).
  static int WorkerCount();

  // Main thread only. The guards must outlive the job's Complete.
  static JobHandle Schedule(std::function<void()> job, std::initializer_list<JobGuard*> uses = {});
  static JobHandle Schedule(std::function<void()> job, std::span<JobGuard* const> uses);
  // One handle for all of them; empty handles are left out.
  static JobHandle Combine(std::span<const JobHandle> handles);
  // Main thread only: returns once every job of the handle has run; their guards are released. An
  // exception thrown by a job is logged here. Completing a complete handle does nothing.
  static void Complete(const JobHandle& handle);

  // True on a thread while it runs a job (also on the main thread inside an inline job).
  static bool InsideJob();

  // The containers' guard; on by default only in debug and sanitizer builds.
  static void SetGuardEnabled(bool enabled);
  static bool GuardEnabled();
};

}  // namespace host
