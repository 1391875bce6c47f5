#pragma once
// The frame driver. One Host per process (Host::Get()); tests reset it through the headless
// fixture. Nothing draws: a frame is a fixed sequence of phases, driven by Tick with an explicit
// delta, so that every test and the program see the same order.
//
// Phases of one Tick, in order:
//   1. Clocks      frame count, scaled and unscaled delta and time, real time since start
//   2. AsyncOps    async pollers, in the order they were added (transports, loads)
//   3. FirstFrame  OnFirstFrame of behaviours enabled since the last frame, in creation order
//   4. Frame       OnFrame, in creation order
//   5. Routines    routines whose wait is over, in start order
//   6. LateFrame   OnLateFrame, in creation order
//   7. CanvasUpdate  the UI's layout and graphic rebuilds (host/ui/canvas_update.h)
//   8. EndOfFrame  routines waiting for the end of the frame
//   9. DeferredDestroys  objects passed to Destroy: disable, then destroy callbacks
//
// In the background no frames run: Tick does nothing until ReturnToForeground, and the frame
// clocks stand still while real time moves on (AdvanceWhileAway).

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
#include "host/routines/routine.h"
#include "host/routines/scheduler.h"

namespace host {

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

  // Drops every object (without callbacks), routine, poller and clock: a fresh host.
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
  int AddAsyncPoller(std::function<void()> poller);
  void RemoveAsyncPoller(int id);
  bool HasAsyncPoller(int id) const;

  // Routines not tied to a behaviour (owner nullptr), and the facility behind RoutineHost.
  void StartRoutine(Routine routine, const RoutineHost* owner = nullptr);
  bool StopRoutine(const Routine& routine, const RoutineHost* owner = nullptr);
  void StopAllRoutines(const RoutineHost* owner);
  size_t RunningRoutines(const RoutineHost* owner = nullptr) const;
  bool IsRunningRoutine(const Routine& routine, const RoutineHost* owner = nullptr) const;

  // Objects.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(Object& object);
  void DestroyNow(Object& object);
  void KeepAcrossScenes(GameObject& object);
  // A scene change: every root object not kept across scenes is destroyed now, with its children.
  void DestroySceneObjects();
  // Live root objects in creation order.
  std::vector<GameObject*> RootObjects() const;
  size_t ObjectCount() const;

 private:
  friend class GameObject;
  friend class Behaviour;
  Host();

  RoutineClock Now() const;
  void Attach(GameObject& object, std::unique_ptr<Component> component);
  void ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement);
  void Refresh(GameObject& root);
  void Sync(Behaviour& behaviour);
  void SetParent(GameObject& object, GameObject* parent, int index);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Retire(Component& component);
  void RunBehaviours(FramePhase phase);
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
  int nextPollerId_ = 1;

  std::unique_ptr<RoutineScheduler> scheduler_;

  // Creation-ordered lists; destroyed entries become nullptr until the end of the frame.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;
  std::deque<Ref<Object>> destroyQueue_;
  // Destroyed objects are freed at the end of the frame, so a callback that destroys its own object
  // can still return through it.
  std::vector<std::unique_ptr<GameObject>> retiredObjects_;
  std::vector<std::unique_ptr<Component>> retiredComponents_;
  size_t deadObjects_ = 0;
  size_t deadBehaviours_ = 0;
};

}  // namespace host
