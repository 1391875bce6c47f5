#pragma once
// The overlay canvas of one island view. OverlayManager makes every overlay: it instantiates an
// overlay template under a holder node that belongs to the linked scene object (one holder per
// object, made with its first overlay), and switches all overlay touches off while an input-disable
// request covers the overlays. OverlayLink, added to the linked object, keeps the holder on the
// object's world bounds whenever the object moves, shows and hides it with the object and destroys
// it with the object. OverlayLinkSorter orders the holders so that overlays lower on the screen
// draw in front.

#include <cstdint>
#include <string>
#include <vector>

#include "app/scenes/input_disable_port.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/input/ui_raycaster.h"
#include "host/math/bounds.h"
#include "host/math/quaternion.h"
#include "host/scenes/template.h"
#include "host/ui/rect_transform.h"
#include "island/input/input_disable_request_handler.h"
#include "island/input/input_handler.h"
#include "views/island/overlays/overlay.h"
#include "views/island/overlays/overlay_type.h"

namespace fernwake::views {

class OverlayLinkSorter;

class OverlayLink : public host::Behaviour {
 public:
  // Stores both, registers with the sorter and positions the holder at once.
  void Initialize(host::RectTransform& holder, OverlayLinkSorter& sorter);

  // The holder: a child of the manager's node and the parent of every overlay of this object.
  host::RectTransform* OverlayParent() const { return _overlayParent.get(); }
  // The holder's world y, read again only once the holder (or a parent) has moved.
  float SortingValue() const;

  // The holder on the linked object's bounds (its renderer's, else its 2D collider's) and rotation.
  void UpdateOverlayPosition();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  host::Ref<host::RectTransform> _overlayParent;
  host::Ref<OverlayLinkSorter> _overlayLinkSorter;
  // The holder's world y as last read, with the holder and its placement stamp then.
  mutable float _sortingValue = 0.0f;
  mutable const host::RectTransform* _sortingHolder = nullptr;
  mutable uint64_t _sortingStamp = 0;
  // What the last positioning wrote, and the holder's placement stamp right after: while both
  // hold, writing the same bounds and rotation again would leave the holder exactly as it is.
  struct Placed {
    const host::RectTransform* holder = nullptr;
    uint64_t stamp = 0;
    host::Bounds bounds;
    host::Quaternion rotation;
  };
  Placed _placed;
};

class OverlayLinkSorter : public host::Behaviour {
 public:
  void AddOverlayLink(OverlayLink& link);
  void RemoveOverlayLink(OverlayLink& link);
  void SetOrderDirty() { _isOrderDirty = true; }
  bool IsOrderDirty() const { return _isOrderDirty; }
  size_t LinkCount() const { return _overlayLinks.size(); }

  // While dirty: the links by ascending holder y (equal ones in the order they were added), each
  // holder then moved to the front of its parent's children in that order, so the highest ends
  // first (drawn first) and the lowest last (on top). Runs after the frame's positioning.
  void SortOverlayLinks();

 protected:
  void OnLateFrame() override { SortOverlayLinks(); }

 private:
  struct Sorted {
    float y;
    // The link's place in the order of adding: ties of y keep it.
    uint64_t added;
    OverlayLink* link;
    host::GameObject* holder;
  };
  // Sorts _sorted anew from the links.
  void SortAll();
  // Re-reads the y of the last order and sorts it again; false when that order no longer holds
  // the same links and holders, or a y is not a number.
  bool Resort();

  std::vector<host::Ref<OverlayLink>> _overlayLinks;
  // Parallel to _overlayLinks: the place of each in the order of adding.
  std::vector<uint64_t> _added;
  uint64_t _nextAdded = 0;
  // The last order, kept so that a frame in which a few links moved sorts a nearly sorted list.
  std::vector<Sorted> _sorted;
  bool _linksChanged = true;
  bool _isOrderDirty = false;
};

struct OverlayManagerParts {
  // The pointer raycaster of the overlay canvas: off, every overlay ignores touches.
  host::Ref<host::UiRaycaster> raycaster{};
  host::Ref<OverlayLinkSorter> overlayLinkSorter{};
};

class OverlayManager : public host::Behaviour, public island::IInputHandler {
 public:
  explicit OverlayManager(OverlayManagerParts parts = {}) : _parts(parts) {}

  // Stores both and registers as an input consumer with the handler (none: never switched off). The
  // island scene views pass IslandOverlay.
  void Initialize(island::InputDisableRequestHandler* inputDisableRequestHandler, app::InputHandlerFlags flags);

  // The new overlay under the linked object's holder, or none: a template whose instance has no
  // rectangle node is logged and the instance destroyed.
  Overlay* CreateOverlay(host::GameObject& linkedObject, const host::TemplateBase& overlayTemplate);
  // The instance's M component; none when the instance has none (logged, the instance stays) or
  // when it could not be made.
  template <class M>
  M* CreateOverlay(host::GameObject& linkedObject, const host::TemplateBase& overlayTemplate) {
    host::GameObject* instance = Instantiate(linkedObject, overlayTemplate);
    if (instance == nullptr) return nullptr;
    M* component = instance->Get<M>();
    if (component == nullptr) LogMissingComponent(overlayTemplate);
    return component;
  }
  // The template of the type from the overlay asset collection.
  template <class M>
  M* CreateOverlay(host::GameObject& linkedObject, OverlayType overlayType) {
    OverlayTemplatePtr overlayTemplate = OverlayAssetCollection::GetAsset(overlayType);
    if (!overlayTemplate) return nullptr;
    return CreateOverlay<M>(linkedObject, *overlayTemplate);
  }

  // ---- as an input handler of the island's input-disable requests ----
  app::InputHandlerFlags Flags() const override { return _flags; }
  void EnableInput() override;
  void DisableInput() override;
  bool InteractionDisabled() const { return _interactionDisabled; }
  // (interaction enabled)
  host::Event<bool> InteractionEnabledChangedEvent;

  OverlayLinkSorter* Sorter() const { return _parts.overlayLinkSorter.get(); }

 protected:
  void OnDestroy() override;

 private:
  // The instance's object, or none (logged, destroyed) without a rectangle node.
  host::GameObject* Instantiate(host::GameObject& linkedObject, const host::TemplateBase& overlayTemplate);
  OverlayLink& LinkOf(host::GameObject& linkedObject);
  static void LogMissingComponent(const host::TemplateBase& overlayTemplate);

  OverlayManagerParts _parts;
  host::Ref<island::InputDisableRequestHandler> _inputDisableRequestHandler;
  app::InputHandlerFlags _flags = app::InputHandlerFlags::None;
  bool _interactionDisabled = false;
};

}  // namespace fernwake::views
