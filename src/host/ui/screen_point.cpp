/*
 * Takes a screen point through world space into a rect transform's local x and y, and picks the
 * camera for that from the pointer's press.
 */
#include "host/ui/screen_point.h"

#include "host/input/raycaster.h"
#include "host/render/camera.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"

namespace host {

Vector2 ScreenPointToLocal(const RectTransform& rect, Vector2 screen, const Camera* camera) {
  Vector3 world{screen.x, screen.y, 0};
  if (camera != nullptr) world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  const Vector3 local = rect.InverseTransformPoint(world);
  return {local.x, local.y};
}

const Camera* PressEventCamera(const PointerData& data) {
  // Without a raycaster the result is null, which ScreenPointToLocal treats as screen pixels being
  // world units.
  if (BaseRaycaster* r = data.pointerPressRaycast.module.get()) return r->eventCamera();
  return nullptr;
}

}  // namespace host
