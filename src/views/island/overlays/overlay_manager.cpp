/*
 * Places interface overlays over scene objects and keeps them aligned, stacked and switchable. A
 * creation call goes through LinkOf, which finds or makes the link and its holder, and then
 * Instantiate, which puts the template's instance under that holder. On later frames a moved
 * object makes its link rewrite the holder's placement and mark the sorter dirty; the sorter's
 * late-frame pass then reorders the holders once, however many links marked it. Placement stamps
 * let both steps skip work when nothing moved. Links, holders and sorter refer to each other
 * through host::Ref and are tested before use, since each can be destroyed separately.
 */
#include "views/island/overlays/overlay_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <string>
#include <utility>

#include "host/core/log.h"
#include "host/input/colliders2d.h"
#include "host/render/sprite_renderer.h"

namespace fernwake::views {

// ---- OverlayLink -------------------------------------------------------------------------------

namespace {

// Compares stored bytes, not values: 0.0f and -0.0f count as different, and a NaN with the same
// bits counts as equal. A false mismatch costs one repeated write of the placement, while a match
// means the inputs really are identical.
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The linked object's world box: its renderer's, else its 2D collider's; none without either.
std::optional<host::Bounds> LinkedBounds(const host::GameObject& linked) {
  if (const auto* renderer = linked.Get<host::Renderer>()) return renderer->bounds();
  if (const auto* collider = linked.Get<host::Collider2D>()) return collider->bounds();
  return std::nullopt;
}

}  // namespace

// Both references are stored before the positioning call, which returns early without a holder and
// marks the order dirty through the sorter.
void OverlayLink::Initialize(host::RectTransform& holder, OverlayLinkSorter& sorter) {
  _overlayParent = &holder;
  _overlayLinkSorter = &sorter;
  sorter.AddOverlayLink(*this);
  UpdateOverlayPosition();
}

// Without a holder the value is 0. The holder pointer is compared along with the stamp because two
// different holders could carry the same stamp number.
float OverlayLink::SortingValue() const {
  host::RectTransform* holder = _overlayParent.get();
  if (holder == nullptr) return 0.0f;
  // The stamp moves with every write to the holder's placement or a parent's, so an unchanged
  // stamp on the same holder gives the same world y.
  if (holder != _sortingHolder || holder->placementStamp() != _sortingStamp) {
    _sortingValue = holder->position().y;
    _sortingHolder = holder;
    _sortingStamp = holder->placementStamp();
  }
  return _sortingValue;
}

void OverlayLink::UpdateOverlayPosition() {
  host::RectTransform* holder = _overlayParent.get();
  if (holder == nullptr) return;
  // The box is read afresh on each call. An object with neither component logs an error and leaves
  // the holder where it was, and the sorter is not marked.
  const std::optional<host::Bounds> bounds = LinkedBounds(gameObject());
  if (!bounds) {
    host::EngineLog::Error("[OverlayLink] The linked object '" + gameObject().name +
                           "' has neither a Renderer nor a Collider2D");
    return;
  }
  const host::Quaternion rotation = gameObject().transform().rotation();
  // The first frame finds every new object changed, just after its link placed the holder: the
  // same writes again would give the same placement, so they are left out (bit for bit equal
  // inputs only, and only while nothing else has moved the holder or its parents).
  const bool unchanged = _placed.holder == holder && _placed.stamp == holder->placementStamp() &&
                         SameBits(_placed.bounds, *bounds) && SameBits(_placed.rotation, rotation);
  if (!unchanged) {
    // The centre becomes the world position, and the extents are half sizes, hence the doubling:
    // extents of 1.5 by 2 give a holder 3 wide and 4 high.
    holder->SetPosition(bounds->center);
    holder->SetSizeWithCurrentAnchors(host::RectTransform::Axis::Horizontal, bounds->extents.x * 2.0f);
    holder->SetSizeWithCurrentAnchors(host::RectTransform::Axis::Vertical, bounds->extents.y * 2.0f);
    holder->SetRotation(rotation);
    // The stamp is taken after the last write, because the writes above move it; one taken earlier
    // would not match at the next call and the skip would not work.
    _placed = {holder, holder->placementStamp(), *bounds, rotation};
  }
  // Marked even when the writes were skipped. The sorter then asks SortingValue for each y, which
  // for a holder that has not moved is just a stamp comparison.
  if (OverlayLinkSorter* sorter = _overlayLinkSorter.get()) sorter->SetOrderDirty();
}

void OverlayLink::OnEnable() {
  // Before Initialize has set a holder, both this block and the positioning below do nothing.
  // Afterwards the holder is switched on first and then placed, so it catches up with movement
  // made while the object was disabled.
  if (host::RectTransform* holder = _overlayParent.get(); holder != nullptr && !holder->gameObject().activeSelf()) {
    holder->gameObject().SetActive(true);
  }
  UpdateOverlayPosition();
}

void OverlayLink::OnDisable() {
  if (host::RectTransform* holder = _overlayParent.get(); holder != nullptr && holder->gameObject().activeSelf()) {
    holder->gameObject().SetActive(false);
  }
}

// The changed flag belongs to the linked object's transform and is cleared once the holder has
// been placed. Left set, it would run the positioning again on every frame.
void OverlayLink::OnFrame() {
  host::Transform& linked = gameObject().transform();
  if (!linked.hasChanged()) return;
  UpdateOverlayPosition();
  linked.SetHasChanged(false);
}

// The overlays are children of the holder, so they go with it. Either reference may already be
// empty when a whole scene is torn down, so each is tested separately.
void OverlayLink::OnDestroy() {
  if (host::RectTransform* holder = _overlayParent.get()) host::Destroy(holder->gameObject());
  if (OverlayLinkSorter* sorter = _overlayLinkSorter.get()) sorter->RemoveOverlayLink(*this);
}

// ---- OverlayLinkSorter -------------------------------------------------------------------------

void OverlayLinkSorter::AddOverlayLink(OverlayLink& link) {
  // Numbers are handed out once and not reused, so ties keep their order after removals: links 0,
  // 1 and 2 with 1 removed and another added give 0, 2, 3.
  _overlayLinks.emplace_back(&link);
  _added.push_back(_nextAdded++);
  _linksChanged = true;
  _isOrderDirty = true;
}

void OverlayLinkSorter::RemoveOverlayLink(OverlayLink& link) {
  auto it = std::find_if(_overlayLinks.begin(), _overlayLinks.end(),
                         [&](const host::Ref<OverlayLink>& l) { return l.get() == &link; });
  if (it != _overlayLinks.end()) {
    // The parallel entry goes first, because its index is computed from the iterator, which the
    // erase on the next line invalidates.
    _added.erase(_added.begin() + (it - _overlayLinks.begin()));
    _overlayLinks.erase(it);
  }
  // Forces SortAll at the next sort. The last order holds raw link pointers, and Resort would
  // follow the one just removed.
  _linksChanged = true;
  _isOrderDirty = true;
}

void OverlayLinkSorter::SortAll() {
  _sorted.clear();
  _sorted.reserve(_overlayLinks.size());
  for (size_t i = 0; i < _overlayLinks.size(); ++i) {
    // Used without a null test: SortOverlayLinks has dropped the dead links before this runs. A
    // live link without a holder is left out of the order.
    OverlayLink* link = _overlayLinks[i].get();
    if (host::RectTransform* holder = link->OverlayParent())
      _sorted.push_back({link->SortingValue(), _added[i], link, &holder->gameObject()});
  }
  std::stable_sort(_sorted.begin(), _sorted.end(), [](const Sorted& a, const Sorted& b) { return a.y < b.y; });
}

bool OverlayLinkSorter::Resort() {
  // The raw link pointers are still valid here, because this runs when no link was added, removed
  // or found dead since the last order. Returning false midway may leave some y values updated and
  // others not, which does no harm since SortAll starts from an empty list.
  for (Sorted& entry : _sorted) {
    host::RectTransform* holder = entry.link->OverlayParent();
    if (holder == nullptr || &holder->gameObject() != entry.holder) return false;
    entry.y = entry.link->SortingValue();
    if (std::isnan(entry.y)) return false;
  }
  // By y, then by the order of adding: the order a stable sort of the links gives. Few links
  // move between two sorts, so insertion into the last order is close to one pass.
  const auto before = [](const Sorted& a, const Sorted& b) { return a.y < b.y || (a.y == b.y && a.added < b.added); };
  // Example: y values 1, 2, 3 whose first holder moved to 2.5 read 2.5, 2, 3. At i = 1 the 2 comes
  // before 2.5, so one shift gives 2, 2.5, 3, and the last entry is already in place.
  for (size_t i = 1; i < _sorted.size(); ++i) {
    if (!before(_sorted[i], _sorted[i - 1])) continue;
    Sorted moving = _sorted[i];
    size_t j = i;
    for (; j > 0 && before(moving, _sorted[j - 1]); --j) _sorted[j] = _sorted[j - 1];
    _sorted[j] = moving;
  }
  return true;
}

void OverlayLinkSorter::SortOverlayLinks() {
  if (!_isOrderDirty) return;
  // Cleared before the work, so a mark made while sorting is kept for the next pass.
  _isOrderDirty = false;
  // Walks backwards so that an erase does not shift the entries still to be visited. Both lists
  // lose the same index, which keeps them parallel.
  for (size_t i = _overlayLinks.size(); i-- > 0;) {
    if (_overlayLinks[i]) continue;
    _overlayLinks.erase(_overlayLinks.begin() + static_cast<std::ptrdiff_t>(i));
    _added.erase(_added.begin() + static_cast<std::ptrdiff_t>(i));
    _linksChanged = true;
  }
  // The holders of the links with none were left out of the last order; one may have come since.
  if (!_linksChanged && _sorted.size() != _overlayLinks.size()) _linksChanged = true;
  if (_linksChanged || !Resort()) SortAll();
  _linksChanged = false;
  // Moving each holder to the front in ascending order leaves, per parent, the holders first in
  // descending order and the other children after them in their old order; the host reaches the
  // same order in one pass.
  std::vector<std::pair<host::GameObject*, std::vector<host::GameObject*>>> byParent;
  // Holders with y 1, 2 and 3 are collected here as 3, 2, 1, and that is the child order each
  // parent receives.
  for (auto it = _sorted.rbegin(); it != _sorted.rend(); ++it) {
    host::GameObject* parent = it->holder->Parent();
    auto group = std::find_if(byParent.begin(), byParent.end(), [&](const auto& g) { return g.first == parent; });
    if (group == byParent.end()) {
      byParent.emplace_back(parent, std::vector<host::GameObject*>{});
      // The iterator is taken again because emplace_back may have moved the vector's storage.
      group = byParent.end() - 1;
    }
    group->second.push_back(it->holder);
  }
  for (const auto& [parent, holders] : byParent) {
    // Holders without a parent form a group of their own under null, and their order is left
    // alone.
    if (parent != nullptr) parent->MoveChildrenToFront(holders);
  }
}

// ---- OverlayManager ----------------------------------------------------------------------------

void OverlayManager::Initialize(island::InputDisableRequestHandler* inputDisableRequestHandler,
                                app::InputHandlerFlags flags) {
  // Leaves the earlier handler before joining the new one, so repeated calls do not keep this
  // registered twice. The flags are stored before registering, so a handler that asks for Flags()
  // right then gets the new value.
  if (island::InputDisableRequestHandler* old = _inputDisableRequestHandler.get()) old->UnregisterInputHandler(this);
  _inputDisableRequestHandler = inputDisableRequestHandler;
  _flags = flags;
  if (inputDisableRequestHandler != nullptr) inputDisableRequestHandler->RegisterInputHandler(this);
}

void OverlayManager::OnDestroy() {
  // The handler was given a pointer to this object, which must not stay registered once the
  // manager is gone.
  if (island::InputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) {
    handler->UnregisterInputHandler(this);
  }
}

// A second overlay for the same object finds the existing link and shares its holder. For a new
// one the holder gets its parent before Initialize, so the first world placement is written under
// its final parent.
OverlayLink& OverlayManager::LinkOf(host::GameObject& linkedObject) {
  if (OverlayLink* link = linkedObject.Get<OverlayLink>()) return *link;
  OverlayLink& link = linkedObject.Add<OverlayLink>();
  host::GameObject& holderObject = host::GameObject::Create("Overlay(" + linkedObject.name + ")");
  host::RectTransform& holder = holderObject.Add<host::RectTransform>();
  holderObject.SetParent(&gameObject());
  if (OverlayLinkSorter* sorter = Sorter()) {
    link.Initialize(holder, *sorter);
  } else {
    host::EngineLog::Error("[OverlayManager] No OverlayLinkSorter: the holder of '" + linkedObject.name +
                           "' is not sorted");
  }
  return link;
}

host::GameObject* OverlayManager::Instantiate(host::GameObject& linkedObject, const host::TemplateBase& overlayTemplate) {
  OverlayLink& link = LinkOf(linkedObject);
  host::RectTransform* holder = link.OverlayParent();
  // When the link has no holder, the instance goes under the manager's own node.
  host::GameObject* parent = holder != nullptr ? &holder->gameObject() : &gameObject();
  host::GameObject& instance = host::TemplateInstancer::Instantiate(overlayTemplate, parent).gameObject();
  if (instance.Get<host::RectTransform>() == nullptr) {
    host::EngineLog::Error("[OverlayManager] The overlay template '" + overlayTemplate.name() +
                           "' has no RectTransform");
    // The instance alone is destroyed; link and holder stay for the object's next overlay.
    host::DestroyNow(instance);
    return nullptr;
  }
  return &instance;
}

// None also when the instance exists but carries no Overlay component; in that case nothing is
// logged and the instance stays under its holder.
Overlay* OverlayManager::CreateOverlay(host::GameObject& linkedObject, const host::TemplateBase& overlayTemplate) {
  host::GameObject* instance = Instantiate(linkedObject, overlayTemplate);
  return instance != nullptr ? instance->Get<Overlay>() : nullptr;
}

// Called by the templated CreateOverlay in the header, which therefore needs no logging include.
void OverlayManager::LogMissingComponent(const host::TemplateBase& overlayTemplate) {
  host::EngineLog::Error("[OverlayManager] The overlay template '" + overlayTemplate.name() +
                         "' lacks the requested component");
}

void OverlayManager::DisableInput() {
  // The flag and the raycaster change before the event, so a listener that asks
  // InteractionDisabled() sees the new state. Without a raycaster the flag and the event still
  // work.
  _interactionDisabled = true;
  if (host::UiRaycaster* raycaster = _parts.raycaster.get()) raycaster->SetEnabled(false);
  InteractionEnabledChangedEvent.Raise(false);
}

void OverlayManager::EnableInput() {
  _interactionDisabled = false;
  if (host::UiRaycaster* raycaster = _parts.raycaster.get()) raycaster->SetEnabled(true);
  InteractionEnabledChangedEvent.Raise(true);
}

}  // namespace fernwake::views
