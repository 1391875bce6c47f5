#include "host/input/colliders2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <string>
#include <unordered_map>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/transform.h"

namespace host {
namespace {

// Points this close outside an edge (relative to the shape's size) still count as on it, so that
// the rounding of a placement and its reverse does not decide edge cases.
constexpr float kSlack = 1e-5f;

// The enabled colliders in their enabling order. A disabled one leaves a hole, closed up when the
// list is next read: a park disables thousands at once when its scene goes, and taking each out of
// the list at once made that quadratic.
std::vector<Collider2D*>& All() {
  static auto* all = new std::vector<Collider2D*>;
  return *all;
}

size_t& Holes() {
  static size_t holes = 0;
  return holes;
}

// Each enabled collider's place in the list.
std::unordered_map<const Collider2D*, size_t>& Slots() {
  static auto* slots = new std::unordered_map<const Collider2D*, size_t>;
  return *slots;
}

std::vector<Collider2D*>& Compacted();

void AddEnabled(Collider2D* collider) {
  // Closed up here too once holes are most of it, so that a list nobody reads stays bounded.
  std::vector<Collider2D*>& all = Holes() > 64 && Holes() * 2 > All().size() ? Compacted() : All();
  if (Slots().emplace(collider, all.size()).second) all.push_back(collider);
}

// False when it was not there.
bool RemoveEnabled(Collider2D* collider) {
  auto it = Slots().find(collider);
  if (it == Slots().end()) return false;
  All()[it->second] = nullptr;
  ++Holes();
  Slots().erase(it);
  return true;
}

std::vector<Collider2D*>& Compacted() {
  std::vector<Collider2D*>& all = All();
  if (Holes() == 0) return all;
  size_t kept = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    Collider2D* collider = all[i];
    if (collider == nullptr) continue;
    if (kept != i) Slots()[collider] = kept;
    all[kept++] = collider;
  }
  all.resize(kept);
  Holes() = 0;
  return all;
}

uint64_t& Version() {
  static uint64_t version = 0;
  return version;
}

void LogBadIndex(int index, int count) {
  EngineLog::Error("PolygonCollider2D: path index " + std::to_string(index) + " is out of range (" +
                   std::to_string(count) + " paths).");
}

void Grow(Vector2 p, Vector2& min, Vector2& max) {
  min = {std::min(min.x, p.x), std::min(min.y, p.y)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float lengthSq = Vector2::Dot(ab, ab);
  const float t = lengthSq > 0 ? std::clamp(Vector2::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
  const Vector2 nearest = a + ab * t;
  const float slack = kSlack * (1 + std::sqrt(lengthSq));
  const Vector2 d = p - nearest;
  return Vector2::Dot(d, d) <= slack * slack;
}

// Where a ray from `o` along `d` meets the segment a-b, as the distance along the ray (d of unit
// length); the nearer of `best` and that.
void MeetSegment(Vector2 o, Vector2 d, Vector2 a, Vector2 b, bool& met, float& best) {
  const Vector2 e = b - a;
  const float denominator = Cross(d, e);
  const Vector2 ao = a - o;
  if (std::fabs(denominator) < 1e-12f) {
    // Parallel: only a segment on the ray's own line is met, at its nearer end ahead.
    if (std::fabs(Cross(ao, d)) > kSlack * (1 + e.magnitude())) return;
    for (Vector2 p : {a, b}) {
      const float t = Vector2::Dot(p - o, d);
      if (t >= 0 && (!met || t < best)) {
        best = t;
        met = true;
      }
    }
    return;
  }
  const float t = Cross(ao, e) / denominator;
  const float u = Cross(ao, d) / denominator;
  if (t < 0 || u < -kSlack || u > 1 + kSlack) return;
  if (!met || t < best) {
    best = t;
    met = true;
  }
}

// The world cache of Physics2D: one entry per collider taking part, built again when the set of
// colliders or a shape changed, and entry by entry when a collider's placement moved.
struct Entry {
  Collider2D* collider;
  uint64_t stamp;  // the transform's placement stamp the entry was read at
  bool placed;     // not collapsed
  Placement2D toWorld;
  Placement2D toLocal;
  Vector2 min;
  Vector2 max;
};

struct Cache {
  std::vector<Entry> entries;
  uint64_t placement = ~0ull;
  uint64_t shapes = ~0ull;
};

Cache& TheCache() {
  static auto* cache = new Cache;
  return *cache;
}

}  // namespace

bool Placement2D::Invert(Placement2D& out) const {
  const float det = Cross(axisX, axisY);
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  // The inverse of the 2 x 2 matrix whose columns are the axes, then the origin moved back.
  const Vector2 invX{axisY.y / det, -axisX.y / det};
  const Vector2 invY{-axisY.x / det, axisX.x / det};
  out.axisX = invX;
  out.axisY = invY;
  out.origin = -(invX * origin.x + invY * origin.y);
  return true;
}

// ---- Collider2D ---------------------------------------------------------------------------------

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  Reshaped();
}

int Collider2D::layer() const { return gameObject().layer(); }

Placement2D Collider2D::WorldPlacement() const {
  const Transform& t = gameObject().transform();
  const Vector3 o = t.TransformPoint({0, 0, 0});
  const Vector3 x = t.TransformPoint({1, 0, 0});
  const Vector3 y = t.TransformPoint({0, 1, 0});
  return {{o.x, o.y}, {x.x - o.x, x.y - o.y}, {y.x - o.x, y.y - o.y}};
}

Bounds Collider2D::bounds() const {
  Vector2 min, max;
  WorldBox(WorldPlacement(), min, max);
  const float z = gameObject().transform().position().z;
  Bounds b;
  b.center = {(min.x + max.x) / 2, (min.y + max.y) / 2, z};
  b.extents = {(max.x - min.x) / 2, (max.y - min.y) / 2, 0};
  return b;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  const Placement2D toWorld = WorldPlacement();
  Placement2D toLocal;
  if (!toWorld.Invert(toLocal)) return false;
  return Contains(worldPoint, toWorld, toLocal);
}

const std::vector<Collider2D*>& Collider2D::Enabled() { return Compacted(); }

uint64_t Collider2D::shapesVersion() { return Version(); }

void Collider2D::Reshaped() { ++Version(); }

Collider2D::~Collider2D() {
  if (RemoveEnabled(this)) Reshaped();
}

void Collider2D::OnEnable() {
  AddEnabled(this);
  Reshaped();
}

void Collider2D::OnDisable() {
  RemoveEnabled(this);
  Reshaped();
}

// ---- BoxCollider2D ------------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = {std::fabs(size.x), std::fabs(size.y)};
  Reshaped();
}

void BoxCollider2D::WorldBox(const Placement2D& toWorld, Vector2& min, Vector2& max) const {
  const Vector2 h = size_ * 0.5f;
  const Vector2 c = offset();
  min = max = toWorld.Apply(c - h);
  Grow(toWorld.Apply({c.x + h.x, c.y - h.y}), min, max);
  Grow(toWorld.Apply({c.x - h.x, c.y + h.y}), min, max);
  Grow(toWorld.Apply(c + h), min, max);
}

bool BoxCollider2D::Contains(Vector2 world, const Placement2D&, const Placement2D& toLocal) const {
  const Vector2 d = toLocal.Apply(world) - offset();
  const Vector2 h = size_ * 0.5f;
  return std::fabs(d.x) <= h.x + kSlack * (1 + h.x) && std::fabs(d.y) <= h.y + kSlack * (1 + h.y);
}

bool BoxCollider2D::EntryDistance(Vector2 origin, Vector2 direction, const Placement2D& toWorld,
                                  float& distance) const {
  const Vector2 h = size_ * 0.5f;
  const Vector2 c = offset();
  const Vector2 corners[4] = {toWorld.Apply(c - h), toWorld.Apply({c.x + h.x, c.y - h.y}), toWorld.Apply(c + h),
                              toWorld.Apply({c.x - h.x, c.y + h.y})};
  bool met = false;
  for (int i = 0; i < 4; ++i) MeetSegment(origin, direction, corners[i], corners[(i + 1) % 4], met, distance);
  return met;
}

// ---- CircleCollider2D ---------------------------------------------------------------------------

void CircleCollider2D::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  Reshaped();
}

namespace {
float WorldRadius(float radius, const Placement2D& toWorld) {
  return radius * std::max(toWorld.axisX.magnitude(), toWorld.axisY.magnitude());
}
}  // namespace

void CircleCollider2D::WorldBox(const Placement2D& toWorld, Vector2& min, Vector2& max) const {
  const Vector2 c = toWorld.Apply(offset());
  const float r = WorldRadius(radius_, toWorld);
  min = {c.x - r, c.y - r};
  max = {c.x + r, c.y + r};
}

bool CircleCollider2D::Contains(Vector2 world, const Placement2D& toWorld, const Placement2D&) const {
  const Vector2 d = world - toWorld.Apply(offset());
  const float r = WorldRadius(radius_, toWorld);
  const float limit = r + kSlack * (1 + r);
  return Vector2::Dot(d, d) <= limit * limit;
}

bool CircleCollider2D::EntryDistance(Vector2 origin, Vector2 direction, const Placement2D& toWorld,
                                     float& distance) const {
  const Vector2 toCentre = toWorld.Apply(offset()) - origin;
  const float r = WorldRadius(radius_, toWorld);
  const float along = Vector2::Dot(toCentre, direction);
  const float offLineSq = Vector2::Dot(toCentre, toCentre) - along * along;
  if (along < 0 || offLineSq > r * r) return false;
  distance = std::max(0.0f, along - std::sqrt(std::max(0.0f, r * r - offLineSq)));
  return true;
}

// ---- PolygonCollider2D --------------------------------------------------------------------------

void PolygonCollider2D::SetPathCount(int count) {
  if (count < 0) {
    EngineLog::Error("PolygonCollider2D: a path count of " + std::to_string(count) + " was refused.");
    return;
  }
  paths_.resize(static_cast<size_t>(count));
  Reshaped();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= pathCount()) {
    LogBadIndex(index, pathCount());
    return {};
  }
  return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
  if (index < 0 || index >= pathCount()) {
    LogBadIndex(index, pathCount());
    return;
  }
  paths_[static_cast<size_t>(index)] = std::move(points);
  Reshaped();
}

void PolygonCollider2D::WorldBox(const Placement2D& toWorld, Vector2& min, Vector2& max) const {
  bool any = false;
  for (const auto& path : paths_) {
    for (Vector2 p : path) {
      const Vector2 w = toWorld.Apply(p + offset());
      if (!any) {
        min = max = w;
        any = true;
      } else {
        Grow(w, min, max);
      }
    }
  }
  // No points: an empty box at the shape's origin.
  if (!any) min = max = toWorld.Apply(offset());
}

bool PolygonCollider2D::Contains(Vector2 world, const Placement2D&, const Placement2D& toLocal) const {
  const Vector2 p = toLocal.Apply(world) - offset();
  bool inside = false;
  for (const auto& path : paths_) {
    const size_t n = path.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const Vector2 a = path[j];
      const Vector2 b = path[i];
      if (OnSegment(p, a, b)) return true;
      // Even-odd rule: count the edges a ray towards +x crosses.
      if ((b.y > p.y) != (a.y > p.y) && n >= 3) {
        const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x < x) inside = !inside;
      }
    }
  }
  return inside;
}

bool PolygonCollider2D::EntryDistance(Vector2 origin, Vector2 direction, const Placement2D& toWorld,
                                      float& distance) const {
  bool met = false;
  for (const auto& path : paths_) {
    const size_t n = path.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      MeetSegment(origin, direction, toWorld.Apply(path[j] + offset()), toWorld.Apply(path[i] + offset()), met,
                  distance);
    }
  }
  return met;
}

// ---- Physics2D ----------------------------------------------------------------------------------

namespace {

void Place(Entry& e) {
  e.stamp = e.collider->gameObject().transform().placementStamp();
  e.toWorld = e.collider->WorldPlacement();
  // A collapsed shape holds no point.
  e.placed = e.toWorld.Invert(e.toLocal);
  if (!e.placed) return;
  e.collider->WorldBox(e.toWorld, e.min, e.max);
  const Vector2 slack{kSlack * (1 + e.max.x - e.min.x), kSlack * (1 + e.max.y - e.min.y)};
  e.min -= slack;
  e.max += slack;
}

void Refresh(Cache& cache) {
  if (cache.shapes != Collider2D::shapesVersion()) {
    cache.shapes = Collider2D::shapesVersion();
    cache.placement = Transform::placementVersion();
    cache.entries.clear();
    for (Collider2D* c : Collider2D::Enabled()) {
      cache.entries.push_back(Entry{c, 0, false, {}, {}, {}, {}});
      Place(cache.entries.back());
    }
  } else if (cache.placement != Transform::placementVersion()) {
    // Something moved: only the colliders whose own placement moved are read again.
    cache.placement = Transform::placementVersion();
    for (Entry& e : cache.entries) {
      if (e.collider->gameObject().transform().placementStamp() != e.stamp) Place(e);
    }
  }
}

bool Holds(const Entry& e, Vector2 point) {
  if (point.x < e.min.x || point.x > e.max.x || point.y < e.min.y || point.y > e.max.y) return false;
  return e.collider->Contains(point, e.toWorld, e.toLocal);
}

// Whether the ray can meet the entry's world box at all (the slab test).
bool RayMeetsBox(const Entry& e, Vector2 o, Vector2 d) {
  float near = 0;
  float far = std::numeric_limits<float>::infinity();
  const float origin[2] = {o.x, o.y};
  const float direction[2] = {d.x, d.y};
  const float low[2] = {e.min.x, e.min.y};
  const float high[2] = {e.max.x, e.max.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(direction[axis]) < 1e-12f) {
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
      continue;
    }
    float t0 = (low[axis] - origin[axis]) / direction[axis];
    float t1 = (high[axis] - origin[axis]) / direction[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return false;
  }
  return true;
}

// Puts the hit into the list kept nearest first, after the hits at the same distance; a hit
// beyond a full list is dropped.
void Keep(const RaycastHit2D& hit, RaycastHit2D* results, int capacity, int& count) {
  int at = count;
  while (at > 0 && results[at - 1].distance > hit.distance) --at;
  if (at >= capacity) return;
  const int last = std::min(count, capacity - 1);
  for (int i = last; i > at; --i) results[i] = results[i - 1];
  results[at] = hit;
  if (count < capacity) ++count;
}

}  // namespace

void Physics2D::OverlapPointAll(Vector2 point, LayerMask mask, std::vector<Collider2D*>& out) {
  Cache& cache = TheCache();
  Refresh(cache);
  for (const Entry& e : cache.entries) {
    if (!e.placed || !Holds(e, point)) continue;
    Collider2D* c = e.collider;
    if (!mask.Contains(c->layer()) || !c->isActiveAndEnabled()) continue;
    out.push_back(c);
  }
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D* results, int capacity,
                               LayerMask mask) {
  if (results == nullptr || capacity <= 0) return 0;
  Cache& cache = TheCache();
  Refresh(cache);
  const float length = direction.magnitude();
  const bool along = std::isfinite(length) && length > 1e-6f;
  const Vector2 unit = along ? direction * (1.0f / length) : Vector2{};
  int count = 0;
  for (const Entry& e : cache.entries) {
    if (!e.placed) continue;
    Collider2D* c = e.collider;
    if (!mask.Contains(c->layer()) || !c->isActiveAndEnabled()) continue;
    if (Holds(e, origin)) {
      Keep(RaycastHit2D{c, origin, 0}, results, capacity, count);
      continue;
    }
    if (!along || !RayMeetsBox(e, origin, unit)) continue;
    float distance = 0;
    if (c->EntryDistance(origin, unit, e.toWorld, distance)) {
      Keep(RaycastHit2D{c, origin + unit * distance, distance}, results, capacity, count);
    }
  }
  return count;
}

}  // namespace host
