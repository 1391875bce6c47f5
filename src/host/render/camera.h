#pragma once
// An orthographic camera: it looks along its object's forward axis (+z turned by the object's
// rotation) at a box orthographicSize world units above and below its position, as wide as its
// aspect makes it, and shows that box in its viewport: a rectangle of the screen given in 0..1
// of the screen's width and height. Nothing draws yet; the camera answers the conversions between
// world points and screen pixels.

#include <optional>
#include <vector>

#include "host/core/component.h"
#include "host/core/layers.h"
#include "host/core/object.h"
#include "host/math/rect.h"
#include "host/math/vector.h"

namespace host {

// What a camera renders besides its colour image (flags).
enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };

// A half-line in the world: where it starts and its unit direction.
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
};

class Camera : public Behaviour {
 public:
  // The extra textures it renders; nothing draws them yet, the flags are kept for the render stage.
  DepthTextureMode depthTextureMode = DepthTextureMode::None;
  // Half the height of the view in world units.
  float orthographicSize = 5;
  // Cameras draw in rising depth: a higher one is drawn over a lower one.
  float depth = 0;
  // The viewport, in 0..1 of the screen; the part outside the screen is cut off.
  Rect rect{0, 0, 1, 1};
  // Overlay cameras drawn right after this one, in this order, over what it drew (the UI over the
  // island). A camera in the stack of a drawn camera is drawn only there, not on its own.
  std::vector<Ref<Camera>> cameraStack;
  // The layers whose sprite and particle renderers it draws (a UI camera draws none of the
  // island's); canvases draw through their own camera whatever their layer.
  LayerMask cullingMask = LayerMask::Everything();

  // The viewport in screen pixels.
  Rect pixelRect() const;
  // Width over height: the viewport's unless set; 1 for a viewport without height.
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_.reset(); }

  // The camera object's world position.
  Vector3 position() const;

  // A world point to screen pixels (from the screen's bottom-left corner); z is the distance in
  // front of the camera. With an orthographic size of 0 every point maps to the viewport's centre.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Screen pixels (z: the distance in front of the camera) to a world point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // The ray through a screen point: from the point on the camera's plane along the direction the
  // camera looks (an orthographic camera's rays are all parallel).
  Ray ScreenPointToRay(Vector2 screen) const;

 private:
  std::optional<float> aspect_;
};

}  // namespace host
