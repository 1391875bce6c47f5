#include "host/input/ui_raycaster.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/render/camera.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/graphic.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

std::vector<UiRaycaster*>& All() {
  static auto* all = new std::vector<UiRaycaster*>;
  return *all;
}

// A world point in a transform's local space, from the point in its parent's space.
Vector3 ToLocal(const Transform& t, Vector3 inParent) {
  Vector3 p = inParent - t.localPosition();
  const Quaternion r = t.localRotation();
  if (r.x != 0 || r.y != 0 || r.z != 0) p = r.Inverse() * p;
  const Vector3 s = t.localScale();
  return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

}  // namespace

Canvas* UiRaycaster::canvas() const { return gameObject().Get<Canvas>(); }

Camera* UiRaycaster::eventCamera() const {
  const Canvas* c = canvas();
  if (c == nullptr || c->renderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
  return c->worldCamera.get();
}

int UiRaycaster::sortingOrder() const {
  const Canvas* c = canvas();
  return c != nullptr ? c->sortingOrder() : 0;
}

void UiRaycaster::Raycast(const PointerData& data, std::vector<RaycastResult>& results) {
  Canvas* c = canvas();
  if (c == nullptr || !c->isActiveAndEnabled()) return;
  Vector3 world{data.position.x, data.position.y, 0};
  if (Camera* camera = eventCamera()) world = camera->ScreenToWorldPoint({data.position.x, data.position.y, c->planeDistance});
  const Vector2 world2{world.x, world.y};
  const int order = c->sortingOrder();
  const size_t first = results.size();

  const Transform& canvasTransform = c->gameObject().transform();
  const Vector3 canvasLocal = canvasTransform.InverseTransformPoint(world);
  const Rect canvasRect = c->rectTransform().rect();
  path_.clear();
  const Transform* chain[64];
  for (Graphic* g : c->graphics()) {
    if (!g->raycastTarget || g->depth() < 0 || !g->isActiveAndEnabled()) continue;
    const RectTransform& rt = g->rectTransform();
    const Transform* parent = rt.parent();
    // Make the path end at the graphic's parent: usually it is the previous graphic or its parent.
    if (parent == &canvasTransform) {
      path_.clear();
    } else if (!path_.empty() && path_.back().transform == parent) {
    } else if (path_.size() >= 2 && path_[path_.size() - 2].transform == parent) {
      path_.pop_back();
    } else {
      // The parent's ancestors below the canvas, nearest first.
      size_t n = 0;
      const Transform* t = parent;
      for (; t != nullptr && t != &canvasTransform && n < 64; t = t->parent()) chain[n++] = t;
      if (t != &canvasTransform) continue;  // deeper than any UI tree goes
      size_t keep = 0;
      while (keep < path_.size() && keep < n && path_[keep].transform == chain[n - 1 - keep]) ++keep;
      path_.resize(keep);
      for (size_t i = keep; i < n; ++i) {
        const Transform* step = chain[n - 1 - i];
        const auto* stepRect = dynamic_cast<const RectTransform*>(step);
        const Rect parentRect = path_.empty() ? canvasRect : path_.back().rect;
        path_.push_back({step, ToLocal(*step, path_.empty() ? canvasLocal : path_.back().local),
                         stepRect != nullptr ? stepRect->RectIn(parentRect) : Rect{}});
      }
    }
    const Vector3 p = ToLocal(rt, path_.empty() ? canvasLocal : path_.back().local);
    const Rect r = rt.RectIn(path_.empty() ? canvasRect : path_.back().rect);
    path_.push_back({&rt, p, r});
    if (!r.Contains({p.x, p.y})) continue;
    const GameObject& object = g->gameObject();
    if (const auto clip = RectMask::ClipRectFor(object); clip && !clip->Contains(world2)) continue;
    if (!CanvasGroup::BlocksRaycastsFor(object)) continue;
    RaycastResult hit;
    hit.gameObject = &g->gameObject();
    hit.module = this;
    hit.graphic = g;
    hit.sortingOrder = order;
    hit.depth = g->depth();
    hit.worldPosition = g->rectTransform().TransformPoint({p.x, p.y, 0});
    hit.screenPosition = data.position;
    results.push_back(std::move(hit));
  }
  std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

const std::vector<UiRaycaster*>& UiRaycaster::Enabled() { return All(); }

UiRaycaster::~UiRaycaster() { std::erase(All(), this); }

void UiRaycaster::OnEnable() {
  if (std::find(All().begin(), All().end(), this) == All().end()) All().push_back(this);
}

void UiRaycaster::OnDisable() { std::erase(All(), this); }

}  // namespace host
