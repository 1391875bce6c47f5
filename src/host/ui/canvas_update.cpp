/*
 * Keeps the layout and graphic queues and runs one canvas update over them. Registration files an
 * element in the current queue, or in the later one while that queue is being rebuilt.
 * PerformUpdate works through the layout queue by depth, then the graphic queue in queued order,
 * and swaps each later queue in once its own is done. All of it shares the running host's
 * CanvasCycle, whose flags steer registration and stop nested updates.
 */
#include "host/ui/canvas_update.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "host/core/frame_sort.h"
#include "host/core/log.h"
#include "host/core/transform.h"
#include "host/loop/host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_cycle.h"

namespace host {
namespace detail {

// The size before the push is the index the element is about to get, so the third one is stored
// with 2. A repeated add keeps the first place.
bool CanvasQueue::Add(ICanvasElement& e) {
  if (!members.try_emplace(&e, order.size()).second) return false;
  order.push_back(&e);
  return true;
}

// The order keeps its length, so the other members' places and a walk in progress stay valid. The
// slot check covers members marked kNotInOrder, which have no slot to null.
void CanvasQueue::Remove(const ICanvasElement* e) {
  auto it = members.find(e);
  if (it == members.end()) return;
  const size_t slot = it->second;
  if (slot < order.size() && order[slot] == e) order[slot] = nullptr;
  members.erase(it);
}

// Marks all members as out of the order, then gives those still in it their new place: members A,
// B, C with order {C, A} end as C 0, A 1, B kNotInOrder.
void CanvasQueue::Reindex() {
  for (auto& member : members) member.second = kNotInOrder;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] != nullptr) members.find(order[i])->second = i;
  }
}

void CanvasQueue::Clear() {
  order.clear();
  members.clear();
}

CanvasCycle* CanvasCycle::Find() { return Host::Get().Services().Get<CanvasCycle>(); }

CanvasCycle& CanvasCycle::Ensure() {
  ServiceRegistry& services = Host::Get().Services();
  if (CanvasCycle* cycle = services.Get<CanvasCycle>()) return *cycle;
  return services.Provide(std::make_unique<CanvasCycle>());
}

}  // namespace detail

namespace {

using detail::CanvasCycle;
using Queue = detail::CanvasQueue;

int Depth(const ICanvasElement* e) {
  int depth = 0;
  if (const Transform* t = e->elementTransform()) {
    for (const Transform* p = t->parent(); p != nullptr; p = p->parent()) ++depth;
  }
  return depth;
}

// An exception escaping from an element would leave the cycle's flags set, and every later update
// would return at once.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    EngineLog::Exception(e.what());
  } catch (...) {
    EngineLog::Exception("unknown exception");
  }
}

}  // namespace

bool CanvasUpdateRegistry::RegisterForLayoutRebuild(ICanvasElement& element) {
  CanvasCycle& q = CanvasCycle::Ensure();
  return (q.rebuildingLayout ? q.laterLayout : q.layout).Add(element);
}

bool CanvasUpdateRegistry::RegisterForGraphicRebuild(ICanvasElement& element) {
  CanvasCycle& q = CanvasCycle::Ensure();
  return (q.rebuildingGraphics ? q.laterGraphic : q.graphic).Add(element);
}

void CanvasUpdateRegistry::Unregister(ICanvasElement& element) {
  CanvasCycle* q = CanvasCycle::Find();
  if (q == nullptr) return;
  for (Queue* queue : {&q->layout, &q->graphic, &q->laterLayout, &q->laterGraphic}) queue->Remove(&element);
}

bool CanvasUpdateRegistry::IsQueuedForLayout(const ICanvasElement& e) {
  const CanvasCycle* q = CanvasCycle::Find();
  return q != nullptr && (q->layout.Contains(&e) || q->laterLayout.Contains(&e));
}
bool CanvasUpdateRegistry::IsQueuedForGraphic(const ICanvasElement& e) {
  const CanvasCycle* q = CanvasCycle::Find();
  return q != nullptr && (q->graphic.Contains(&e) || q->laterGraphic.Contains(&e));
}

bool CanvasUpdateRegistry::IsRebuildingLayout() {
  const CanvasCycle* q = CanvasCycle::Find();
  return q != nullptr && q->rebuildingLayout;
}
bool CanvasUpdateRegistry::IsRebuildingGraphics() {
  const CanvasCycle* q = CanvasCycle::Find();
  return q != nullptr && q->rebuildingGraphics;
}

void CanvasUpdateRegistry::PerformUpdate() {
  CanvasCycle& q = CanvasCycle::Ensure();
  if (q.updating) return;
  q.updating = true;
  Canvas::UpdateRootCanvases();

  auto alive = [](ICanvasElement* e) { return e != nullptr && !e->IsElementDestroyed(); };
  // Runs `call` on each live element of the queue; the queue may grow nulls meanwhile.
  auto each = [&](Queue& queue, auto&& call) {
    for (size_t i = 0; i < queue.order.size(); ++i) {
      ICanvasElement* e = queue.order[i];
      if (alive(e)) Guarded([&] { call(*e); });
    }
  };

  q.rebuildingLayout = true;
  // Pruned before the sort, whose comparison calls into both elements.
  std::erase_if(q.layout.order, [&](ICanvasElement* e) { return !alive(e); });
  FrameStableSort(q.layout.order.begin(), q.layout.order.end(),
                  [](const ICanvasElement* a, const ICanvasElement* b) { return Depth(a) < Depth(b); });
  // An element may unregister during the stages below; with its old place, Remove would miss its
  // slot and leave the pointer in the order.
  q.layout.Reindex();
  for (CanvasUpdate stage : {CanvasUpdate::PreLayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout}) {
    each(q.layout, [stage](ICanvasElement& e) { e.Rebuild(stage); });
  }
  each(q.layout, [](ICanvasElement& e) { e.LayoutComplete(); });
  q.layout.Clear();
  std::swap(q.layout, q.laterLayout);
  q.rebuildingLayout = false;

  q.rebuildingGraphics = true;
  each(q.graphic, [](ICanvasElement& e) { e.Rebuild(CanvasUpdate::PreRender); });
  each(q.graphic, [](ICanvasElement& e) { e.GraphicUpdateComplete(); });
  q.graphic.Clear();
  std::swap(q.graphic, q.laterGraphic);
  q.rebuildingGraphics = false;

  Canvas::UpdateDrawOrder();
  q.updating = false;
}

void CanvasUpdateRegistry::Reset() { Host::Get().Services().Remove<CanvasCycle>(); }

}  // namespace host
