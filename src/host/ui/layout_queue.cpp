#include "host/ui/layout_queue.h"

#include <algorithm>
#include <memory>

#include "host/core/game_object.h"
#include "host/ui/canvas_cycle.h"
#include "host/ui/layout_element.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

template <class T>
bool HasEnabled(const GameObject& object) {
  for (T* t : object.GetAll<T>()) {
    auto* b = dynamic_cast<const Behaviour*>(t);
    if (b == nullptr || b->isActiveAndEnabled()) return true;
  }
  return false;
}

RectTransform* AsRect(GameObject* object) { return dynamic_cast<RectTransform*>(&object->transform()); }

// One pass over the object's behaviours for what a rebuild needs of it.
struct LayoutParts {
  std::vector<ILayoutElement*> elements;
  std::vector<ILayoutController*> controllers;
  bool hasGroup = false;

  LayoutParts(const GameObject& object, bool wantElements) {
    for (Behaviour* b : object.GetAll<Behaviour>()) {
      if (wantElements) {
        if (dynamic_cast<ILayoutGroup*>(b) != nullptr) hasGroup = true;
        if (!b->isActiveAndEnabled()) continue;
        if (auto* e = dynamic_cast<ILayoutElement*>(b)) elements.push_back(e);
      } else if (b->isActiveAndEnabled()) {
        auto* c = dynamic_cast<ILayoutController*>(b);
        if (c == nullptr) continue;
        // A self controller sizes the rectangle before a group places its children in it.
        if (dynamic_cast<ILayoutSelfController*>(c) != nullptr) {
          controllers.insert(controllers.begin() + selfControllers++, c);
        } else {
          controllers.push_back(c);
        }
      }
    }
  }
  std::ptrdiff_t selfControllers = 0;
};

// The elements of the input calls, children before parents.
void CollectInputs(RectTransform& rect, std::vector<ILayoutElement*>& out) {
  const GameObject& object = rect.gameObject();
  const LayoutParts parts(object, true);
  if (parts.elements.empty() && !parts.hasGroup) return;
  for (GameObject* child : object.Children()) {
    if (RectTransform* r = AsRect(child)) CollectInputs(*r, out);
  }
  out.insert(out.end(), parts.elements.begin(), parts.elements.end());
}

// The controllers of the placement calls, parents before children.
void CollectPlacements(RectTransform& rect, std::vector<ILayoutController*>& out) {
  const GameObject& object = rect.gameObject();
  const LayoutParts parts(object, false);
  if (parts.controllers.empty()) return;
  out.insert(out.end(), parts.controllers.begin(), parts.controllers.end());
  for (GameObject* child : object.Children()) {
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
    if (r == nullptr || !p->activeInHierarchy() || !HasEnabled<ILayoutGroup>(*p)) break;
    layoutRoot = r;
  }
  if (layoutRoot == &rect && (!self.activeInHierarchy() || !HasEnabled<ILayoutController>(self))) return;

  auto& entries = detail::CanvasCycle::Ensure().layoutEntries;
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
  std::vector<ILayoutElement*> elements;
  CollectInputs(root, elements);
  for (ILayoutElement* e : elements) e->CalculateLayoutInputHorizontal();
  for (ILayoutElement* e : elements) e->CalculateLayoutInputVertical();
  std::vector<ILayoutController*> controllers;
  CollectPlacements(root, controllers);
  for (ILayoutController* c : controllers) c->SetLayoutHorizontal();
  for (ILayoutController* c : controllers) c->SetLayoutVertical();
}

Transform* LayoutQueue::elementTransform() const { return root_.get(); }

bool LayoutQueue::IsElementDestroyed() const { return root_.get() == nullptr; }

}  // namespace host
