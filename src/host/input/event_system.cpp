#include "host/input/event_system.h"

#include <algorithm>

#include "host/core/frame_sort.h"
#include "host/core/game_object.h"
#include "host/input/event_handlers.h"
#include "host/input/pointer_module.h"
#include "host/input/raycaster2d.h"
#include "host/input/ui_raycaster.h"
#include "host/loop/host.h"
#include "host/render/camera.h"

namespace host {

EventSystem* EventSystem::current() { return Host::Get().Services().Get<EventSystem>(); }

void EventSystem::SetCurrent(EventSystem* system) { Host::Get().Services().SetCurrent<EventSystem>(system); }

PointerModule* EventSystem::currentModule() const {
  // Asked every frame: the usual case, a live first module, is found without building a list.
  PointerModule* first = gameObject().Get<PointerModule>();
  if (first == nullptr || first->isActiveAndEnabled()) return first;
  for (PointerModule* m : gameObject().GetAll<PointerModule>()) {
    if (m->isActiveAndEnabled()) return m;
  }
  return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (selected_.get() == object || selecting_) return;
  selecting_ = true;
  EventData data;
  Ref<GameObject> old = selected_;
  selected_ = object;
  if (GameObject* o = old.get()) Dispatch::Execute(o, data, &IDeselectHandler::OnDeselect);
  if (object != nullptr) Dispatch::Execute(object, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

void EventSystem::RaycastAll(const PointerData& data, std::vector<RaycastResult>& results) const {
  results.clear();
  for (UiRaycaster* r : UiRaycaster::Enabled()) {
    if (r->isActiveAndEnabled()) r->Raycast(data, results);
  }
  // Screen overlays are drawn over all that the cameras draw, so their hits come first; then the
  // sorting order, then the draw order within a canvas.
  const auto overlay = [](const RaycastResult& r) {
    const BaseRaycaster* module = r.module.get();
    return module != nullptr && module->eventCamera() == nullptr;
  };
  FrameStableSort(results.begin(), results.end(), [&overlay](const RaycastResult& a, const RaycastResult& b) {
    const bool aOverlay = overlay(a);
    const bool bOverlay = overlay(b);
    if (aOverlay != bOverlay) return aOverlay;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  });
  // The scene lies under every canvas: its hits come after the UI's, the cameras drawn last
  // (highest depth) first; a raycaster sorts its own hits.
  const std::vector<Raycaster2D*>& scene = Raycaster2D::Enabled();
  if (scene.empty()) return;
  raycasters2d_.assign(scene.begin(), scene.end());
  FrameStableSort(raycasters2d_.begin(), raycasters2d_.end(), [](const Raycaster2D* a, const Raycaster2D* b) {
    const Camera* ca = a->eventCamera();
    const Camera* cb = b->eventCamera();
    return (ca != nullptr ? ca->depth : 0) > (cb != nullptr ? cb->depth : 0);
  });
  for (Raycaster2D* r : raycasters2d_) {
    if (r->isActiveAndEnabled()) r->Raycast(data, results);
  }
}

void EventSystem::OnEnable() {
  if (current() == nullptr) SetCurrent(this);
}

void EventSystem::OnDisable() {
  if (current() == this) SetCurrent(nullptr);
}

void EventSystem::OnFrame() {
  if (current() == nullptr) SetCurrent(this);
  if (current() != this) return;
  if (PointerModule* module = currentModule()) module->Process();
}

}  // namespace host
