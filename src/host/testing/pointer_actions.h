#pragma once
// Pointer events sent straight to a UI object, without raycasts or the input state, for tests of
// controls: what a press and release, a submit or a drag of that object delivers.
//
// Click: down (to the nearest down handler, else the click handler up the parents), up to the
// object that took it, then the click to the click handler up the parents when it is that object.
// Submit: a submit to the nearest submit handler up the parents. Drag: initialise-drag and
// begin-drag to the nearest drag handler up the parents, `steps` drags moving from `from` to `to`
// (screen pixels), then end-drag at `to`.

#include "host/input/pointer_data.h"
#include "host/math/vector.h"

namespace host {

class GameObject;

void Click(GameObject& object, PointerData::InputButton button = PointerData::InputButton::Left);
void Submit(GameObject& object);
void Drag(GameObject& object, Vector2 from, Vector2 to, int steps = 10);

}  // namespace host
