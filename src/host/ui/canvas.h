#pragma once
// Canvases: the roots that UI graphics draw into. A canvas draws the graphics below it up to the
// next canvas; a canvas with no enabled canvas above it is a root canvas.
//
// A root canvas in one of the screen modes covers the screen: its rect transform is sized to the
// screen divided by the scale factor and scaled by it, so its world corners are the screen's
// pixels. In the screen-with-camera mode with a camera it instead fills that camera's view at the
// plane distance in front of it, turned as the camera is, covering the camera's pixel rectangle
// (without a camera it is laid out as the overlay is). A world-space canvas keeps the rectangle it
// was given. A nested canvas sorts with its
// root unless it overrides sorting.
//
// Draw order: after every canvas update each enabled canvas lists its enabled graphics on active
// objects in hierarchy order (graphics()), and each graphic's depth is its place in that list.

#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/rect.h"
#include "host/render/camera.h"

namespace host {

class GameObject;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);

  // The nearest enabled canvas above this one's object, or none.
  Canvas* parentCanvas() const;
  bool isRootCanvas() const { return parentCanvas() == nullptr; }
  Canvas& rootCanvas();

  // Sorting: a root canvas and one that overrides sorting use their own order, others the one of
  // the canvas above.
  bool overrideSorting = false;
  int sortingOrder() const;
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // A nested canvas reads its root's scale factor.
  float scaleFactor() const;
  // Changing it marks every graphic below dirty (texts lay out at the scaled size).
  void SetScaleFactor(float factor);
  float referencePixelsPerUnit() const;
  void SetReferencePixelsPerUnit(float ppu);

  // The camera of the screen-with-camera and world modes; none draws the screen modes as overlay.
  Ref<Camera> worldCamera;
  float planeDistance = 100;

  // The screen rectangle the canvas covers, in pixels: the camera's in the screen-with-camera mode
  // with a camera, else the screen.
  Rect pixelRect() const;
  RectTransform& rectTransform() const;

  // The graphics this canvas draws, in draw order, as of the last canvas update.
  const std::vector<Graphic*>& graphics() const { return graphics_; }

  // The enabled canvases, in the order they were enabled.
  static const std::vector<Canvas*>& EnabledCanvases();
  // "Update all canvases now": one canvas update at once (see host/ui/canvas_update.h).
  static void ForceUpdateCanvases();

  // Steps of the canvas update.
  static void UpdateRootCanvases();
  static void UpdateDrawOrder();
  // The enabled canvas on an object, or none.
  static Canvas* EnabledCanvasOn(const GameObject& object);
  // The nearest enabled canvas on `object` or above it, or none.
  static Canvas* EnabledCanvasAbove(const GameObject& object);
  // Graphics that start and stop drawing.
  static void GraphicEnabled(Graphic& graphic);
  static void ForgetGraphic(Graphic& graphic);
  // Forgets every canvas (the host's reset, which destroys objects without their callbacks).
  static void ForgetAllCanvases();

 ~Canvas() override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // A root canvas in a screen mode follows the screen's size and the scale factor.
  void FitScreen();
  void MarkGraphicsDirty();

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  float scaleFactor_ = 1;
  float referencePixelsPerUnit_ = 100;
  std::vector<Graphic*> graphics_;
  // The object it was listed under when enabled (the key to unlist it by, also from the destructor).
  const GameObject* listedOn_ = nullptr;
};

}  // namespace host
