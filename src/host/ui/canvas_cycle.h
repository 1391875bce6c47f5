#pragma once
// The state behind the canvas update cycle, kept as a service of the host (Host::Services), so a
// reset or another host starts with no queued elements, enabled canvases or layout roots. Only the
// UI's own sources use it; everything else goes through CanvasUpdateRegistry and Canvas.
//
// With no host made yet, Host::Get makes the process's host on first use, so a benchmark without
// a frame loop works on that host's cycle like any other caller.

#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/ui/canvas_update.h"
#include "host/ui/layout_queue.h"

namespace host {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

namespace detail {

// A queue in order, with a table of its members for the membership checks of large trees. The
// table's nodes come from the cycle's pool, which keeps them once cleared, so a steady redraw
// queues without allocating.
struct CanvasQueue {
  // The place of a member the rebuild dropped from the order (destroyed): still queued, until the
  // queue is cleared.
  static constexpr size_t kNotInOrder = static_cast<size_t>(-1);

  explicit CanvasQueue(std::pmr::memory_resource* pool) : members(pool) {}

  std::vector<ICanvasElement*> order;
  // Each member's place in `order`: taking one off found it by a search of the order, and a park
  // hiding its icons while thousands of graphics are queued made that the larger part of a hide.
  std::pmr::unordered_map<const ICanvasElement*, size_t> members;

  bool Contains(const ICanvasElement* e) const { return members.count(e) != 0; }
  bool Add(ICanvasElement& e);
  // Nulls the slot, as a rebuild may be walking the queue.
  void Remove(const ICanvasElement* e);
  // After the order was pruned or sorted: the members' places follow it.
  void Reindex();
  void Clear();
};

struct CanvasCycle {
  // Shared by the four queues, so swapping two queues hands their nodes over instead of copying
  // them. Declared first, so it outlives them.
  std::pmr::unsynchronized_pool_resource queuePool;
  CanvasQueue layout{&queuePool}, graphic{&queuePool};
  // Queued while the same queue was being rebuilt: for the next update.
  CanvasQueue laterLayout{&queuePool}, laterGraphic{&queuePool};
  bool rebuildingLayout = false, rebuildingGraphics = false, updating = false;

  std::vector<Canvas*> enabledCanvases;
  // The same canvases by the object they are on, each object's in enabled order: the draw order
  // asks of every object whether it holds one, and a park enables hundreds.
  std::unordered_map<const GameObject*, std::vector<Canvas*>> enabledCanvasesByObject;
  // The canvases' graphic lists are collected again only after a canvas, a graphic, an object's
  // active state or the hierarchy changed: a steady park frame changes none of them, and walking
  // every canvas's objects each frame was half of it.
  bool drawOrderStale = true;
  // The enabled graphics by object, so the draw order needs no component search. Its entries come
  // from a pool of their own: a list's rows disable and enable their graphics as they scroll.
  std::pmr::unsynchronized_pool_resource graphicPool;
  std::pmr::unordered_map<const GameObject*, std::pmr::vector<Graphic*>> liveGraphics{&graphicPool};
  // One layout queue entry per layout root, kept for reuse; an entry whose root is gone is replaced.
  std::unordered_map<const RectTransform*, std::unique_ptr<LayoutQueue>> layoutEntries;

  // The running host's cycle, or nullptr when nothing has used it since the host's last reset.
  // Lookups and removals use this, so a graphic freed by the reset itself does not bring the cycle
  // back.
  static CanvasCycle* Find();
  // The running host's cycle, made on first use.
  static CanvasCycle& Ensure();
};

}  // namespace detail
}  // namespace host
