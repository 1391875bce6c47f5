#pragma once
// The event system: the scene component that runs pointer input each frame. The first one
// enabled becomes the current one (a host service); only the current one processes, through the
// first enabled pointer module on its object, in its per-frame callback. Disabled, it processes
// nothing.
//
// It also keeps the selected object (the control last pressed, what a submit goes to) and raycasts through every enabled
// UI raycaster, nearest first: higher canvas sorting order first, then graphics drawn later first;
// then through every enabled 2D raycaster of a camera (host/input/raycaster2d.h), the scene under
// the canvases.

#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/input/pointer_data.h"

namespace host {

class PointerModule;
class Raycaster2D;

class EventSystem : public Behaviour {
 public:
  static EventSystem* current();
  static void SetCurrent(EventSystem* system);

  // How far (in screen pixels) a pointer must move from its press before it drags.
  int pixelDragThreshold = 10;

  PointerModule* currentModule() const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // The old selection hears deselect, then the new one select.
  void SetSelectedGameObject(GameObject* object);

  void RaycastAll(const PointerData& data, std::vector<RaycastResult>& results) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  Ref<GameObject> selected_;
  mutable std::vector<Raycaster2D*> raycasters2d_;  // kept for its storage
  bool selecting_ = false;  // a select handler choosing another selection waits its turn
};

}  // namespace host
