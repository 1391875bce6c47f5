#include "host/ui/canvas.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/ui/canvas_update.h"
#include "host/ui/graphic.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

std::vector<Canvas*>& Enabled() {
  static auto* canvases = new std::vector<Canvas*>;
  return *canvases;
}

// The graphics of `object` and below, stopping at other canvases, in hierarchy order.
void Collect(const GameObject& object, const Canvas& canvas, std::vector<Graphic*>& out) {
  if (!object.activeInHierarchy()) return;
  // One canvas to an object.
  if (Canvas* c = object.Get<Canvas>(); c != nullptr && c != &canvas && c->isActiveAndEnabled()) return;
  for (Graphic* g : object.GetAll<Graphic>()) {
    if (g->isActiveAndEnabled()) out.push_back(g);
  }
  for (const GameObject* child : object.Children()) Collect(*child, canvas, out);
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

Canvas* Canvas::parentCanvas() const {
  for (const GameObject* p = gameObject().Parent(); p != nullptr; p = p->Parent()) {
    if (Canvas* c = p->Get<Canvas>(); c != nullptr && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

Canvas& Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->parentCanvas()) c = p;
  return *c;
}

int Canvas::sortingOrder() const {
  if (overrideSorting) return sortingOrder_;
  const Canvas* p = parentCanvas();
  return p != nullptr ? p->sortingOrder() : sortingOrder_;
}

float Canvas::scaleFactor() const {
  const Canvas* p = parentCanvas();
  return p != nullptr ? p->scaleFactor() : scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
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
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Ensure(gameObject()); }

Canvas::~Canvas() { std::erase(Enabled(), this); }

void Canvas::OnCreate() { RectTransform::Ensure(gameObject()); }

void Canvas::OnEnable() {
  auto& all = Enabled();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
  FitScreen();
  MarkGraphicsDirty();
}

void Canvas::OnDisable() {
  std::erase(Enabled(), this);
  graphics_.clear();
  MarkGraphicsDirty();
}

void Canvas::FitScreen() {
  if (!isActiveAndEnabled() || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform& rt = rectTransform();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float s = scaleFactor_;
  if (rt.anchorMin() != Vector2{0, 0}) rt.SetAnchorMin({0, 0});
  if (rt.anchorMax() != Vector2{0, 0}) rt.SetAnchorMax({0, 0});
  if (rt.pivot() != Vector2{0.5f, 0.5f}) rt.SetPivot({0.5f, 0.5f});
  const Vector2 size{w / s, h / s};
  if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
  if (rt.localScale() != Vector3{s, s, s}) rt.SetLocalScale({s, s, s});
  if (rt.localPosition() != Vector3{w / 2, h / 2, 0}) rt.SetLocalPosition({w / 2, h / 2, 0});
}

void Canvas::MarkGraphicsDirty() { DirtyBelow(gameObject()); }

const std::vector<Canvas*>& Canvas::EnabledCanvases() { return Enabled(); }

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::PerformUpdate(); }

void Canvas::UpdateRootCanvases() {
  const std::vector<Canvas*> all = Enabled();
  for (Canvas* c : all) c->FitScreen();
}

void Canvas::UpdateDrawOrder() {
  for (Canvas* c : Enabled()) {
    c->graphics_.clear();
    Collect(c->gameObject(), *c, c->graphics_);
    for (size_t i = 0; i < c->graphics_.size(); ++i) c->graphics_[i]->depth_ = static_cast<int>(i);
  }
}

void Canvas::ForgetAllCanvases() { Enabled().clear(); }

void Canvas::ForgetGraphic(const Graphic& graphic) {
  for (Canvas* c : Enabled()) std::erase(c->graphics_, &graphic);
}

}  // namespace host
