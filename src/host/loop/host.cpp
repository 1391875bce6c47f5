#include "host/loop/host.h"

#include <algorithm>
#include <deque>
#include <cmath>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "host/core/component_kind.h"
#include "host/core/fast_cast.h"
#include "host/core/log.h"
#include "host/render/render_events.h"
#include "host/scenes/scene_state.h"
#include "host/sdk/ads_sdk.h"
#include "host/sdk/notifications.h"
#include "host/ui/canvas_cycle.h"
#include "host/ui/canvas_update.h"

namespace host {

namespace {

void LogCaught() { EngineLog::CaughtException(); }

// Pre-order: the object, then its children in order.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (GameObject* child : root.Children()) CollectSubtree(*child, out);
}

}  // namespace

const char* ToString(FramePhase phase) {
  switch (phase) {
    case FramePhase::Idle: return "Idle";
    case FramePhase::Clocks: return "Clocks";
    case FramePhase::AsyncOps: return "AsyncOps";
    case FramePhase::FirstFrame: return "FirstFrame";
    case FramePhase::Frame: return "Frame";
    case FramePhase::Routines: return "Routines";
    case FramePhase::LateFrame: return "LateFrame";
    case FramePhase::CanvasUpdate: return "CanvasUpdate";
    case FramePhase::Render: return "Render";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    case FramePhase::DeferredDestroys: return "DeferredDestroys";
  }
  return "Unknown";
}

Host& Host::Get() {
  // Never freed: objects with routines may outlive static destruction order.
  static Host* instance = new Host();
  return *instance;
}

Host::Host()
    : scheduler_(std::make_unique<RoutineScheduler>()), scenes_(std::make_unique<detail::SceneState>()) {}

Host::~Host() { ResetForTesting(); }

void Host::ResetForTesting() {
  ShapeChanged();
  // Routines first: their frames may hold handles to objects; then the services, which may too.
  // The services go before the objects: the canvas cycle names graphics and canvases about to go
  // without their callbacks, and those find no cycle to leave as they are freed.
  scheduler_->Clear();
  frameRequests_.clear();
  services_.Clear();
  for (auto& object : objects_) {
    if (!object) continue;
    object->destroyed_ = true;
    object->ClearAnchor();
    for (auto& c : object->components_) {
      c->destroyed_ = true;
      c->ClearAnchor();
    }
  }
  std::vector<std::unique_ptr<GameObject>> objects = std::move(objects_);
  objects_.clear();
  behaviours_.clear();
  IndexBehaviourPhases();
  destroyQueue_.clear();
  delayedDestroys_.clear();
  building_.clear();
  buildDepth_ = 0;
  objects.clear();
  FreeRetired();
  scenes_ = std::make_unique<detail::SceneState>();
  pollers_.clear();
  clocks_ = Clocks{};
  targetFrameRate_ = 60;
  phase_ = FramePhase::Idle;
  background_ = false;
  quit_ = false;
  quitRequested_ = false;
  quitting_ = false;
  deadObjects_ = 0;
  deadBehaviours_ = 0;
  nextRootOrder_ = 0;
}

RoutineClock Host::Now() const {
  RoutineClock now;
  now.frame = clocks_.frameCount;
  now.time = clocks_.time;
  now.realtime = clocks_.realtimeSinceStartup;
  now.beforeEndOfFrame = phase_ != FramePhase::Idle && phase_ < FramePhase::EndOfFrame;
  return now;
}

// ---- frames ----------------------------------------------------------------------------------

bool Host::Tick(std::optional<float> dt) {
  if (quit_ || background_) return false;
  if (phase_ != FramePhase::Idle || callDepth_ > 0) {
    EngineLog::Error("[Host] Tick called from inside a frame or a callback; ignored.");
    return false;
  }
  float delta = dt ? *dt : 1.0f / static_cast<float>(targetFrameRate_);
  if (!std::isfinite(delta) || delta < 0.0f) {
    EngineLog::Error("[Host] Invalid frame delta " + std::to_string(delta) + "; using 0.");
    delta = 0.0f;
  }

  phase_ = FramePhase::Clocks;
  clocks_.frameCount += 1;
  clocks_.unscaledDeltaTime = delta;
  clocks_.deltaTime = delta * clocks_.timeScale;
  clocks_.unscaledTime += delta;
  clocks_.time += clocks_.deltaTime;
  clocks_.realtimeSinceStartup += delta;

  phase_ = FramePhase::AsyncOps;
  SceneManager::Poll();
  {
    // The snapshot keeps its storage from frame to frame, so a steady frame allocates nothing
    // here (Tick never runs inside itself, and there is one host).
    static std::vector<Poller> snapshot;
    snapshot.assign(pollers_.begin(), pollers_.end());
    for (const Poller& p : snapshot) {
      // A poller removed by an earlier one this frame does not run.
      bool present = std::any_of(pollers_.begin(), pollers_.end(), [&](const Poller& q) { return q.id == p.id; });
      if (!present) continue;
      try {
        (*p.fn)();
      } catch (...) {
        LogCaught();
      }
    }
    snapshot.clear();
  }

  phase_ = FramePhase::FirstFrame;
  RunBehaviours(FramePhase::FirstFrame);
  phase_ = FramePhase::Frame;
  RunBehaviours(FramePhase::Frame);
  phase_ = FramePhase::Routines;
  scheduler_->RunPhase(RoutineScheduler::Phase::Routines, Now());
  phase_ = FramePhase::LateFrame;
  RunBehaviours(FramePhase::LateFrame);
  phase_ = FramePhase::CanvasUpdate;
  CanvasUpdateRegistry::PerformUpdate();
  // Every frame has a render phase, drawn or not: the pipeline's begin and end notifications
  // bracket it (jobs scheduled at the begin are completed at the end).
  phase_ = FramePhase::Render;
  try {
    RenderEvents::FrameBegins().Raise();
  } catch (...) {
    LogCaught();
  }
  if (!frameRequests_.empty()) {
    std::vector<std::function<void()>> requests;
    requests.swap(frameRequests_);
    for (auto& draw : requests) {
      try {
        draw();
      } catch (...) {
        LogCaught();
      }
    }
  }
  try {
    RenderEvents::FrameEnds().Raise();
  } catch (...) {
    LogCaught();
  }
  phase_ = FramePhase::EndOfFrame;
  scheduler_->RunPhase(RoutineScheduler::Phase::EndOfFrame, Now());

  phase_ = FramePhase::DeferredDestroys;
  if (!delayedDestroys_.empty()) {
    std::vector<DelayedDestroy> waiting;
    for (DelayedDestroy& d : delayedDestroys_) {
      if (Object* object = d.object.get()) {
        if (clocks_.time >= d.due) {
          Destroy(*object);
        } else {
          waiting.push_back(std::move(d));
        }
      }
    }
    delayedDestroys_ = std::move(waiting);
  }
  while (!destroyQueue_.empty()) {
    Ref<Object> next = destroyQueue_.front();
    destroyQueue_.pop_front();
    if (Object* object = next.get()) DestroyNow(*object);
  }

  phase_ = FramePhase::Idle;
  if (quitRequested_) DoQuit();
  CompactLists();
  FreeRetired();
  return true;
}

void Host::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) {
    EngineLog::Error("[Host] Time scale must be a finite value of 0 or more; got " + std::to_string(scale) + ".");
    return;
  }
  clocks_.timeScale = scale;
}

void Host::SetTargetFrameRate(int fps) {
  if (fps < 1) {
    EngineLog::Error("[Host] Target frame rate must be at least 1; got " + std::to_string(fps) + ".");
    return;
  }
  targetFrameRate_ = fps;
}

void Host::RunBehaviours(FramePhase phase) {
  if (phase == FramePhase::FirstFrame) {
    RunFirstFrames();
    return;
  }
  if (phase != FramePhase::Frame && phase != FramePhase::LateFrame) return;
  const bool late = phase == FramePhase::LateFrame;
  std::vector<size_t>& slots = late ? lateFrameSlots_ : frameSlots_;
  // The walk covers the list as it is now; a behaviour that rejoins it during the walk comes in at
  // its place (Rejoin moves the walk's place and end with it).
  walk_ = PhaseWalk{&slots, 0, slots.size()};
  struct Leave {
    PhaseWalk& walk;
    ~Leave() { walk = PhaseWalk{}; }
  } leave{walk_};
  bool leaving = false;
  for (; walk_.at < walk_.end && walk_.at < slots.size(); ++walk_.at) {
    const size_t slot = slots[walk_.at];
    Behaviour* b = slot < behaviours_.size() ? behaviours_[slot] : nullptr;
    if (b == nullptr || !b->started_) continue;
    if (!b->live_) {
      leaving = true;
      continue;
    }
    if (late) {
      Call(*b, [b] { b->OnLateFrame(); });
    } else {
      Call(*b, [b] { b->OnFrame(); });
    }
    // A behaviour destroyed by its own call has left its slot; its flags are not read then.
    if (slot < behaviours_.size() && behaviours_[slot] == b) leaving = leaving || (late ? b->noLateFrame_ : b->noFrame_);
  }
  // Idle ones leave for good; disabled ones until they are enabled again (see Rejoin).
  if (leaving) {
    std::erase_if(slots, [this, late](size_t slot) {
      const Behaviour* b = slot < behaviours_.size() ? behaviours_[slot] : nullptr;
      return b != nullptr && (!b->live_ || (late ? b->noLateFrame_ : b->noFrame_));
    });
  }
}

void Host::Rejoin(const Behaviour& b) {
  const size_t slot = b.order_;
  for (std::vector<size_t>* slots : {&frameSlots_, &lateFrameSlots_}) {
    if (slots == &frameSlots_ ? b.noFrame_ : b.noLateFrame_) continue;
    // Still there when no phase has found it disabled since it left off.
    auto it = std::lower_bound(slots->begin(), slots->end(), slot);
    if (it != slots->end() && *it == slot) continue;
    const size_t at = static_cast<size_t>(it - slots->begin());
    slots->insert(it, slot);
    if (walk_.slots == slots) {
      // Before the walk's place (its creation comes before the running one's): it runs from the
      // next frame, and the entry being run moved up by one. After it: it runs in this walk.
      if (at <= walk_.at) ++walk_.at;
      ++walk_.end;
    }
  }
}

// In creation order; a behaviour enabled during the pass starts in it when it comes after the one
// that enabled it, else in the next frame.
void Host::RunFirstFrames() {
  // Each step starts the lowest slot of those waiting and of the heap together, as popping one heap
  // of them all would.
  FirstFramePass& pass = firstFramePass_;
  pass.Forget();
  pass.running = true;
  struct Leave {
    FirstFramePass& pass;
    ~Leave() {
      pass.running = false;
      pass.Forget();
    }
  } leave{pass};
  std::vector<size_t> later;
  size_t next = 0;
  for (;;) {
    for (size_t arrived : pass.arrivals) {
      // Before the one whose callback enabled it: the next frame's.
      if (arrived < next) {
        later.push_back(arrived);
      } else {
        pass.Mark(arrived);
      }
    }
    pass.arrivals.clear();
    const bool fromPass = pass.waitingCount > 0;
    if (!fromPass && pendingStarts_.empty()) break;
    size_t slot = fromPass ? pass.Lowest() : 0;
    if (!pendingStarts_.empty() && (!fromPass || pendingStarts_.front() < slot)) {
      std::pop_heap(pendingStarts_.begin(), pendingStarts_.end(), std::greater<>());
      slot = pendingStarts_.back();
      pendingStarts_.pop_back();
    } else {
      pass.Unmark(slot);
    }
    if (slot < next) {
      later.push_back(slot);
      continue;
    }
    next = slot + 1;
    Behaviour* b = slot < behaviours_.size() ? behaviours_[slot] : nullptr;
    if (b == nullptr || !b->live_ || b->started_) continue;
    b->started_ = true;
    // Started behaviours join the per-frame phases at their place in creation order.
    for (std::vector<size_t>* slots : {&frameSlots_, &lateFrameSlots_}) {
      // Most often the newest of all, so last.
      if (slots->empty() || slots->back() < slot) {
        slots->push_back(slot);
      } else {
        slots->insert(std::upper_bound(slots->begin(), slots->end(), slot), slot);
      }
    }
    Call(*b, [b] { b->OnFirstFrame(); });
  }
  for (size_t slot : later) {
    pendingStarts_.push_back(slot);
    std::push_heap(pendingStarts_.begin(), pendingStarts_.end(), std::greater<>());
  }
}

void Host::IndexBehaviourPhases() {
  frameSlots_.clear();
  lateFrameSlots_.clear();
  pendingStarts_.clear();
  firstFramePass_.Forget();
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    const Behaviour* b = behaviours_[i];
    if (b == nullptr) continue;
    if (b->started_ && !b->noFrame_) frameSlots_.push_back(i);
    if (b->started_ && !b->noLateFrame_) lateFrameSlots_.push_back(i);
    // Ascending, so already a min-heap.
    if (b->live_ && !b->started_) pendingStarts_.push_back(i);
  }
}

template <class F>
void Host::Call(Behaviour& behaviour, F&& call) {
  (void)behaviour;
  ++callDepth_;
  try {
    call();
  } catch (...) {
    LogCaught();
  }
  --callDepth_;
}

template <class F>
void Host::Broadcast(F&& call) {
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b == nullptr || !b->live_) continue;
    Call(*b, [&] { call(*b); });
  }
}

// ---- background, foreground, quit -----------------------------------------------------------

void Host::EnterBackground() {
  if (quit_ || background_) return;
  background_ = true;
  Broadcast([](Behaviour& b) { b.OnAppFocus(false); });
  Broadcast([](Behaviour& b) { b.OnAppPause(true); });
  sdk::AdsSdk::NotifyAppState(sdk::AdsSdk::AppState::Background);
}

void Host::AdvanceWhileAway(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) {
    EngineLog::Error("[Host] Time away must be a finite value of 0 or more; got " + std::to_string(seconds) + ".");
    return;
  }
  clocks_.realtimeSinceStartup += seconds;
}

void Host::ReturnToForeground() {
  if (quit_ || !background_) return;
  background_ = false;
  // What came due while away was shown on the phone before the app could cancel it.
  sdk::LocalNotifications::FireDue();
  Broadcast([](Behaviour& b) { b.OnAppPause(false); });
  Broadcast([](Behaviour& b) { b.OnAppFocus(true); });
  sdk::AdsSdk::NotifyAppState(sdk::AdsSdk::AppState::Foreground);
}

void Host::Quit() {
  if (quit_ || quitting_) return;
  if (phase_ != FramePhase::Idle) {
    quitRequested_ = true;
    return;
  }
  DoQuit();
}

void Host::DoQuit() {
  quitRequested_ = false;
  quitting_ = true;
  Broadcast([](Behaviour& b) { b.OnAppQuit(); });
  quit_ = true;
  quitting_ = false;
  for (GameObject* root : RootObjects()) DestroyObjectNow(*root);
  scheduler_->Clear();
  destroyQueue_.clear();
  // Asked for from a pause or focus callback, the quit runs under that callback: its behaviour is
  // freed later, not while it is still running.
  if (callDepth_ > 0) return;
  CompactLists();
  FreeRetired();
}

// ---- async pollers ---------------------------------------------------------------------------

void Host::RequestFrame(std::function<void()> draw) { frameRequests_.push_back(std::move(draw)); }

int Host::AddAsyncPoller(std::function<void()> poller) {
  if (!poller) {
    EngineLog::Error("[Host] An empty async poller was not added.");
    return 0;
  }
  const int id = nextPollerId_++;
  pollers_.push_back(Poller{id, std::make_shared<std::function<void()>>(std::move(poller))});
  return id;
}

void Host::RemoveAsyncPoller(int id) {
  pollers_.erase(std::remove_if(pollers_.begin(), pollers_.end(), [id](const Poller& p) { return p.id == id; }),
                 pollers_.end());
}

bool Host::HasAsyncPoller(int id) const {
  return std::any_of(pollers_.begin(), pollers_.end(), [id](const Poller& p) { return p.id == id; });
}

// ---- routines --------------------------------------------------------------------------------

void Host::StartRoutine(Routine routine, const RoutineHost* owner) {
  // The first step runs now, possibly outside a frame: it counts as a callback, so that a quit it
  // asks for does not free its behaviour under it.
  ++callDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{callDepth_};
  scheduler_->Start(std::move(routine), owner, Now());
}

bool Host::StopRoutine(const Routine& routine, const RoutineHost* owner) { return scheduler_->Stop(routine, owner); }

void Host::StopAllRoutines(const RoutineHost* owner) { scheduler_->StopAll(owner); }

size_t Host::RunningRoutines(const RoutineHost* owner) const { return scheduler_->Count(owner); }

bool Host::IsRunningRoutine(const Routine& routine, const RoutineHost* owner) const {
  return scheduler_->IsRunning(routine, owner);
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& Host::CreateObject(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> object(new GameObject());
  object->name = std::move(name);
  object->order_ = objects_.size();
  Transform& transform = object->builtInTransform_;
  transform.owner_ = object.get();
  transform.builtIn_ = true;
  object->transform_ = &transform;
  // The list's first block is the object's own room for four (see game_object.h): taken at once,
  // so that adding the few components most objects get does not grow the list.
  object->components_.reserve(4);
  object->components_.push_back(ComponentPtr(&transform));
  object->scene_ = scenes_->TargetScene();
  object->rootOrder_ = nextRootOrder_++;
  ShapeChanged();
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  if (buildDepth_ > 0) {
    ref.suspended_ = true;
    building_.emplace_back(&ref);
  }
  if (parent != nullptr) SetParent(ref, parent, -1);
  return ref;
}

void Host::Attach(GameObject& object, std::unique_ptr<Component> component) {
  if (object.IsDestroyed()) throw MissingObjectError("A component cannot be added to a destroyed object.");
  if (detail::IsTransform(*component)) {
    auto* transform = static_cast<Transform*>(component.release());
    ReplaceTransform(object, std::unique_ptr<Transform>(transform));
    return;
  }
  component->owner_ = &object;
  Component& ref = *component;
  object.components_.push_back(ComponentPtr(component.release()));
  ++object.componentsVersion_;
  ShapeChanged();
  if (auto* b = ref.AsBehaviour()) {
    b->order_ = behaviours_.size();
    behaviours_.push_back(b);
    Sync(*b);
  }
}

void Host::ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement) {
  Transform& old = *object.transform_;
  if (typeid(old) != typeid(Transform)) {
    throw std::logic_error("'" + object.name + "' already has a transform of its own kind; a second one is refused.");
  }
  replacement->owner_ = &object;
  replacement->localPosition_ = old.localPosition_;
  replacement->localRotation_ = old.localRotation_;
  replacement->localEuler_ = old.localEuler_;
  replacement->localScale_ = old.localScale_;
  replacement->hasChanged_ = true;
  object.transform_ = replacement.get();
  ComponentPtr retired = std::move(object.components_.front());
  object.components_.front() = ComponentPtr(replacement.release());
  ++object.componentsVersion_;
  ShapeChanged();
  Transform::HierarchyChanged();
  Retire(old);
  // The built-in one stays inside its object until the object is freed.
  if (!old.builtIn_) retiredComponents_.push_back(std::move(retired));
}

namespace {

// The lists Refresh and ChildrenChanged walk, kept between calls so that showing and hiding an
// object (a list item going back to its pool) allocates nothing; one per nesting depth, as a
// callback may show or hide again. A deque keeps the outer ones in place while it grows. Main
// thread only, as the host is.
struct RefreshScratch {
  std::vector<GameObject*> objects;
  // Plain pointers: a behaviour destroyed by a callback stays allocated until no callback runs
  // (see Host::FreeRetired), and reads destroyed.
  std::vector<Behaviour*> behaviours;
  std::vector<unsigned char> actives;  // Refresh: whether each behaviour's object is active
};
std::deque<RefreshScratch> g_refreshScratch;
size_t g_refreshDepth = 0;

// Lends the lists of the current depth and gives them back emptied.
class ScratchLease {
 public:
  ScratchLease() {
    if (g_refreshDepth == g_refreshScratch.size()) g_refreshScratch.emplace_back();
    scratch_ = &g_refreshScratch[g_refreshDepth++];
  }
  ~ScratchLease() {
    scratch_->objects.clear();
    scratch_->behaviours.clear();
    scratch_->actives.clear();
    --g_refreshDepth;
  }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  RefreshScratch& operator*() const { return *scratch_; }

 private:
  RefreshScratch* scratch_;
};

}  // namespace

void Host::Refresh(GameObject& root) {
  // Every activity change and move ends here (SetActive, SetParent).
  ++activityEpoch_;
  ShapeChanged();
  // Nothing in a tree still being built runs a callback (see Sync): an object moved inside one
  // need not visit its behaviours, which a template's build does for every object it makes.
  if (!building_.empty() && InSuspendedTree(root)) return;
  ScratchLease lease;
  std::vector<Behaviour*>& behaviours = (*lease).behaviours;
  std::vector<unsigned char>& actives = (*lease).actives;
  // The subtree's activity in the same walk, from the root's ancestors down, rather than each
  // behaviour walking up to the top of the scene on its own.
  bool shownAbove = true;
  for (const GameObject* p = root.parent_; p != nullptr; p = p->parent_) shownAbove = shownAbove && p->activeSelf_;
  auto collect = [&behaviours, &actives](auto& self, GameObject& o, bool shown) -> void {
    shown = shown && o.activeSelf_;
    const bool active = shown && !o.IsDestroyed();
    for (const auto& c : o.components_) {
      if (auto* b = c->AsBehaviour()) {
        behaviours.push_back(b);
        actives.push_back(active ? 1 : 0);
      }
    }
    for (GameObject* child : o.children_) self(self, *child, shown);
  };
  collect(collect, root, shownAbove);
  // Callbacks may change the tree: each behaviour is brought in line with the state it finds (Sync
  // passes over one destroyed meanwhile), and the activity worked out above holds only while no
  // callback moved or hid anything.
  const uint64_t epoch = activityEpoch_;
  for (size_t i = 0; i < behaviours.size(); ++i) {
    const bool active = actives[i] != 0;
    Sync(*behaviours[i], activityEpoch_ == epoch ? &active : nullptr);
  }
}

void Host::ChildrenChanged(GameObject* parent) {
  // Every change of activity or of the hierarchy comes through here: the draw order is collected
  // again at the next canvas update.
  if (detail::CanvasCycle* cycle = detail::CanvasCycle::Find()) cycle->drawOrderStale = true;
  ShapeChanged();
  if (parent == nullptr || parent->IsDestroyed() || parent->destroying_) return;
  // Nothing on an object still being built has been enabled (see Sync): no one to tell. A build
  // makes most of its objects under others it made.
  if (parent->suspended_) return;
  ScratchLease lease;
  std::vector<Behaviour*>& live = (*lease).behaviours;
  for (const auto& c : parent->components_) {
    if (auto* b = c->AsBehaviour(); b != nullptr && b->live_) live.push_back(b);
  }
  for (Behaviour* p : live) {
    if (!p->destroyed_ && p->live_) Call(*p, [p] { p->OnChildrenChanged(); });
  }
}

void Host::Sync(Behaviour& b, const bool* knownActive) {
  if (b.IsDestroyed() || b.destroying_ || b.owner_ == nullptr) return;
  GameObject& object = *b.owner_;
  if (object.IsDestroyed() || object.destroying_) return;
  if (!building_.empty() && InSuspendedTree(object)) return;
  // `b` stays allocated through its callbacks (see FreeRetired); one may destroy it.
  bool active = knownActive != nullptr ? *knownActive : object.activeInHierarchy();
  if (active && !b.created_) {
    b.created_ = true;
    const uint64_t epoch = activityEpoch_;
    Call(b, [&b] { b.OnCreate(); });
    if (b.destroyed_ || b.destroying_ || object.destroying_) return;
    // Asked again only when the callback may have moved or hidden something.
    if (activityEpoch_ != epoch) active = object.activeInHierarchy();
  }
  const bool want = active && b.enabled_ && b.created_;
  if (want && !b.live_) {
    b.live_ = true;
    if (!b.started_) {
      if (firstFramePass_.running) {
        firstFramePass_.arrivals.push_back(b.order_);
      } else {
        pendingStarts_.push_back(b.order_);
        std::push_heap(pendingStarts_.begin(), pendingStarts_.end(), std::greater<>());
      }
    } else {
      Rejoin(b);
    }
    Call(b, [&b] { b.OnEnable(); });
  } else if (!want && b.live_) {
    b.live_ = false;
    Call(b, [&b] { b.OnDisable(); });
    if (!b.destroyed_) scheduler_->StopAll(&b);
  }
}

void Host::SetParent(GameObject& object, GameObject* parent, int index) {
  if (object.IsDestroyed() || object.destroying_) return;
  if (parent != nullptr && (parent->IsDestroyed() || parent->destroying_)) {
    EngineLog::Error("[Host] Cannot move '" + object.name + "' under a destroyed object.");
    return;
  }
  for (GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == &object) {
      EngineLog::Error("[Host] Cannot move '" + object.name + "' under itself or one of its children.");
      return;
    }
  }
  // Taken off its parent, an object stays in the scene it was in.
  const int scene = object.Root().scene_;
  GameObject* const oldParent = object.parent_;
  if (object.parent_ != nullptr) {
    auto& siblings = object.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
  }
  const bool wasRoot = object.parent_ == nullptr;
  object.parent_ = parent;
  ++activityEpoch_;
  ShapeChanged();
  if (parent == nullptr) object.scene_ = scene;
  if (parent == nullptr && !wasRoot) object.rootOrder_ = nextRootOrder_++;
  if (parent != nullptr) {
    auto& siblings = parent->children_;
    // The smallest heap block holds three pointers anyway: room for them at once rather than
    // growing through one and two.
    if (siblings.capacity() == 0) siblings.reserve(3);
    const size_t at =
        index < 0 ? siblings.size() : std::min(static_cast<size_t>(index), siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), &object);
  }
  Transform& transform = *object.transform_;
  Transform::HierarchyChanged();
  transform.MarkChanged();
  if (oldParent != parent) ChildrenChanged(oldParent);
  ChildrenChanged(parent);
  ++callDepth_;
  try {
    transform.OnParentChanged();
  } catch (...) {
    LogCaught();
  }
  --callDepth_;
  Refresh(object);
}

namespace {
// The transform goes only with its object.
bool RefuseTransformDestroy(const Object& object) {
  const auto* transform = FastCast<const Transform>(&object);
  if (transform == nullptr) return false;
  EngineLog::Error("Cannot destroy the transform of '" + transform->gameObject().name +
                   "'; destroy the object instead.");
  return true;
}
}  // namespace

void Host::Destroy(Object& object, float seconds) {
  if (!std::isfinite(seconds)) {
    EngineLog::Error("[Host] Destroy delay must be finite; got " + std::to_string(seconds) + "; destroying now.");
    seconds = 0;
  }
  if (seconds <= 0.0f) {
    Destroy(object);
    return;
  }
  if (RefuseTransformDestroy(object)) return;
  if (object.destroyed_ || object.destroying_) return;
  delayedDestroys_.push_back(DelayedDestroy{Ref<Object>(&object), clocks_.time + seconds});
}

void Host::Destroy(Object& object) {
  if (RefuseTransformDestroy(object)) return;
  if (object.destroyed_ || object.destroying_ || object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.emplace_back(&object);
}

void Host::DestroyNow(Object& object) {
  if (auto* o = FastCast<GameObject>(&object)) {
    DestroyObjectNow(*o);
  } else if (auto* c = FastCast<Component>(&object)) {
    DestroyComponentNow(*c);
  }
}

void Host::DestroyObjectNow(GameObject& object) {
  if (object.destroyed_ || object.destroying_) return;
  std::vector<GameObject*> objects;
  CollectSubtree(object, objects);
  for (GameObject* o : objects) o->destroying_ = true;
  ++activityEpoch_;
  ShapeChanged();

  // Each object's behaviours are read as its turn comes (a callback before may have added some),
  // into one list for the whole tree rather than a new one per object and pass.
  std::vector<Behaviour*> behaviours;
  auto behavioursOf = [&behaviours](GameObject& o) -> const std::vector<Behaviour*>& {
    behaviours.clear();
    for (const auto& c : o.components_) {
      if (auto* b = c->AsBehaviour()) behaviours.push_back(b);
    }
    return behaviours;
  };
  // Everything is disabled before anything is destroyed.
  for (GameObject* o : objects) {
    for (Behaviour* b : behavioursOf(*o)) {
      if (!b->live_) continue;
      b->live_ = false;
      Call(*b, [b] { b->OnDisable(); });
      scheduler_->StopAll(b);
    }
  }
  for (GameObject* o : objects) {
    for (Behaviour* b : behavioursOf(*o)) {
      // Destroyed on its own by an earlier callback of this tree: its callbacks have run.
      if (b->destroyed_) continue;
      b->destroying_ = true;
      if (b->created_) Call(*b, [b] { b->OnDestroy(); });
      scheduler_->StopAll(b);
    }
  }

  Transform::HierarchyChanged();
  if (GameObject* parent = object.parent_; parent != nullptr) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    object.parent_ = nullptr;
    ChildrenChanged(parent);
  }
  for (GameObject* o : objects) {
    for (const auto& c : o->components_) Retire(*c);
    o->destroyed_ = true;
    o->destroying_ = false;
    o->destroyPending_ = false;
    o->ClearAnchor();
    if (o->order_ < objects_.size() && objects_[o->order_].get() == o) {
      retiredObjects_.push_back(std::move(objects_[o->order_]));
      ++deadObjects_;
    }
  }
  // Callbacks above may have walked the tree while it was going.
  ShapeChanged();
}

void Host::DestroyComponentNow(Component& component) {
  if (component.destroyed_ || component.destroying_) return;
  if (RefuseTransformDestroy(component)) return;
  GameObject* owner = component.owner_;
  if (auto* b = component.AsBehaviour()) {
    if (b->live_) {
      b->live_ = false;
      Call(*b, [b] { b->OnDisable(); });
      scheduler_->StopAll(b);
    }
    b->destroying_ = true;
    if (b->created_) Call(*b, [b] { b->OnDestroy(); });
    scheduler_->StopAll(b);
  }
  component.destroying_ = true;
  Retire(component);
  if (owner != nullptr) {
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
      retiredComponents_.push_back(std::move(*it));
      list.erase(it);
      ++owner->componentsVersion_;
      ShapeChanged();
    }
  }
}

void Host::Retire(Component& component) {
  component.destroyed_ = true;
  component.destroying_ = false;
  component.destroyPending_ = false;
  component.ClearAnchor();
  if (auto* b = component.AsBehaviour()) {
    if (b->order_ < behaviours_.size() && behaviours_[b->order_] == b) {
      behaviours_[b->order_] = nullptr;
      ++deadBehaviours_;
    }
  }
}

void Host::KeepAcrossScenes(GameObject& object) {
  if (object.parent_ != nullptr) {
    EngineLog::Warning("KeepAcrossScenes only works for root objects ('" + object.name + "' has a parent).");
    return;
  }
  if (object.scene_ != detail::kKeptSceneHandle) object.rootOrder_ = nextRootOrder_++;
  object.scene_ = detail::kKeptSceneHandle;
  ShapeChanged();
}

void Host::SetRootSiblingIndex(GameObject& root, int index) {
  std::vector<GameObject*> roots = RootObjects(root.scene());
  auto it = std::find(roots.begin(), roots.end(), &root);
  if (it == roots.end()) return;
  roots.erase(it);
  const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), roots.size());
  roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(at), &root);
  for (GameObject* r : roots) r->rootOrder_ = nextRootOrder_++;
  ShapeChanged();
}

void Host::CloseScene(int handle) {
  ShapeChanged();
  for (GameObject* root : RootObjects(Scene(handle))) DestroyObjectNow(*root);
  auto& open = scenes_->open;
  open.erase(std::remove(open.begin(), open.end(), handle), open.end());
  if (scenes_->active == handle) scenes_->active = open.empty() ? 0 : open.front();
}

size_t Host::BeginBuild() {
  ++buildDepth_;
  return building_.size();
}

void Host::EndBuild(size_t mark, bool failed) {
  --buildDepth_;
  if (failed) {
    std::vector<GameObject*> made(building_.begin() + static_cast<std::ptrdiff_t>(mark), building_.end());
    building_.resize(mark);
    // Never activated: no behaviour ran a callback, so none runs now. Destroying one destroys
    // those made under it, later in the list.
    for (GameObject* p : made) {
      if (!p->destroyed_) DestroyObjectNow(*p);
    }
  }
  if (buildDepth_ > 0) return;
  std::vector<GameObject*> built = std::move(building_);
  building_.clear();
  // Lent scratch: a build ends for every template made, and most make only a few objects.
  ScratchLease lease;
  std::vector<GameObject*>& tops = (*lease).objects;
  for (GameObject* p : built) {
    if (!p->destroyed_ && (p->parent_ == nullptr || !p->parent_->suspended_)) tops.push_back(p);
  }
  for (GameObject* p : built) {
    if (!p->destroyed_) p->suspended_ = false;
  }
  // The refreshes run callbacks, which may destroy tops still to come.
  for (GameObject* p : tops) {
    if (!p->destroyed_) Refresh(*p);
  }
  // The list's room goes back for the next build, unless a build run by a callback above gave
  // its own back first.
  if (building_.capacity() == 0) {
    built.clear();
    building_ = std::move(built);
  }
}

bool Host::InSuspendedTree(const GameObject& object) const {
  for (const GameObject* o = &object; o != nullptr; o = o->parent_) {
    if (o->suspended_) return true;
  }
  return false;
}

std::vector<GameObject*> Host::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_) {
    if (o && !o->destroyed_ && !o->destroying_ && o->parent_ == nullptr) roots.push_back(o.get());
  }
  return roots;
}

std::vector<GameObject*> Host::RootObjects(Scene scene) const {
  std::vector<std::vector<GameObject*>> roots;
  RootObjects({scene}, roots);
  return std::move(roots.front());
}

void Host::RootObjects(const std::vector<Scene>& scenes, std::vector<std::vector<GameObject*>>& out) const {
  out.resize(scenes.size());
  for (std::vector<GameObject*>& roots : out) roots.clear();
  for (const auto& o : objects_) {
    if (!o || o->destroyed_ || o->destroying_ || o->parent_ != nullptr || o->scene_ == 0) continue;
    for (size_t i = 0; i < scenes.size(); ++i) {
      if (o->scene_ == scenes[i].handle_) out[i].push_back(o.get());
    }
  }
  for (std::vector<GameObject*>& roots : out) {
    std::stable_sort(roots.begin(), roots.end(),
                     [](const GameObject* a, const GameObject* b) { return a->rootOrder_ < b->rootOrder_; });
  }
}

size_t Host::ObjectCount() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) {
    return o && !o->destroyed_;
  }));
}

void Host::CompactLists() {
  if (deadObjects_ > 0) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->order_ = i;
    deadObjects_ = 0;
  }
  if (deadBehaviours_ > 0) {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->order_ = i;
    deadBehaviours_ = 0;
    IndexBehaviourPhases();
  }
}

void Host::FreeRetired() {
  // A build lists what it made by plain pointers (and Refresh and Sync hold their behaviours so,
  // under callbacks, which never get here): what it made stays allocated until it ends.
  if (buildDepth_ > 0) return;
  // Destructors may reach the host again: free from local lists.
  if (!retiredObjects_.empty() || !retiredComponents_.empty()) ShapeChanged();
  while (!retiredObjects_.empty() || !retiredComponents_.empty()) {
    std::vector<ComponentPtr> components = std::move(retiredComponents_);
    retiredComponents_.clear();
    std::vector<std::unique_ptr<GameObject>> objects = std::move(retiredObjects_);
    retiredObjects_.clear();
    components.clear();
    objects.clear();
  }
}

}  // namespace host
