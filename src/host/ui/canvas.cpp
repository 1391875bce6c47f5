/*
 * Tracks enabled canvases, fits root canvases to the screen or a camera and numbers graphics in
 * draw order. Canvases enter the shared CanvasCycle in OnEnable and leave it in OnDisable or the
 * destructor; graphics come and go through GraphicEnabled and ForgetGraphic. These changes only
 * mark the draw order stale, and UpdateDrawOrder later rebuilds the lists and depths in one pass.
 * A nested canvas takes its scale and pixels per unit from the root above it.
 */
#include "host/ui/canvas.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/ui/canvas_cycle.h"
#include "host/ui/canvas_update.h"
#include "host/ui/graphic.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

using detail::CanvasCycle;

// The enabled canvases of the running host (none before anything made the cycle).
const std::vector<Canvas*>& Enabled() {
  // Callers get a reference, so the empty answer needs a vector that outlives the call.
  static const std::vector<Canvas*> none;
  const CanvasCycle* cycle = CanvasCycle::Find();
  return cycle != nullptr ? cycle->enabledCanvases : none;
}

// The graphics of `object` and below, stopping at other canvases, in hierarchy order.
void Collect(const CanvasCycle& cycle, const GameObject& object, const Canvas& canvas, std::vector<Graphic*>& out) {
  // The object's own flag is enough, since the recursion only comes down through active objects
  // and UpdateDrawOrder has checked those above.
  if (!object.activeSelf()) return;
  // The starting object carries `canvas` itself, hence the second test. With two enabled canvases
  // on one object, the first listed takes the graphics and the other collects none.
  if (const Canvas* c = Canvas::EnabledCanvasOn(object); c != nullptr && c != &canvas) return;
  const auto& live = cycle.liveGraphics;
  // An object's own graphics go in before those of its children and so get lower depths.
  if (auto it = live.find(&object); it != live.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  for (const GameObject* child : object.Children()) Collect(cycle, *child, canvas, out);
}

// `on` is the object under which the canvas was listed, the key its entry must be found by. A
// second call finds nothing to erase and does no harm.
void Unlist(CanvasCycle& cycle, Canvas& canvas, const GameObject* on) {
  cycle.drawOrderStale = true;
  std::erase(cycle.enabledCanvases, &canvas);
  if (auto it = cycle.enabledCanvasesByObject.find(on); it != cycle.enabledCanvasesByObject.end()) {
    std::erase(it->second, &canvas);
    // An empty list must not stay behind, because EnabledCanvasOn takes the front of each list it
    // finds.
    if (it->second.empty()) cycle.enabledCanvasesByObject.erase(it);
  }
}

void DirtyBelow(const GameObject& object) {
  for (Graphic* g : object.GetAll<Graphic>()) g->SetAllDirty();
  for (const GameObject* child : object.Children()) DirtyBelow(*child);
}

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  FitScreen();
}

Canvas* Canvas::EnabledCanvasOn(const GameObject& object) {
  const CanvasCycle* cycle = CanvasCycle::Find();
  if (cycle == nullptr) return nullptr;
  const auto it = cycle->enabledCanvasesByObject.find(&object);
  return it != cycle->enabledCanvasesByObject.end() ? it->second.front() : nullptr;
}

Canvas* Canvas::EnabledCanvasAbove(const GameObject& object) {
  if (Enabled().empty()) return nullptr;
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    if (Canvas* c = EnabledCanvasOn(*o)) return c;
  }
  return nullptr;
}

Canvas* Canvas::parentCanvas() const {
  // The search starts one object higher, so a canvas does not find itself. Only enabled canvases
  // count: below a disabled one, a nested canvas can become a root.
  const GameObject* p = gameObject().Parent();
  return p != nullptr ? EnabledCanvasAbove(*p) : nullptr;
}

Canvas& Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->parentCanvas()) c = p;
  return *c;
}

int Canvas::sortingOrder() const {
  // An override ends the climb at this canvas. Otherwise the value comes from the nearest canvas
  // above that overrides it, or from the root.
  if (overrideSorting) return sortingOrder_;
  const Canvas* p = parentCanvas();
  return p != nullptr ? p->sortingOrder() : sortingOrder_;
}

float Canvas::scaleFactor() const {
  // A nested canvas's own factor is stored but has no effect while an enabled canvas is above it.
  const Canvas* p = parentCanvas();
  return p != nullptr ? p->scaleFactor() : scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
  // Written as a negation so that NaN, which fails every comparison, becomes 1 too.
  if (!(factor > 0)) factor = 1;  // a factor of zero or below would fold the canvas away
  if (factor == scaleFactor_) return;
  scaleFactor_ = factor;
  FitScreen();
  MarkGraphicsDirty();
}

float Canvas::referencePixelsPerUnit() const {
  const Canvas* p = parentCanvas();
  return p != nullptr ? p->referencePixelsPerUnit() : referencePixelsPerUnit_;
}

void Canvas::SetReferencePixelsPerUnit(float ppu) {
  if (ppu == referencePixelsPerUnit_) return;
  referencePixelsPerUnit_ = ppu;
  MarkGraphicsDirty();
}

Rect Canvas::pixelRect() const {
  if (renderMode_ == RenderMode::ScreenSpaceCamera) {
    // Without a camera this mode uses the whole screen.
    if (const Camera* camera = worldCamera.get()) return camera->pixelRect();
  }
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Ensure(gameObject()); }

Canvas::~Canvas() {
  // Find does not create the cycle, so destroying a canvas does not bring one to life.
  if (CanvasCycle* cycle = CanvasCycle::Find()) Unlist(*cycle, *this, listedOn_);
}

void Canvas::OnCreate() { RectTransform::Ensure(gameObject()); }

void Canvas::OnEnable() {
  CanvasCycle& cycle = CanvasCycle::Ensure();
  auto& all = cycle.enabledCanvases;
  // Enabling an already listed canvas adds no second entry, but still fits it and marks its
  // graphics.
  if (std::find(all.begin(), all.end(), this) == all.end()) {
    all.push_back(this);
    listedOn_ = &gameObject();
    cycle.drawOrderStale = true;
    cycle.enabledCanvasesByObject[listedOn_].push_back(this);
  }
  FitScreen();
  MarkGraphicsDirty();
}

void Canvas::OnDisable() {
  if (CanvasCycle* cycle = CanvasCycle::Find()) Unlist(*cycle, *this, listedOn_);
  // A disabled canvas is no longer among those ForgetGraphic goes through, so pointers kept here
  // could outlive their graphics.
  graphics_.clear();
  MarkGraphicsDirty();
}

void Canvas::FitScreen() {
  // World-space canvases keep the transform they were given, and nested ones are left to their own
  // layout.
  if (!isActiveAndEnabled() || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform& rt = rectTransform();
  const Rect px = pixelRect();
  const float s = scaleFactor_;
  // Each value is set only when it differs. The fit is repeated by UpdateRootCanvases, and a
  // canvas that already fits then calls no setter.
  if (rt.anchorMin() != Vector2{0, 0}) rt.SetAnchorMin({0, 0});
  if (rt.anchorMax() != Vector2{0, 0}) rt.SetAnchorMax({0, 0});
  if (rt.pivot() != Vector2{0.5f, 0.5f}) rt.SetPivot({0.5f, 0.5f});
  // At a scale factor of 2, a screen 1080 pixels wide is 540 units wide.
  const Vector2 size{px.width / s, px.height / s};
  if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
  const Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
  if (camera == nullptr) {
    // Units times the scale factor are screen pixels, the centre at the rectangle's centre.
    if (rt.localScale() != Vector3{s, s, s}) rt.SetLocalScale({s, s, s});
    const Vector3 centre{px.x + px.width / 2, px.y + px.height / 2, 0};
    if (rt.localPosition() != centre) rt.SetLocalPosition(centre);
    return;
  }
  // As tall as the camera's view: one unit is 2 x orthographic size / pixel height world units.
  const Transform& eye = camera->gameObject().transform();
  // With orthographic size 5, height 1000 and factor 2 a unit is 0.02; the canvas is 500 units
  // tall, so it spans 10 world units, twice the orthographic size. A height of zero would divide
  // by zero and gives 0.
  const float unit = px.height > 0 ? 2 * camera->orthographicSize * s / px.height : 0;
  if (rt.localScale() != Vector3{unit, unit, unit}) rt.SetLocalScale({unit, unit, unit});
  // The camera's rotation turns the offset, which puts the canvas planeDistance along the camera's
  // own z axis.
  const Vector3 centre = eye.position() + eye.rotation() * Vector3{0, 0, planeDistance};
  if (rt.rotation() != eye.rotation()) rt.SetRotation(eye.rotation());
  if (rt.position() != centre) rt.SetPosition(centre);
}

void Canvas::MarkGraphicsDirty() { DirtyBelow(gameObject()); }

const std::vector<Canvas*>& Canvas::EnabledCanvases() { return Enabled(); }

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::PerformUpdate(); }

void Canvas::UpdateRootCanvases() {
  // A snapshot (a fit may enable or disable a canvas) whose storage is kept from frame to frame,
  // so a steady frame allocates nothing; only the canvas update calls this, never inside itself.
  static std::vector<Canvas*> all;
  all.assign(Enabled().begin(), Enabled().end());
  for (Canvas* c : all) c->FitScreen();
  all.clear();
}

void Canvas::UpdateDrawOrder() {
  CanvasCycle* cycle = CanvasCycle::Find();
  if (cycle == nullptr || !cycle->drawOrderStale) return;
  cycle->drawOrderStale = false;
  for (Canvas* c : cycle->enabledCanvases) {
    // Cleared before the activity test, so an inactive canvas keeps no old pointers.
    c->graphics_.clear();
    if (!c->gameObject().activeInHierarchy()) continue;
    Collect(*cycle, c->gameObject(), *c, c->graphics_);
    // Depths start at 0 in each canvas and so compare only within one canvas.
    for (size_t i = 0; i < c->graphics_.size(); ++i) c->graphics_[i]->depth_ = static_cast<int>(i);
  }
}

void Canvas::ForgetAllCanvases() {
  if (CanvasCycle* cycle = CanvasCycle::Find()) {
    cycle->enabledCanvases.clear();
    cycle->enabledCanvasesByObject.clear();
    cycle->drawOrderStale = true;
    cycle->liveGraphics.clear();
  }
}

void Canvas::GraphicEnabled(Graphic& graphic) {
  // Dropping any earlier registration first leaves one entry, even if the graphic was already
  // listed, perhaps under another object.
  ForgetGraphic(graphic);
  graphic.liveOn_ = &graphic.gameObject();
  CanvasCycle& cycle = CanvasCycle::Ensure();
  cycle.liveGraphics[graphic.liveOn_].push_back(&graphic);
  cycle.drawOrderStale = true;
}

void Canvas::ForgetGraphic(Graphic& graphic) {
  // The pointer leaves the drawn lists at once instead of at the next rebuild, so it cannot be
  // used there after the graphic is gone.
  for (Canvas* c : Enabled()) std::erase(c->graphics_, &graphic);
  if (graphic.liveOn_ == nullptr) return;
  CanvasCycle* cycle = CanvasCycle::Find();
  if (cycle == nullptr) {
    graphic.liveOn_ = nullptr;
    return;
  }
  cycle->drawOrderStale = true;
  auto& live = cycle->liveGraphics;
  // The entry may already be missing, since ForgetAllCanvases empties the map without resetting
  // liveOn_ in the graphics.
  if (auto it = live.find(graphic.liveOn_); it != live.end()) {
    std::erase(it->second, &graphic);
    if (it->second.empty()) live.erase(it);
  }
  graphic.liveOn_ = nullptr;
}

}  // namespace host
