/*
 * Turns a pointer's screen position into sorted hits on 2D colliders, through the camera on the
 * same object. Raycast maps the position to world space, collects overlapping colliders into a
 * reused buffer, and appends one result per collider to the shared list. OnEnable and OnDisable
 * keep the static list that Enabled returns.
 */
#include "host/input/raycaster2d.h"

#include <algorithm>

#include "host/core/frame_sort.h"
#include "host/core/game_object.h"
#include "host/input/colliders2d.h"
#include "host/render/camera.h"
#include "host/render/sprite_renderer.h"

namespace host {
namespace {

std::vector<Raycaster2D*>& All() {
  // Never deleted, so a raycaster destroyed during program exit can still erase itself from it.
  static auto* all = new std::vector<Raycaster2D*>;
  return *all;
}

}  // namespace

Camera* Raycaster2D::eventCamera() const { return gameObject().Get<Camera>(); }

void Raycaster2D::Raycast(const PointerData& data, std::vector<RaycastResult>& results) {
  Camera* camera = eventCamera();
  if (camera == nullptr || !camera->isActiveAndEnabled()) return;
  if (!camera->pixelRect().Contains(data.position)) return;
  const Vector3 world = camera->ScreenToWorldPoint({data.position.x, data.position.y, 0});
  hits_.clear();
  Physics2D::OverlapPointAll({world.x, world.y}, eventMask, hits_);
  // Earlier raycasters' hits stay in front: only the entries from here on are sorted.
  const size_t first = results.size();
  // The collider enabled last first, so that among equals the later one is on top.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    GameObject& object = (*it)->gameObject();
    const Vector3 at = object.transform().position();
    RaycastResult hit;
    hit.gameObject = &object;
    hit.module = this;
    hit.distance = camera->WorldToScreenPoint(at).z;
    if (const Renderer* r = object.Get<Renderer>()) hit.sortingOrder = r->sortingOrder;
    hit.worldPosition = {world.x, world.y, at.z};
    hit.screenPosition = data.position;
    results.push_back(std::move(hit));
  }
  FrameStableSort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                  [](const RaycastResult& a, const RaycastResult& b) {
                    // Orders 0, 2, 2 at distances 5, 9, 4 come out as (2, 4), (2, 9), (0, 5).
                    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
                    return a.distance < b.distance;
                  });
}

const std::vector<Raycaster2D*>& Raycaster2D::Enabled() { return All(); }

Raycaster2D::~Raycaster2D() { std::erase(All(), this); }

void Raycaster2D::OnEnable() {
  // Enabling twice must not list it twice, or its hits would double.
  if (std::find(All().begin(), All().end(), this) == All().end()) All().push_back(this);
}

void Raycaster2D::OnDisable() { std::erase(All(), this); }

}  // namespace host
