#include "host/input/ui_raycaster.h"

#include <algorithm>
#include <limits>

#include "host/core/frame_sort.h"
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

// A point in a node's local space, from the point in its parent's space. Turning by no rotation
// and dividing by a scale of exactly 1 change nothing, so they are left out.
Vector3 ToLocal(const Vector3& inParent, const Vector3& position, const Quaternion& inverseRotation, bool rotated,
                bool scaled, const Vector3& s) {
  Vector3 p = inParent - position;
  if (rotated) p = inverseRotation * p;
  if (!scaled) return p;
  // A node collapsed to zero along an axis (a panel tweened away) covers no point: the point lies
  // outside every rect under it, rather than at its pivot, where a centred rect would catch it.
  constexpr float outside = std::numeric_limits<float>::infinity();
  return {s.x != 0 ? p.x / s.x : outside, s.y != 0 ? p.y / s.y : outside, s.z != 0 ? p.z / s.z : 0};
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

void UiRaycaster::FindNodes(const Canvas& c) {
  nodes_.clear();
  sources_.clear();
  targets_.clear();
  cachedGraphics_ = c.graphics();
  cachedCanvas_ = &c;
  cachedHierarchy_ = Transform::hierarchyVersion();
  nodesRead_ = false;

  // Each graphic's transform and parent object, read first in a loop of their own: with no path
  // to follow in between, the processor runs ahead over the scattered objects.
  std::vector<BuildItem>& items = buildItems_;
  items.resize(cachedGraphics_.size());
  for (size_t i = 0; i < cachedGraphics_.size(); ++i) {
    const Graphic& g = *cachedGraphics_[i];
    items[i] = {&g.rectTransform(), g.gameObject().Parent()};
  }

  // The path from the canvas down to the last graphic seen: graphics come in hierarchy order, so
  // siblings share their parents' nodes.
  struct Step {
    const GameObject* object;
    uint32_t node;
  };
  std::vector<Step> path;
  auto add = [&](const GameObject& object, const Transform& t, const RectTransform* rt) {
    const int parent = path.empty() ? -1 : static_cast<int>(path.back().node);
    nodes_.push_back({{}, {}, {}, parent, false, false});
    sources_.push_back({&t, rt, {}});
    path.push_back({&object, static_cast<uint32_t>(nodes_.size() - 1)});
  };
  const GameObject& canvasObject = c.gameObject();
  const GameObject* chain[64];
  for (size_t i = 0; i < items.size(); ++i) {
    const GameObject* parent = items[i].parent;
    // Make the path end at the graphic's parent: usually it is the previous graphic or its parent.
    if (parent == &canvasObject) {
      path.clear();
    } else if (!path.empty() && path.back().object == parent) {
    } else if (path.size() >= 2 && path[path.size() - 2].object == parent) {
      path.pop_back();
    } else {
      // The parent's ancestors below the canvas, nearest first.
      size_t n = 0;
      const GameObject* o = parent;
      for (; o != nullptr && o != &canvasObject && n < 64; o = o->Parent()) chain[n++] = o;
      if (o != &canvasObject) continue;  // outside the canvas, or deeper than any UI tree goes
      size_t keep = 0;
      while (keep < path.size() && keep < n && path[keep].object == chain[n - 1 - keep]) ++keep;
      path.resize(keep);
      for (size_t k = keep; k < n; ++k) {
        const GameObject& step = *chain[n - 1 - k];
        const Transform& t = step.transform();
        add(step, t, dynamic_cast<const RectTransform*>(&t));
      }
    }
    const RectTransform& rt = *items[i].transform;
    add(cachedGraphics_[i]->gameObject(), rt, &rt);
    targets_.push_back({cachedGraphics_[i], path.back().node, {}});
  }
}

void UiRaycaster::ReadNodes(const Rect& canvasRect) {
  cachedPlacement_ = Transform::placementVersion();
  nodesRead_ = true;
  // Parents come before their children, so a parent's rectangle is ready for its children. The
  // transforms lie scattered: each one a few nodes ahead is asked for early (its placement and
  // rectangle fields span about three cache lines; a prefetch never faults).
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (i + kAhead < nodes_.size()) {
      const char* next = reinterpret_cast<const char*>(sources_[i + kAhead].transform);
      __builtin_prefetch(next);
      __builtin_prefetch(next + 64);
      __builtin_prefetch(next + 128);
    }
    Node& n = nodes_[i];
    NodeSource& source = sources_[i];
    const Transform& t = *source.transform;
    const Quaternion r = t.localRotation();
    n.position = t.localPosition();
    n.inverseRotation = r.Inverse();
    n.scale = t.localScale();
    n.rotated = r.x != 0 || r.y != 0 || r.z != 0;
    n.scaled = n.scale != Vector3{1, 1, 1};
    const Rect& parentRect = n.parent < 0 ? canvasRect : sources_[static_cast<size_t>(n.parent)].rect;
    source.rect = source.rectTransform != nullptr ? source.rectTransform->RectIn(parentRect) : Rect{};
  }
  for (Target& target : targets_) target.rect = sources_[target.node].rect;
}

void UiRaycaster::Raycast(const PointerData& data, std::vector<RaycastResult>& results) {
  Canvas* c = canvas();
  if (c == nullptr || !c->isActiveAndEnabled()) return;
  Vector3 world{data.position.x, data.position.y, 0};
  if (Camera* camera = eventCamera()) world = camera->ScreenToWorldPoint({data.position.x, data.position.y, c->planeDistance});
  const Vector2 world2{world.x, world.y};
  const int order = c->sortingOrder();
  const size_t first = results.size();

  const Rect canvasRect = c->rectTransform().rect();
  if (cachedCanvas_ != c || cachedHierarchy_ != Transform::hierarchyVersion() || cachedGraphics_ != c->graphics()) {
    FindNodes(*c);
  }
  if (!nodesRead_ || cachedPlacement_ != Transform::placementVersion()) {
    ReadNodes(canvasRect);
  }
  const Vector3 canvasLocal = c->gameObject().transform().InverseTransformPoint(world);
  locals_.resize(nodes_.size());
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    locals_[i] = ToLocal(n.parent < 0 ? canvasLocal : locals_[static_cast<size_t>(n.parent)], n.position,
                         n.inverseRotation, n.rotated, n.scaled, n.scale);
  }
  for (const Target& t : targets_) {
    const Vector3 p = locals_[t.node];
    if (!t.rect.Contains({p.x, p.y})) continue;
    Graphic* g = t.graphic;
    if (!g->raycastTarget || g->depth() < 0 || !g->isActiveAndEnabled()) continue;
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
  FrameStableSort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                  [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

const std::vector<UiRaycaster*>& UiRaycaster::Enabled() { return All(); }

UiRaycaster::~UiRaycaster() { std::erase(All(), this); }

void UiRaycaster::OnEnable() {
  if (std::find(All().begin(), All().end(), this) == All().end()) All().push_back(this);
}

void UiRaycaster::OnDisable() { std::erase(All(), this); }

}  // namespace host
