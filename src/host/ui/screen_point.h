#pragma once
// Screen pixels to a rect transform's local space, through the camera of the canvas a pointer
// pressed on (none for overlay canvases, whose world units are screen pixels).

#include "host/input/pointer_data.h"
#include "host/math/vector.h"

namespace host {

class Camera;
class RectTransform;

Vector2 ScreenPointToLocal(const RectTransform& rect, Vector2 screen, const Camera* camera);
// The camera of the raycaster the pointer pressed through, or none.
const Camera* PressEventCamera(const PointerData& data);

}  // namespace host
