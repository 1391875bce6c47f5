#pragma once
// The canvas update cycle: once a frame, after the late per-frame callbacks, the elements queued for
// a layout rebuild are rebuilt (pre-layout, layout and post-layout stages, parents before children)
// and told that layout is complete; then the elements queued for a graphic rebuild rebuild at the
// pre-render stage (meshes, mesh effects, text generation) and are told that graphics are complete.
//
// An element queued twice is rebuilt once. An element that reports itself destroyed is dropped
// unrun. One queued while its queue is being rebuilt (itself included) is rebuilt in the next
// update; graphics queued
// during the layout stages are rebuilt in the same update. An exception from an element is logged
// and the update goes on. Elements unregister themselves before they go away.

#include <cstddef>
#include <vector>

namespace host {

class Transform;

enum class CanvasUpdate { PreLayout = 0, Layout = 1, PostLayout = 2, PreRender = 3 };

class ICanvasElement {
 public:
  virtual ~ICanvasElement() = default;
  virtual void Rebuild(CanvasUpdate stage) = 0;
  // The transform the element works on; its depth in the hierarchy orders the layout rebuild.
  virtual Transform* elementTransform() const = 0;
  virtual void LayoutComplete() = 0;
  virtual void GraphicUpdateComplete() = 0;
  virtual bool IsElementDestroyed() const = 0;
};

class CanvasUpdateRegistry {
 public:
  // False when the element was queued already.
  static bool RegisterForLayoutRebuild(ICanvasElement& element);
  static bool RegisterForGraphicRebuild(ICanvasElement& element);
  // Takes the element out of both queues.
  static void Unregister(ICanvasElement& element);
  static bool IsQueuedForLayout(const ICanvasElement& element);
  static bool IsQueuedForGraphic(const ICanvasElement& element);

  static bool IsRebuildingLayout();
  static bool IsRebuildingGraphics();

  // One update of every canvas: root canvases follow the screen, the layout queue, the graphic
  // queue, then the canvases' draw order. The host runs it each frame; "update all canvases now"
  // runs it at once (nothing happens when called from inside an update).
  static void PerformUpdate();

  // Forgets every queued element and enabled canvas. The queues are a service of the running host
  // (Host::Services), so Host::ResetForTesting empties them as well.
  static void Reset();
};

}  // namespace host
