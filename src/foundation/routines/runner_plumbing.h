#pragma once
// What the game's routine runner and the packages' routine runner share: the scene component that
// runs their routines, the runner's guarded view of that component, and the frame's working-off of
// the lists queued from other threads. Each runner's own interface is the template argument.

#include <atomic>
#include <exception>
#include <thread>
#include <utility>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/routines/routine.h"

namespace fernwake::foundation::detail {

// A scene component that runs the routines on its object, which survives scene changes.
template <class Interface>
class RunnerComponentBase : public host::Behaviour, public Interface {
 public:
  RunnerComponentBase() : threadId_(std::this_thread::get_id()) {}
  bool Destroyed() const override { return destroyed_; }
  std::thread::id ThreadId() const override { return threadId_; }
  // Stops every routine and destroys the object; warns when the object is already gone.
  void Release() override {
    // Gone, or released before. An object that someone else destroys at the end of this frame is not
    // gone yet: its routines refer to the runner being released and must stop now.
    if (destroyed_ || IsDestroyed() || gameObject().IsDestroyed()) {
      host::EngineLog::Warning("This `RoutineRunnerComponent` has already been destroyed!");
      return;
    }
    StopAllRoutines();
    host::Destroy(gameObject());
    destroyed_ = true;
  }
  void RunRoutine(host::Routine routine) override { StartRoutine(std::move(routine)); }
  void CancelRoutine(const host::Routine& routine) override { StopRoutine(routine); }

 protected:
  void OnCreate() override {
    threadId_ = std::this_thread::get_id();
    host::KeepAcrossScenes(gameObject().Root());
  }

 private:
  bool destroyed_ = false;
  std::thread::id threadId_;
};

// The runner's view of a component it does not own: the object may be destroyed under it, which then
// reads as destroyed instead of reaching freed memory.
template <class Component, class Interface>
class ComponentProxy : public Interface {
 public:
  explicit ComponentProxy(Component& component) : component_(&component), threadId_(component.ThreadId()) {}
  // Other threads only see the released flag; the object itself is looked at on the main thread.
  bool Destroyed() const override {
    if (released_.load()) return true;
    if (std::this_thread::get_id() != threadId_) return false;
    return component_.get() == nullptr || component_->Destroyed();
  }
  std::thread::id ThreadId() const override { return threadId_; }
  void Release() override {
    released_.store(true);
    if (auto* c = component_.get()) {
      c->Release();
    } else {
      host::EngineLog::Warning("This `RoutineRunnerComponent` has already been destroyed!");
    }
  }
  void RunRoutine(host::Routine routine) override {
    if (auto* c = component_.get()) c->RunRoutine(std::move(routine));
  }
  void CancelRoutine(const host::Routine& routine) override {
    if (auto* c = component_.get()) c->CancelRoutine(routine);
  }

 protected:
  // Null once the object is gone.
  Component* component() const { return component_.get(); }

 private:
  host::Ref<Component> component_;
  std::thread::id threadId_;
  std::atomic<bool> released_{false};
};

// Works off one list taken from its lock. One failing item is logged and the rest still run, so that
// the runner's pending handler never dies; once the runner is no longer usable the rest is dropped.
template <class Items, class Usable, class Handle>
void WorkOff(Items items, Usable&& usable, Handle&& handle) {
  for (auto& item : items) {
    if (!usable()) return;
    try {
      handle(item);
    } catch (const std::exception& e) {
      host::EngineLog::Exception(e.what());
    } catch (...) {
      host::EngineLog::Exception("unknown exception");
    }
  }
}

}  // namespace fernwake::foundation::detail
