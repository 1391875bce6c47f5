#include "host/ui/layout_queue.h"

#include <algorithm>
#include <memory>

#include "host/core/fast_cast.h"
#include "host/core/game_object.h"
#include "host/ui/canvas_cycle.h"
#include "host/ui/layout_element.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

RectTransform* AsRect(GameObject* object) { return FastCast<RectTransform>(&object->transform()); }

// The elements of the input calls, children before parents.
void CollectInputs(RectTransform& rect, std::vector<ILayoutElement*>& out) {
  const LayoutComponents& parts = rect.layoutComponents();
  const size_t before = out.size();
  for (const auto& e : parts.elements) {
    if (e.on()) out.push_back(e.part);
  }
  if (out.size() == before && parts.groups.empty()) return;
  // Children before their parent: the parent's elements go after the children's.
  const size_t own = out.size();
  for (GameObject* child : rect.gameObject().Children()) {
    if (RectTransform* r = AsRect(child)) CollectInputs(*r, out);
  }
  std::rotate(out.begin() + static_cast<std::ptrdiff_t>(before), out.begin() + static_cast<std::ptrdiff_t>(own),
              out.end());
}

// The lists of one rebuild, kept for the next: a scrolling list rebuilds its layout every frame.
// A layout call may start a rebuild of its own, which borrows lists of its own.
template <class T>
class BorrowedList {
 public:
  BorrowedList() {
    if (!Spare().empty()) {
      list_ = std::move(Spare().back());
      Spare().pop_back();
    }
  }
  ~BorrowedList() {
    list_.clear();
    Spare().push_back(std::move(list_));
  }
  BorrowedList(const BorrowedList&) = delete;
  BorrowedList& operator=(const BorrowedList&) = delete;
  std::vector<T*>& operator*() { return list_; }

 private:
  static std::vector<std::vector<T*>>& Spare() {
    static std::vector<std::vector<T*>> spare;
    return spare;
  }
  std::vector<T*> list_;
};

// The controllers of the placement calls, parents before children.
void CollectPlacements(RectTransform& rect, std::vector<ILayoutController*>& out) {
  const size_t before = out.size();
  for (const auto& c : rect.layoutComponents().controllers) {
    if (c.on()) out.push_back(c.part);
  }
  if (out.size() == before) return;
  for (GameObject* child : rect.gameObject().Children()) {
    if (RectTransform* r = AsRect(child)) CollectPlacements(*r, out);
  }
}

}  // namespace

LayoutQueue::LayoutQueue(RectTransform& root) : root_(&root) {}

RectTransform* LayoutQueue::root() const { return root_.get(); }

void LayoutQueue::MarkLayoutForRebuild(RectTransform& rect) {
  GameObject& self = rect.gameObject();
  if (self.IsDestroyed()) return;
  RectTransform* layoutRoot = &rect;
  for (GameObject* p = self.Parent(); p != nullptr; p = p->Parent()) {
    RectTransform* r = AsRect(p);
    if (r == nullptr || !p->activeInHierarchy() || !r->layoutComponents().hasEnabledGroup()) break;
    layoutRoot = r;
  }
  if (layoutRoot == &rect && (!self.activeInHierarchy() || !rect.layoutComponents().hasEnabledController())) return;

  auto& entries = detail::CanvasCycle::Ensure().layoutEntries;
  // Entries of roots since destroyed pile up; sweep them now and then.
  static size_t sweepAt = 256;
  if (entries.size() >= sweepAt) {
    std::erase_if(entries, [](const auto& e) {
      return !e.second || (e.second->root() == nullptr && !CanvasUpdateRegistry::IsQueuedForLayout(*e.second));
    });
    sweepAt = std::max<size_t>(256, entries.size() * 2);
  }
  auto& entry = entries[layoutRoot];
  if (!entry || entry->root() != layoutRoot) {
    if (entry) CanvasUpdateRegistry::Unregister(*entry);
    entry = std::make_unique<LayoutQueue>(*layoutRoot);
  }
  CanvasUpdateRegistry::RegisterForLayoutRebuild(*entry);
}

void LayoutQueue::ForceRebuildLayoutImmediate(RectTransform& root) { Rebuild(root); }

void LayoutQueue::Rebuild(CanvasUpdate stage) {
  if (stage != CanvasUpdate::Layout) return;
  if (RectTransform* r = root_.get()) Rebuild(*r);
}

void LayoutQueue::Rebuild(RectTransform& root) {
  if (!root.gameObject().activeInHierarchy()) return;
  // The tree is read once per rebuild: layout calls place rectangles, they do not add components.
  BorrowedList<ILayoutElement> borrowedElements;
  std::vector<ILayoutElement*>& elements = *borrowedElements;
  CollectInputs(root, elements);
  for (ILayoutElement* e : elements) e->CalculateLayoutInputHorizontal();
  for (ILayoutElement* e : elements) e->CalculateLayoutInputVertical();
  BorrowedList<ILayoutController> borrowedControllers;
  std::vector<ILayoutController*>& controllers = *borrowedControllers;
  CollectPlacements(root, controllers);
  for (ILayoutController* c : controllers) c->SetLayoutHorizontal();
  for (ILayoutController* c : controllers) c->SetLayoutVertical();
}

Transform* LayoutQueue::elementTransform() const { return root_.get(); }

bool LayoutQueue::IsElementDestroyed() const { return root_.get() == nullptr; }

}  // namespace host
