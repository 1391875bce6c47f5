/*
 * Schedules small jobs that run either on a pool of worker threads or inline when the main thread
 * completes them. Schedule builds a shared node, raises the count of each guard it uses and, in
 * thread pool mode, queues the node. Whoever moves the node from Pending to Running runs it, so a
 * worker and Complete can compete for the same job without running it twice. Complete runs or
 * waits for every leaf, then gives the guards back and logs failures. Schedule, Complete and
 * SetMode abort off the main thread.
 */
#include "host/jobs/jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "host/core/log.h"
#include "host/core/main_thread.h"

namespace host {

namespace detail {

// A job only moves forward through these; the step from Pending to Running is taken by one thread
// alone.
enum JobState : int { Pending = 0, Running = 1, Done = 2 };

struct JobNode {
  // A leaf runs `work`; a combination only groups its leaves.
  std::function<void()> work;
  // Always flat: combining combinations copies their leaves, so no leaf has leaves of its own.
  std::vector<std::shared_ptr<JobNode>> leaves;
  std::vector<JobGuard*> guards;
  // Schedule order, starting at 1; Complete sorts by it.
  uint64_t sequence = 0;
  std::atomic<int> state{Pending};
  // Set by the thread that ran the job, read after it is done.
  std::string failure;
  // Main thread: the guards were given back.
  bool released = false;
  // Holds for every combination because Combine never makes a node with fewer than two leaves.
  bool IsLeaf() const { return leaves.empty(); }
};

}  // namespace detail

struct JobsAccess {
  static const std::shared_ptr<detail::JobNode>& Node(const JobHandle& handle) { return handle.node_; }
  static JobHandle Make(std::shared_ptr<detail::JobNode> node) { return JobHandle(std::move(node)); }
  // Relaxed is enough for a bare count; the job's data is ordered by the node's state instead.
  static void Hold(JobGuard& guard, int delta) { guard.scheduled_.fetch_add(delta, std::memory_order_relaxed); }
};

namespace {

using detail::JobNode;

thread_local bool t_insideJob = false;

#if !defined(NDEBUG) || defined(FERNWAKE_SANITIZE_BUILD) || defined(__SANITIZE_ADDRESS__)
std::atomic<bool> g_guardEnabled{true};
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
std::atomic<bool> g_guardEnabled{true};
#else
std::atomic<bool> g_guardEnabled{false};
#endif
#else
std::atomic<bool> g_guardEnabled{false};
#endif

// Runs a leaf that the caller has claimed (Pending to Running).
void Run(JobNode& node) {
  // Restored afterwards rather than cleared, so a job run from within another job leaves the outer
  // one still marked as inside.
  const bool outer = t_insideJob;
  t_insideJob = true;
  // An exception leaving a worker's thread function would terminate the program, so it is kept as
  // text for Complete to log.
  try {
    node.work();
  } catch (const std::exception& e) {
    node.failure = e.what();
    // An empty failure means success, so an exception without a message needs some text.
    if (node.failure.empty()) node.failure = "exception";
  } catch (...) {
    node.failure = "unknown exception";
  }
  t_insideJob = outer;
}

bool Claim(JobNode& node) {
  int expected = detail::Pending;
  // Fails when the job is already Running or Done, which tells the caller to leave it alone.
  return node.state.compare_exchange_strong(expected, detail::Running, std::memory_order_acq_rel);
}

class Pool {
 public:
  // Destroying a std::thread that is still joinable terminates the program, so the workers are
  // joined first.
  ~Pool() { Stop(); }

  void Start(int threads) {
    // Joins the old workers, so no other thread reads the stop flag when it is reset.
    Stop();
    stopping_ = false;
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      // Dropped nodes stay Pending and their handles still own them, so Complete can claim and run
      // them itself.
      queue_.clear();
    }
    work_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }
  int Count() const { return static_cast<int>(workers_.size()); }

  void Push(std::shared_ptr<JobNode> node) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(node));
    }
    work_.notify_one();
  }
  void Finished(JobNode& node) {
    {
      // Storing under the lock keeps Wait from testing the state, missing this change and then
      // sleeping through the notification.
      std::lock_guard lock(mutex_);
      node.state.store(detail::Done, std::memory_order_release);
    }
    // All waiters share one condition variable for different jobs, so each has to wake and test
    // its own node.
    done_.notify_all();
  }
  void Wait(JobNode& node) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return node.state.load(std::memory_order_acquire) == detail::Done; });
  }

 private:
  void Work() {
    for (;;) {
      std::shared_ptr<JobNode> node;
      {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Tested before the queue, so a stopping worker leaves without taking another job.
        if (stopping_) return;
        node = std::move(queue_.front());
        queue_.pop_front();
      }
      // The main thread may have taken it over in Complete.
      if (!Claim(*node)) continue;
      Run(*node);
      Finished(*node);
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<std::shared_ptr<JobNode>> queue_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

struct State {
  JobMode mode = JobMode::InlineOnComplete;
  uint64_t nextSequence = 1;
  Pool pool;
};

State& Get() {
  static State state;
  return state;
}

void CheckMainThread(const char* what) {
  if (!IsMainThread()) {
    std::fprintf(stderr, "[Jobs] %s called off the main thread\n", what);
    std::abort();
  }
}

void CollectLeaves(const std::shared_ptr<JobNode>& node, std::vector<std::shared_ptr<JobNode>>& out) {
  if (node->IsLeaf()) out.push_back(node);
  else
    for (const auto& leaf : node->leaves) out.push_back(leaf);
}

}  // namespace

bool JobHandle::IsCompleted() const {
  if (!node_) return true;
  // Only looks and never runs anything: a job scheduled inline stays incomplete until Complete is
  // called.
  if (node_->IsLeaf()) return node_->state.load(std::memory_order_acquire) == detail::Done;
  return std::all_of(node_->leaves.begin(), node_->leaves.end(),
                     [](const auto& leaf) { return leaf->state.load(std::memory_order_acquire) == detail::Done; });
}

void JobGuard::Trip() const {
  // The job itself may touch the data it declared; only code outside a job is stopped.
  if (!Jobs::GuardEnabled() || Jobs::InsideJob()) return;
  std::fprintf(stderr, "[Jobs] %s was touched by main-thread code while a job that uses it is scheduled\n",
               name_.c_str());
  std::fflush(stderr);
  std::abort();
}

void Jobs::SetMode(JobMode mode, int threads) {
  CheckMainThread("Jobs::SetMode");
  State& s = Get();
  s.mode = mode;
  if (mode == JobMode::InlineOnComplete) {
    s.pool.Stop();
    return;
  }
  // One hardware thread is left for the main thread: 8 gives 7 workers. An unknown count is
  // reported as 0 and gives 1.
  if (threads <= 0) threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
  // Jobs already queued stay pending and run at their Complete.
  s.pool.Start(threads);
}

JobMode Jobs::Mode() { return Get().mode; }

int Jobs::WorkerCount() { return Get().pool.Count(); }

JobHandle Jobs::Schedule(std::function<void()> job, std::initializer_list<JobGuard*> uses) {
  return Schedule(std::move(job), std::span<JobGuard* const>(uses.begin(), uses.size()));
}

JobHandle Jobs::Schedule(std::function<void()> job, std::span<JobGuard* const> uses) {
  CheckMainThread("Jobs::Schedule");
  State& s = Get();
  auto node = std::make_shared<JobNode>();
  node->work = std::move(job);
  // Calling an empty std::function throws, which would be logged as a failed job; a null job
  // simply does nothing.
  if (!node->work) node->work = [] {};
  node->sequence = s.nextSequence++;
  for (JobGuard* guard : uses) {
    if (!guard) continue;
    node->guards.push_back(guard);
    // A guard listed twice is counted twice here and given back twice in Complete, so the count
    // balances.
    JobsAccess::Hold(*guard, 1);
  }
  // The queue and the returned handle share the node. Without workers it stays Pending until
  // Complete runs it.
  if (s.mode == JobMode::ThreadPool && s.pool.Count() > 0) s.pool.Push(node);
  return JobsAccess::Make(std::move(node));
}

JobHandle Jobs::Combine(std::span<const JobHandle> handles) {
  auto node = std::make_shared<JobNode>();
  for (const JobHandle& h : handles)
    if (const auto& n = JobsAccess::Node(h)) CollectLeaves(n, node->leaves);
  // Null handles add no leaves, so combining only those gives a null handle, which counts as
  // completed.
  if (node->leaves.empty()) return {};
  if (node->leaves.size() == 1) return JobsAccess::Make(node->leaves.front());
  return JobsAccess::Make(std::move(node));
}

void Jobs::Complete(const JobHandle& handle) {
  CheckMainThread("Jobs::Complete");
  const auto& root = JobsAccess::Node(handle);
  if (!root) return;
  std::vector<std::shared_ptr<JobNode>> leaves;
  CollectLeaves(root, leaves);
  // Jobs claimed here run in the order they were scheduled, whatever order they were combined in:
  // sequences 5, 3 run as 3, 5.
  std::sort(leaves.begin(), leaves.end(), [](const auto& a, const auto& b) { return a->sequence < b->sequence; });
  State& s = Get();
  for (const auto& leaf : leaves) {
    // A leaf that appears twice is claimed once; the second time the claim fails and Wait returns
    // at once because it is Done.
    if (Claim(*leaf)) {
      Run(*leaf);
      // Through the pool's lock, so that a waiter elsewhere sees it.
      s.pool.Finished(*leaf);
    } else {
      s.pool.Wait(*leaf);
    }
  }
  // Guards are given back only after every leaf is done, so they stay held while any job of this
  // handle may still run.
  for (const auto& leaf : leaves) {
    // Completing a handle again, or two combinations sharing a leaf, must not lower the guards or
    // log the failure twice.
    if (leaf->released) continue;
    leaf->released = true;
    for (JobGuard* guard : leaf->guards) JobsAccess::Hold(*guard, -1);
    if (!leaf->failure.empty()) EngineLog::Error("[Jobs] A job failed: " + leaf->failure);
  }
}

bool Jobs::InsideJob() { return t_insideJob; }

void Jobs::SetGuardEnabled(bool enabled) { g_guardEnabled.store(enabled, std::memory_order_relaxed); }

bool Jobs::GuardEnabled() { return g_guardEnabled.load(std::memory_order_relaxed); }

}  // namespace host
