#pragma once
// Components live on a game object. A Behaviour adds the enabled flag, the lifecycle callbacks and
// its own routines.
//
// Lifecycle, run by the host:
// - OnCreate: once, the first time the object is active in its hierarchy (at once when the
//   component is added to an active object), whether or not the behaviour is enabled.
// - OnEnable / OnDisable: each time the behaviour becomes or stops being enabled on an object
//   active in its hierarchy. Disabling also stops the behaviour's routines.
// - OnFirstFrame: once, in the first-frame phase of the first frame in which it is enabled, before
//   its first OnFrame.
// - OnFrame / OnLateFrame: every frame while enabled, once started.
// - OnDestroy: once, when destroyed, if OnCreate ran (after OnDisable when it was enabled).
// - OnAppPause / OnAppFocus / OnAppQuit: sent to enabled behaviours on active objects.
// - OnRectSizeChanged: when the size of the object's rect transform changed (host/ui), sent to
//   enabled behaviours on active objects.
// - OnChildrenChanged: when a child of the object was added, removed, moved among its siblings,
//   or activated or deactivated on its own; sent to the object's enabled behaviours.
// An exception from a callback is logged as an exception and the frame goes on.

#include <memory>
#include <string>

#include "host/core/object.h"
#include "host/routines/routine_host.h"

namespace host {

class GameObject;
class Behaviour;
class Component;

namespace detail {
// Frees a component, except the transform built into its object, which goes with the object.
struct ComponentDeleter {
  void operator()(Component* component) const;
};
// Whether a component is a transform (host/core/component_kind.h).
inline bool IsTransform(const Component& component);
}  // namespace detail
// How objects hold their components.
using ComponentPtr = std::unique_ptr<Component, detail::ComponentDeleter>;

class Component : public Object {
 public:
  // The object this component is on. Not available inside the component's constructor.
  GameObject& gameObject() const;
  // This component as a behaviour, or none: the host asks it of every component of a subtree
  // whenever one changes, where a cast would cost far more.
  Behaviour* AsBehaviour() const { return behaviour_; }

 protected:
  Component() = default;

 private:
  friend class Host;
  friend class Behaviour;
  friend class Transform;
  friend struct detail::ComponentDeleter;
  friend bool detail::IsTransform(const Component& component);
  GameObject* owner_ = nullptr;
  Behaviour* behaviour_ = nullptr;
  bool builtIn_ = false;  // the transform made inside its object
  // Set by the transform's constructor: every component added is asked, and a cast cost more.
  bool isTransform_ = false;
};

class Behaviour : public Component, public RoutineHost {
 public:
  Behaviour() { behaviour_ = this; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object is active in its hierarchy, and created.
  bool isActiveAndEnabled() const { return live_; }

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool paused) { (void)paused; }
  virtual void OnAppFocus(bool focused) { (void)focused; }
  virtual void OnAppQuit() {}
  virtual void OnRectSizeChanged() {}
  virtual void OnChildrenChanged() {}

  bool CanRunRoutines() const override;
  std::string RoutineHostText() const override;

 private:
  friend class Host;
  friend class RectTransform;
  // Overridden where a behaviour acts every frame. The defaults tell the host that it has nothing
  // to do in that phase, so the host stops visiting it there; they are private so that no
  // override can call them and be taken for idle.
  virtual void OnFrame() { noFrame_ = true; }
  virtual void OnLateFrame() { noLateFrame_ = true; }
  bool enabled_ = true;
  bool created_ = false;  // OnCreate ran
  bool live_ = false;     // OnEnable ran without a matching OnDisable
  bool started_ = false;  // OnFirstFrame ran
  bool noFrame_ = false;      // the default OnFrame ran
  bool noLateFrame_ = false;  // the default OnLateFrame ran
  size_t order_ = 0;      // slot in the host's creation-ordered list
};

}  // namespace host
