#pragma once
// The frame driver. One Host per process (Host::Get()); tests reset it through the headless
// fixture. Nothing draws: a frame is a fixed sequence of phases, driven by Tick with an explicit
// delta, so that every test and the program see the same order.
//
// Phases of one Tick, in order:
//   1. Clocks      frame count, scaled and unscaled delta and time, real time since start
//   2. AsyncOps    scene operations (loads activate here), then async pollers in the order
//                  they were added (transports)
//   3. FirstFrame  OnFirstFrame of behaviours enabled since the last frame, in creation order
//   4. Frame       OnFrame, in creation order
//   5. Routines    routines whose wait is over, in start order
//   6. LateFrame   OnLateFrame, in creation order
//   7. CanvasUpdate  the UI's layout and graphic rebuilds (host/ui/canvas_update.h)
//   8. Render      RenderEvents::FrameBegins, the frames asked for (RequestFrame), then
//                  RenderEvents::FrameEnds: in every frame, drawn or not
//   9. EndOfFrame  routines waiting for the end of the frame
//  10. DeferredDestroys  objects passed to Destroy (and those whose delay is over): disable, then
//                  destroy callbacks
//
// In the background no frames run: Tick does nothing until ReturnToForeground, and the frame
// clocks stand still while real time moves on (AdvanceWhileAway).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/loop/services.h"
#include "host/routines/routine.h"
#include "host/routines/scheduler.h"
#include "host/scenes/scene.h"

namespace host {

namespace detail {
struct SceneState;
}  // namespace detail

struct Clocks {
  int64_t frameCount = 0;            // frames begun so far (1 during the first frame)
  double time = 0;                   // scaled seconds since start
  double unscaledTime = 0;           // unscaled frame seconds since start (stands still when away)
  double realtimeSinceStartup = 0;   // real seconds since start, time away included
  float deltaTime = 0;               // scaled seconds of this frame
  float unscaledDeltaTime = 0;       // real seconds of this frame
  float timeScale = 1;
};

enum class FramePhase {
  Idle,  // between frames
  Clocks,
  AsyncOps,
  FirstFrame,
  Frame,
  Routines,
  LateFrame,
  CanvasUpdate,
  Render,  // every frame; draws only what RequestFrame asked for
  EndOfFrame,
  DeferredDestroys,
};

const char* ToString(FramePhase phase);

class Host {
 public:
  static Host& Get();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Drops every object (without callbacks), routine, poller, service, scene and clock: a fresh
  // host with only the start scene open.
  void ResetForTesting();

  // Runs one frame with the given delta in seconds (default 1 / TargetFrameRate). False when no
  // frame ran (in the background, or after quit). A negative or non-finite delta is logged and
  // taken as 0.
  bool Tick(std::optional<float> dt = {});

  const Clocks& clocks() const { return clocks_; }
  // Negative or non-finite scales are refused with an error.
  void SetTimeScale(float scale);
  int TargetFrameRate() const { return targetFrameRate_; }
  // Values below 1 are refused with an error.
  void SetTargetFrameRate(int fps);
  FramePhase Phase() const { return phase_; }

  // Focus lost, then paused; frames stop. Ignored when already in the background.
  void EnterBackground();
  // Real time passes while away; the frame clocks do not.
  void AdvanceWhileAway(double seconds);
  // Unpaused, then focus regained; frames run again. The first frame's delta is its own, not the
  // time away.
  void ReturnToForeground();
  bool InBackground() const { return background_; }

  // App-quit callbacks, then every object is destroyed; no frame runs after. Asked for during a
  // frame, it happens at the end of that frame.
  void Quit();
  bool HasQuit() const { return quit_; }

  // Called every frame in the async phase, in the order added. Ids are never reused.
  // Asks for the frame to be drawn: `draw` runs once in the render phase of the next frame (after
  // its canvas update, before the end-of-frame routines), or of this one when asked before its
  // render phase. Frames nobody asks for draw nothing.
  void RequestFrame(std::function<void()> draw);
  size_t PendingFrameRequests() const { return frameRequests_.size(); }

  int AddAsyncPoller(std::function<void()> poller);
  void RemoveAsyncPoller(int id);
  bool HasAsyncPoller(int id) const;

  // Routines not tied to a behaviour (owner nullptr), and the facility behind RoutineHost.
  void StartRoutine(Routine routine, const RoutineHost* owner = nullptr);
  bool StopRoutine(const Routine& routine, const RoutineHost* owner = nullptr);
  void StopAllRoutines(const RoutineHost* owner);
  size_t RunningRoutines(const RoutineHost* owner = nullptr) const;
  bool IsRunningRoutine(const Routine& routine, const RoutineHost* owner = nullptr) const;

  // The host's own services (event system, canvas cycle, asset store).
  ServiceRegistry& Services() { return services_; }

  // Objects. A new top-level object joins the scene being built, else the active scene.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(Object& object);
  // Destroys at the end of the first frame in which `seconds` of scaled time have passed; 0 or
  // less is the same as Destroy. The transform is refused as with Destroy.
  void Destroy(Object& object, float seconds);
  void DestroyNow(Object& object);
  // Moves a root object (with its children) to the holder of objects kept across scenes.
  void KeepAcrossScenes(GameObject& object);
  // Live root objects in creation order, of every scene.
  std::vector<GameObject*> RootObjects() const;
  // Live root objects of one scene, in their sibling order (creation order unless changed; an
  // object that becomes a root, or is kept across scenes, comes last).
  std::vector<GameObject*> RootObjects(Scene scene) const;
  // The same for each of `scenes` into `out` (one list per scene, in their order), from one pass
  // over the objects: a walk of every open scene reads each object once, not once a scene.
  void RootObjects(const std::vector<Scene>& scenes, std::vector<std::vector<GameObject*>>& out) const;
  size_t ObjectCount() const;
  // Moves whenever the objects' tree may have changed shape: an object made, destroyed, moved
  // among its siblings or to another parent, shown or hidden, put on another layer, kept across
  // scenes, or given or relieved of a component. A walk of the tree that found the same number
  // finds the same objects and components. Counted across hosts, so that what was kept from a
  // host that was reset is never taken for the new one's.
  static uint64_t ShapeVersion() { return shapeVersion_; }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class SceneManager;
  friend class Scene;
  friend class TemplateInstancer;
  Host();

  // Objects made between BeginBuild and the matching EndBuild get no lifecycle callbacks; when the
  // outermost build ends they are activated, top objects in creation order. A failed build
  // destroys what it made since its mark, silently.
  size_t BeginBuild();
  void EndBuild(size_t mark, bool failed);
  bool InSuspendedTree(const GameObject& object) const;
  void SetRootSiblingIndex(GameObject& root, int index);
  void CloseScene(int handle);

  RoutineClock Now() const;
  void Attach(GameObject& object, std::unique_ptr<Component> component);
  void ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement);
  void Refresh(GameObject& root);
  // `knownActive`: whether its object is active in its hierarchy, when the caller has just worked
  // that out for a whole subtree and nothing has moved since (see activityEpoch_).
  void Sync(Behaviour& behaviour, const bool* knownActive = nullptr);
  // A started behaviour enabled again takes its place back in the per-frame lists it left.
  void Rejoin(const Behaviour& behaviour);
  void SetParent(GameObject& object, GameObject* parent, int index);
  // Tells the behaviours of `parent` that its children changed.
  void ChildrenChanged(GameObject* parent);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Retire(Component& component);
  static void ShapeChanged() { ++shapeVersion_; }
  void RunBehaviours(FramePhase phase);
  void RunFirstFrames();
  void IndexBehaviourPhases();
  template <class F>
  void Broadcast(F&& call);
  template <class F>
  void Call(Behaviour& behaviour, F&& call);
  void DoQuit();
  void CompactLists();
  void FreeRetired();

  Clocks clocks_;
  int targetFrameRate_ = 60;
  FramePhase phase_ = FramePhase::Idle;
  bool background_ = false;
  bool quit_ = false;
  bool quitRequested_ = false;
  bool quitting_ = false;  // inside DoQuit: a quit asked for by a quit callback is the same quit
  // Callbacks on the stack right now: retired objects are not freed under a running callback.
  int callDepth_ = 0;

  struct Poller {
    int id;
    std::shared_ptr<std::function<void()>> fn;  // shared: a poller may remove itself while it runs
  };
  std::vector<Poller> pollers_;
  std::vector<std::function<void()>> frameRequests_;
  int nextPollerId_ = 1;

  std::unique_ptr<RoutineScheduler> scheduler_;
  std::unique_ptr<detail::SceneState> scenes_;
  ServiceRegistry services_;
  int64_t nextRootOrder_ = 0;
  int buildDepth_ = 0;
  // Plain pointers: nothing is freed while a build runs (see FreeRetired).
  std::vector<GameObject*> building_;
  struct DelayedDestroy {
    Ref<Object> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;

  // Creation-ordered lists; destroyed entries become nullptr until the end of the frame.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;
  // Slots of behaviours_ that each phase visits, in creation order, rebuilt when the list is
  // compacted: most behaviours never start or never do anything per frame, and walking all of
  // them three times a frame cost most of a large park's frame. A behaviour joins them when it
  // starts and leaves a phase's list once its default OnFrame or OnLateFrame ran.
  // A behaviour disabled after it started leaves them at the end of the phase that finds it so
  // (a park hides thousands of icons and effects that would otherwise be visited every frame, two
  // phases a frame) and takes its place back when enabled again.
  std::vector<size_t> frameSlots_;
  std::vector<size_t> lateFrameSlots_;
  // The list a per-frame phase walks and the walk's place in it: a behaviour that rejoins the list
  // during the walk moves the place with the entries after it.
  struct PhaseWalk {
    std::vector<size_t>* slots = nullptr;
    size_t at = 0;
    size_t end = 0;
  };
  PhaseWalk walk_;
  // Moves whenever an object's activity or its place in the hierarchy may have changed: a refresh
  // that worked out a subtree's activity trusts it only while this stays.
  uint64_t activityEpoch_ = 0;
  inline static uint64_t shapeVersion_ = 0;
  // A min-heap of the slots of behaviours enabled but not yet started.
  std::vector<size_t> pendingStarts_;
  // Behaviours enabled while the first-frame pass runs, in the order they were enabled; the pass
  // takes them in before each step. A game scene's bind runs inside the pass and enables tens of
  // thousands in one step, in hierarchy order rather than creation order: they wait as one bit
  // per slot, read lowest first, where sifting them through the heap cost more than starting them.
  // The pass never runs inside itself (Tick refuses to run from a callback).
  struct FirstFramePass {
    static constexpr size_t kWordBits = 64;
    bool running = false;
    std::vector<size_t> arrivals;
    std::vector<uint64_t> waiting;  // bit per slot
    size_t waitingCount = 0;
    size_t firstWord = 0;  // no bit is set in the words before it
    // Once per slot: a slot enabled twice before it starts starts once.
    void Mark(size_t slot) {
      const size_t word = slot / kWordBits;
      if (word >= waiting.size()) waiting.resize(std::max(word + 1, 2 * waiting.size()), 0);
      const uint64_t bit = uint64_t{1} << (slot % kWordBits);
      if ((waiting[word] & bit) != 0) return;
      waiting[word] |= bit;
      ++waitingCount;
      firstWord = std::min(firstWord, word);
    }
    // The lowest waiting slot; some must wait.
    size_t Lowest() {
      while (waiting[firstWord] == 0) ++firstWord;
      return firstWord * kWordBits + static_cast<size_t>(std::countr_zero(waiting[firstWord]));
    }
    void Unmark(size_t slot) {
      waiting[slot / kWordBits] &= ~(uint64_t{1} << (slot % kWordBits));
      --waitingCount;
    }
    // Drops what is waiting, as the lists are made again (IndexBehaviourPhases).
    void Forget() {
      arrivals.clear();
      if (waitingCount > 0) std::fill(waiting.begin(), waiting.end(), 0);
      waitingCount = 0;
      firstWord = 0;
    }
  };
  FirstFramePass firstFramePass_;
  std::deque<Ref<Object>> destroyQueue_;
  // Destroyed objects are freed at the end of the frame, so a callback that destroys its own object
  // can still return through it.
  std::vector<std::unique_ptr<GameObject>> retiredObjects_;
  std::vector<ComponentPtr> retiredComponents_;
  size_t deadObjects_ = 0;
  size_t deadBehaviours_ = 0;
};

}  // namespace host
