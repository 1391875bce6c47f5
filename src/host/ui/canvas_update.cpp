#include "host/ui/canvas_update.h"

#include <algorithm>
#include <exception>

#include "host/core/log.h"
#include "host/core/transform.h"
#include "host/ui/canvas.h"

namespace host {
namespace {

struct Queues {
  std::vector<ICanvasElement*> layout, graphic;
  // Queued while the same queue was being rebuilt: for the next update.
  std::vector<ICanvasElement*> laterLayout, laterGraphic;
  bool rebuildingLayout = false, rebuildingGraphics = false, updating = false;
};

// Never freed: graphics torn down with the host at exit still unregister safely.
Queues& Q() {
  static Queues* q = new Queues;
  return *q;
}

bool Contains(const std::vector<ICanvasElement*>& v, const ICanvasElement* e) {
  return std::find(v.begin(), v.end(), e) != v.end();
}

bool Add(std::vector<ICanvasElement*>& v, ICanvasElement& e) {
  if (Contains(v, &e)) return false;
  v.push_back(&e);
  return true;
}

void Remove(std::vector<ICanvasElement*>& v, const ICanvasElement* e) { std::erase(v, e); }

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
  if (q.rebuildingLayout) return Add(q.laterLayout, element);
  return Add(q.layout, element);
}

bool CanvasUpdateRegistry::RegisterForGraphicRebuild(ICanvasElement& element) {
  Queues& q = Q();
  if (q.rebuildingGraphics) return Add(q.laterGraphic, element);
  return Add(q.graphic, element);
}

void CanvasUpdateRegistry::Unregister(ICanvasElement& element) {
  Queues& q = Q();
  // Null the slot rather than erase it while a rebuild walks the queue.
  for (auto* v : {&q.layout, &q.graphic}) std::replace(v->begin(), v->end(), &element, static_cast<ICanvasElement*>(nullptr));
  Remove(q.laterLayout, &element);
  Remove(q.laterGraphic, &element);
}

bool CanvasUpdateRegistry::IsQueuedForLayout(const ICanvasElement& e) {
  return Contains(Q().layout, &e) || Contains(Q().laterLayout, &e);
}
bool CanvasUpdateRegistry::IsQueuedForGraphic(const ICanvasElement& e) {
  return Contains(Q().graphic, &e) || Contains(Q().laterGraphic, &e);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() { return Q().rebuildingLayout; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return Q().rebuildingGraphics; }

void CanvasUpdateRegistry::PerformUpdate() {
  Queues& q = Q();
  if (q.updating) return;
  q.updating = true;
  Canvas::UpdateRootCanvases();

  auto alive = [](ICanvasElement* e) { return e != nullptr && !e->IsElementDestroyed(); };
  q.rebuildingLayout = true;
  std::erase_if(q.layout, [&](ICanvasElement* e) { return !alive(e); });
  std::stable_sort(q.layout.begin(), q.layout.end(),
                   [](const ICanvasElement* a, const ICanvasElement* b) { return Depth(a) < Depth(b); });
  for (CanvasUpdate stage : {CanvasUpdate::PreLayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout}) {
    for (size_t i = 0; i < q.layout.size(); ++i) {
      if (alive(q.layout[i])) Guarded([&] { q.layout[i]->Rebuild(stage); });
    }
  }
  for (size_t i = 0; i < q.layout.size(); ++i) {
    if (alive(q.layout[i])) Guarded([&] { q.layout[i]->LayoutComplete(); });
  }
  q.layout.clear();
  q.layout.swap(q.laterLayout);
  q.rebuildingLayout = false;

  q.rebuildingGraphics = true;
  for (size_t i = 0; i < q.graphic.size(); ++i) {
    if (alive(q.graphic[i])) Guarded([&] { q.graphic[i]->Rebuild(CanvasUpdate::PreRender); });
  }
  for (size_t i = 0; i < q.graphic.size(); ++i) {
    if (alive(q.graphic[i])) Guarded([&] { q.graphic[i]->GraphicUpdateComplete(); });
  }
  q.graphic.clear();
  q.graphic.swap(q.laterGraphic);
  q.rebuildingGraphics = false;

  Canvas::UpdateDrawOrder();
  q.updating = false;
}

void CanvasUpdateRegistry::Reset() {
  Q() = Queues{};
  Canvas::ForgetAllCanvases();
}

}  // namespace host
