#include "host/ui/canvas_update.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "host/core/log.h"
#include "host/core/transform.h"
#include "host/ui/canvas.h"

namespace host {
namespace {

// A queue in order, with a set for the membership checks of large trees.
struct Queue {
  std::vector<ICanvasElement*> order;
  std::unordered_set<const ICanvasElement*> members;

  bool Contains(const ICanvasElement* e) const { return members.count(e) != 0; }
  bool Add(ICanvasElement& e) {
    if (!members.insert(&e).second) return false;
    order.push_back(&e);
    return true;
  }
  // Nulls the slot, as a rebuild may be walking the queue.
  void Remove(const ICanvasElement* e) {
    if (members.erase(e) == 0) return;
    std::replace(order.begin(), order.end(), const_cast<ICanvasElement*>(e), static_cast<ICanvasElement*>(nullptr));
  }
  void Clear() {
    order.clear();
    members.clear();
  }
};

struct Queues {
  Queue layout, graphic;
  // Queued while the same queue was being rebuilt: for the next update.
  Queue laterLayout, laterGraphic;
  bool rebuildingLayout = false, rebuildingGraphics = false, updating = false;
};

// Never freed: graphics torn down with the host at exit still unregister safely.
Queues& Q() {
  static Queues* q = new Queues;
  return *q;
}

int Depth(const ICanvasElement* e) {
  int depth = 0;
  if (const Transform* t = e->elementTransform()) {
    for (const Transform* p = t->parent(); p != nullptr; p = p->parent()) ++depth;
  }
  return depth;
}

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
  Queues& q = Q();
  return (q.rebuildingLayout ? q.laterLayout : q.layout).Add(element);
}

bool CanvasUpdateRegistry::RegisterForGraphicRebuild(ICanvasElement& element) {
  Queues& q = Q();
  return (q.rebuildingGraphics ? q.laterGraphic : q.graphic).Add(element);
}

void CanvasUpdateRegistry::Unregister(ICanvasElement& element) {
  Queues& q = Q();
  for (Queue* queue : {&q.layout, &q.graphic, &q.laterLayout, &q.laterGraphic}) queue->Remove(&element);
}

bool CanvasUpdateRegistry::IsQueuedForLayout(const ICanvasElement& e) {
  return Q().layout.Contains(&e) || Q().laterLayout.Contains(&e);
}
bool CanvasUpdateRegistry::IsQueuedForGraphic(const ICanvasElement& e) {
  return Q().graphic.Contains(&e) || Q().laterGraphic.Contains(&e);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() { return Q().rebuildingLayout; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return Q().rebuildingGraphics; }

void CanvasUpdateRegistry::PerformUpdate() {
  Queues& q = Q();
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
  std::erase_if(q.layout.order, [&](ICanvasElement* e) { return !alive(e); });
  std::stable_sort(q.layout.order.begin(), q.layout.order.end(),
                   [](const ICanvasElement* a, const ICanvasElement* b) { return Depth(a) < Depth(b); });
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

void CanvasUpdateRegistry::Reset() {
  Q() = Queues{};
  Canvas::ForgetAllCanvases();
}

}  // namespace host
