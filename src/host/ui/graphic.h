#pragma once
// A UI graphic: something that draws a mesh on its canvas. It keeps a colour, a material and
// whether it is a raycast target; it builds its mesh in the canvas update when its vertices are
// dirty (OnPopulateMesh over a VertexBuffer, then every mesh modifier on its object in component
// order), and keeps the built mesh for the renderer and for tests.
//
// Dirty marks queue the graphic for the next canvas update and call the callbacks others register
// for them. A layout-dirty mark (and disabling the graphic) also marks its rectangle for a layout
// rebuild (host/ui/layout_queue.h).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/math/color.h"
#include "host/math/rect.h"
#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/ui/canvas_update.h"
#include "host/ui/vertex_buffer.h"

namespace host {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

// Rewrites a graphic's mesh after it is populated. A modifier that is a behaviour applies while it
// is enabled on an active object.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexBuffer& vertices) = 0;
};

// A mesh modifier on a graphic's object: enabling, disabling or destroying it rebuilds the mesh.
class BaseMeshEffect : public Behaviour, public IMeshModifier {
 public:
  // The graphic on the same object, or none.
  Graphic* graphic() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Marks the graphic's vertices dirty, for setters of the effect's fields.
  void Refresh() const;
};

class Graphic : public Behaviour, public ICanvasElement {
 public:
  Graphic();
  ~Graphic() override;

  Color color() const { return color_; }
  void SetColor(Color color);
  // The material set, or the default UI material when none is.
  std::shared_ptr<Material> material() const;
  void SetMaterial(std::shared_ptr<Material> material);
  static std::shared_ptr<Material> DefaultMaterial();
  // The texture drawn: none for a plain graphic.
  virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }

  bool raycastTarget = true;

  RectTransform& rectTransform() const;
  // The nearest enabled canvas above (the object's own included), or none.
  Canvas* canvas() const;
  // The place in the canvas's draw order as of the last canvas update, -1 when not drawn.
  int depth() const { return depth_; }
  // The rectangle the mesh covers: the rect transform's (no pixel snapping here).
  Rect GetPixelAdjustedRect() const;

  // The product of the canvas groups' alpha above, as the canvas draws it.
  float inheritedAlpha() const;
  // The world rectangle the graphic is clipped to by rect masks above it, if any.
  std::optional<Rect> clipRect() const;
  // Clipped away entirely.
  bool culled() const;

  virtual void SetAllDirty();
  virtual void SetLayoutDirty();
  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  bool verticesDirty() const { return vertsDirty_; }
  bool materialDirty() const { return materialDirty_; }

  Event<> layoutDirtied;
  Event<> verticesDirtied;
  Event<> materialDirtied;

  // The mesh built in the last rebuild.
  const VertexBuffer& mesh() const { return mesh_; }
  // Builds the mesh now (what the canvas update does for a dirty graphic).
  void UpdateGeometry();

  // ICanvasElement
  void Rebuild(CanvasUpdate stage) override;
  Transform* elementTransform() const override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsElementDestroyed() const override { return IsDestroyed() || IsBeingDestroyed(); }

 protected:
  // Fills the mesh: by default one quad over the rectangle in the graphic's colour.
  virtual void OnPopulateMesh(VertexBuffer& vertices);
  virtual void UpdateMaterial() {}

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRectSizeChanged() override;

 private:
  friend class Canvas;
  Color color_;
  std::shared_ptr<Material> material_;
  bool vertsDirty_ = false;
  bool materialDirty_ = false;
  int depth_ = -1;
  // The object's rect transform once made (it is never replaced after that).
  mutable RectTransform* rect_ = nullptr;
  // The object the canvases list this graphic under while it draws.
  const GameObject* liveOn_ = nullptr;
  VertexBuffer mesh_;
  VertexBuffer scratch_;
};

}  // namespace host
