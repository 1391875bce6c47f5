/*
 * Works out the area that enabled masks leave to an object, and redraws the graphics under a mask
 * when it is switched on or off. ClipRectFor walks up the parents on each call and stores nothing,
 * so OnEnable and OnDisable have to dirty the meshes below for a change to be picked up.
 */
#include "host/ui/rect_mask.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/ui/graphic.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

void DirtyBelow(const GameObject& object) {
  for (Graphic* g : object.GetAll<Graphic>()) g->SetVerticesDirty();
  for (const GameObject* child : object.Children()) DirtyBelow(*child);
}

}  // namespace

RectTransform& RectMask::rectTransform() const { return RectTransform::Ensure(gameObject()); }

Rect RectMask::worldRect() const { return rectTransform().GetWorldBox(); }

std::optional<Rect> RectMask::ClipRectFor(const GameObject& object) {
  std::optional<Rect> clip;
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    for (RectMask* m : o->GetAll<RectMask>()) {
      if (!m->isActiveAndEnabled()) continue;
      const Rect r = m->worldRect();
      if (!clip) {
        clip = r;
        continue;
      }
      const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
      const float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
      // Masks that don't meet, say x 0..100 and 150..200, give x0 = 150 and x1 = 100; the max
      // turns this into width zero at 150 instead of a negative width.
      clip = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
  }
  return clip;
}

void RectMask::OnCreate() { RectTransform::Ensure(gameObject()); }
// The renderer reads clipping with the mesh: a mask coming or going redraws what it covers.
void RectMask::OnEnable() { DirtyBelow(gameObject()); }
void RectMask::OnDisable() { DirtyBelow(gameObject()); }

}  // namespace host
