/*
 * Turns changes to a graphic into work for the canvas update. A setter stores the new value and
 * calls a dirty mark, which sets a flag, registers the graphic and raises its event; Rebuild then
 * builds what is flagged and clears the flag. The marks do nothing while the graphic is inactive
 * or disabled, so OnEnable marks everything afresh. OnDisable, OnDestroy and the destructor each
 * take the graphic out of the update registry and the canvases' lists, which would otherwise keep
 * an entry for it.
 */
#include "host/ui/graphic.h"

#include <algorithm>
#include <iterator>

#include "host/core/game_object.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/layout_queue.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"

namespace host {

// ---- BaseMeshEffect ----

Graphic* BaseMeshEffect::graphic() const { return gameObject().Get<Graphic>(); }
void BaseMeshEffect::Refresh() const {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}
void BaseMeshEffect::OnEnable() { Refresh(); }
// The built mesh still holds this effect's changes, so it has to be rebuilt; UpdateGeometry then
// skips the disabled effect.
void BaseMeshEffect::OnDisable() { Refresh(); }

// ---- Graphic ----

Graphic::Graphic() = default;

Graphic::~Graphic() {
  // A graphic destroyed without its callbacks (the host's reset) still leaves no dangling entry.
  CanvasUpdateRegistry::Unregister(*this);
  Canvas::ForgetGraphic(*this);
}

void Graphic::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

std::shared_ptr<Material> Graphic::DefaultMaterial() {
  // Made on the first call and shared by all graphics without a material of their own, so a change
  // to it shows in all of them.
  static const auto material = [] {
    auto m = std::make_shared<Material>(std::make_shared<Shader>("UI/Default"));
    m->name = "Default UI Material";
    return m;
  }();
  return material;
}

std::shared_ptr<Material> Graphic::material() const { return material_ ? material_ : DefaultMaterial(); }

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
  // Compares pointers: editing the material already set and passing it again marks nothing.
  if (material == material_) return;
  material_ = std::move(material);
  SetMaterialDirty();
}

RectTransform& Graphic::rectTransform() const {
  if (rect_ == nullptr) rect_ = &RectTransform::Ensure(gameObject());
  return *rect_;
}

Canvas* Graphic::canvas() const {
  return Canvas::EnabledCanvasAbove(gameObject());
}

Rect Graphic::GetPixelAdjustedRect() const { return rectTransform().rect(); }

float Graphic::inheritedAlpha() const { return CanvasGroup::AlphaFor(gameObject()); }

std::optional<Rect> Graphic::clipRect() const { return RectMask::ClipRectFor(gameObject()); }

bool Graphic::culled() const {
  // Touching edges count as outside: with a clip spanning x 0 to 100, a box starting at x 100 is
  // culled. An empty clip culls everything, and no clip culls nothing.
  const std::optional<Rect> clip = clipRect();
  if (!clip) return false;
  const Rect box = rectTransform().GetWorldBox();
  return clip->width <= 0 || clip->height <= 0 || box.xMax() <= clip->x || box.x >= clip->xMax() ||
         box.yMax() <= clip->y || box.y >= clip->yMax();
}

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
  if (!isActiveAndEnabled()) return;
  LayoutQueue::MarkLayoutForRebuild(rectTransform());
  layoutDirtied.Raise();
}

void Graphic::SetVerticesDirty() {
  if (!isActiveAndEnabled()) return;
  vertsDirty_ = true;
  CanvasUpdateRegistry::RegisterForGraphicRebuild(*this);
  verticesDirtied.Raise();
}

void Graphic::SetMaterialDirty() {
  if (!isActiveAndEnabled()) return;
  materialDirty_ = true;
  CanvasUpdateRegistry::RegisterForGraphicRebuild(*this);
  materialDirtied.Raise();
}

void Graphic::Rebuild(CanvasUpdate stage) {
  // Only the PreRender stage builds, and a graphic disabled since it was queued is passed over.
  if (stage != CanvasUpdate::PreRender || !isActiveAndEnabled()) return;
  if (vertsDirty_) {
    UpdateGeometry();
    vertsDirty_ = false;
  }
  if (materialDirty_) {
    UpdateMaterial();
    materialDirty_ = false;
  }
}

void Graphic::UpdateGeometry() {
  // Built in scratch_ and swapped in at the end, so mesh() gives the previous mesh until the new
  // one is complete.
  scratch_.Clear();
  const Rect r = rectTransform().rect();
  // A negative size leaves the mesh empty, but the modifiers below still run on it.
  if (r.width >= 0 && r.height >= 0) OnPopulateMesh(scratch_);
  // An object with only its transform and this graphic has no other component to search.
  if (gameObject().ComponentCount() > 2) {
    // Found without allocating: a list row's pictures rebuild every frame it scrolls in.
    IMeshModifier* found[8];
    const size_t count = gameObject().GetAllInto<IMeshModifier>(found, std::size(found));
    // The count may exceed the array: with 10 modifiers only 8 fit, so all are fetched again into
    // the vector; with 3 the vector stays empty and the array is used.
    const std::vector<IMeshModifier*> many = count > std::size(found) ? gameObject().GetAll<IMeshModifier>()
                                                                      : std::vector<IMeshModifier*>{};
    IMeshModifier* const* modifiers = many.empty() ? found : many.data();
    const size_t total = many.empty() ? count : many.size();
    for (size_t i = 0; i < total; ++i) {
      IMeshModifier* modifier = modifiers[i];
      // A modifier that is not a Behaviour has no enabled state and applies regardless.
      if (auto* b = dynamic_cast<Behaviour*>(modifier); b != nullptr && !b->isActiveAndEnabled()) continue;
      modifier->ModifyMesh(scratch_);
    }
  } else if (auto* self = dynamic_cast<IMeshModifier*>(this)) {
    // The graphic can be a mesh modifier itself, which the search above would have covered.
    self->ModifyMesh(scratch_);
  }
  std::swap(mesh_, scratch_);
}

Transform* Graphic::elementTransform() const { return &gameObject().transform(); }

void Graphic::OnPopulateMesh(VertexBuffer& vb) {
  const Rect r = GetPixelAdjustedRect();
  const auto c = static_cast<Color32>(color_);
  vb.AddQuad({{r.x, r.y, 0}, c, {0, 0}}, {{r.x, r.yMax(), 0}, c, {0, 1}}, {{r.xMax(), r.yMax(), 0}, c, {1, 1}},
             {{r.xMax(), r.y, 0}, c, {1, 0}});
}

// Called for its effect: it fills the cached rect_ as soon as the component is created.
void Graphic::OnCreate() { rectTransform(); }

void Graphic::OnEnable() {
  Canvas::GraphicEnabled(*this);
  SetAllDirty();
}

void Graphic::OnDisable() {
  CanvasUpdateRegistry::Unregister(*this);
  Canvas::ForgetGraphic(*this);
  depth_ = -1;
  // The graphic is no longer registered, so flags left set would report a rebuild that is not
  // queued.
  vertsDirty_ = materialDirty_ = false;
  // Whatever laid this graphic out lays out again without it.
  LayoutQueue::MarkLayoutForRebuild(rectTransform());
  // SetLayoutDirty ignores a graphic that is not active and enabled, so the layout mark and this
  // event are made directly.
  layoutDirtied.Raise();
}

void Graphic::OnDestroy() {
  CanvasUpdateRegistry::Unregister(*this);
  Canvas::ForgetGraphic(*this);
}

void Graphic::OnRectSizeChanged() {
  SetVerticesDirty();
  // A size change during the layout rebuild comes from layout at work; marking it dirty again
  // would queue another layout for its own result.
  if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetLayoutDirty();
}

}  // namespace host
