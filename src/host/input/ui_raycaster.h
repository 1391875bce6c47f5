#pragma once
// Raycasts against the graphics of one canvas (the canvas on the raycaster's object). A hit is a
// graphic that is a raycast target, enabled on an active object and drawn by the canvas, whose
// rectangle holds the point, inside every rect mask above it and not under a canvas group that
// blocks no raycasts. Screen points become world points through the canvas's camera (screen
// pixels themselves for an overlay canvas). Disabling the raycaster takes its canvas out of input.

#include <cstdint>
#include <vector>

#include "host/input/pointer_data.h"
#include "host/input/raycaster.h"
#include "host/math/quaternion.h"
#include "host/math/rect.h"

namespace host {

class Camera;
class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class Transform;

class UiRaycaster : public BaseRaycaster {
 public:
  Canvas* canvas() const;
  // The camera screen points go through, or none for an overlay canvas.
  Camera* eventCamera() const override;
  int sortingOrder() const;

  // Adds the hits at `data.position`, topmost first.
  void Raycast(const PointerData& data, std::vector<RaycastResult>& results) override;

  // The enabled raycasters, in the order they were enabled.
  static const std::vector<UiRaycaster*>& Enabled();

  ~UiRaycaster() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The placements below the canvas, copied out of the scattered transforms so that a raycast
  // reads compact arrays. The nodes (the transforms from the canvas down to its graphics) are
  // found again when the host's hierarchy version, the canvas or its list of graphics changed,
  // and their values read again when the placement version moved (the canvas's rectangle is a
  // placement too). A graphic's own state (raycast target, enabled, depth) and the masks and
  // groups above it are read live, for the graphics whose rectangle holds the point only.
  struct Node {
    Vector3 position;  // local position
    Quaternion inverseRotation;
    Vector3 scale;
    int parent;  // index of the parent's node, -1 for the canvas
    bool rotated;
    bool scaled;  // a scale other than 1 on some axis
  };
  // Where a node's values come from.
  struct NodeSource {
    const Transform* transform;
    const RectTransform* rectTransform;  // the same, or none for a plain transform
    Rect rect;                           // its rectangle (size zero for a plain transform)
  };
  struct Target {
    Graphic* graphic;
    uint32_t node;
    Rect rect;  // in the graphic's local space
  };
  // A graphic's transform and parent object, gathered before the tree is walked.
  struct BuildItem {
    const RectTransform* transform;
    const GameObject* parent;
  };
  void FindNodes(const Canvas& c);
  void ReadNodes(const Rect& canvasRect);

  std::vector<Node> nodes_;
  std::vector<NodeSource> sources_;
  std::vector<Target> targets_;  // in draw order
  std::vector<Vector3> locals_;  // the ray's point in each node's space, per raycast
  std::vector<Graphic*> cachedGraphics_;
  std::vector<BuildItem> buildItems_;  // kept for its storage
  const Canvas* cachedCanvas_ = nullptr;
  uint64_t cachedHierarchy_ = 0;
  uint64_t cachedPlacement_ = 0;
  bool nodesRead_ = false;
};

}  // namespace host
