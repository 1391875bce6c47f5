#pragma once
// Turns the popup queue's events into popup views on screen. It keeps one view per view type, made
// from the scene's templates the first time a request of that type shows, and reuses it; it opens,
// refreshes and closes the views, shows the shared modal background under the most recent modal
// popup, asks the HUD to hide the request's regions while it shows, keeps the top popup in focus
// and sorts the popups' canvases by their order among their siblings.
//
// Its list of shown requests differs from the queue's open ones: a request enters it the first
// time the view shows it and leaves it when the view handles its close. One view serves every
// request of its type: a second request on top refreshes it, and when that one closes the queue
// announces the first again, which reopens the view with it.
//
// A request whose type has no template is logged and closed through the queue at once, so the
// popups after it do not wait for it for the rest of the session; the popup below it keeps its
// focus. A request the view shows is always let go when it closes, also when its view was closed
// already by the lower request of its type; its view then hears of that request's close
// (Popup::OnPopupRequestClosed), once, whichever request it shows.

#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/popups/popup_request.h"
#include "foundation/collections/ordered_map.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "popups/modal_background.h"
#include "popups/popup.h"
#include "popups/popup_model.h"
#include "popups/popup_template.h"
#include "host/core/event_subscription.h"

namespace fernwake::popups {

class PopupManagerView : public host::Behaviour {
 public:
  using RequestPtr = std::shared_ptr<app::PopupRequest>;

  // Authored: one template per view type, and the modal background, a child of this object like
  // the views.
  std::vector<PopupTemplate> _popupTemplates;
  host::Ref<ModalBackground> _modalBackground;

  // Once, by the game scene: the queue must outlive the view or expire (PopupManager::Lifetime)
  // before the view is destroyed. Shows the requests the queue already has open.
  void Initialize(app::PopupManager& popupManager, PopupModel& model, const PopupViewModel& popupViewModel);

  // The view of a type, made on first use; none (logged) without a template.
  Popup* GetPopup(app::PopupType type);
  Popup* GetPopup(const app::PopupRequest& request) { return GetPopup(request.PopupType()); }
  // None (logged) when the view of M's type is not an M.
  template <class M>
  M* GetPopup() {
    Popup* popup = GetPopup(M::Type);
    M* result = dynamic_cast<M*>(popup);
    if (result == nullptr) {
      host::EngineLog::Error("Requested popup is not of type " + std::string(M::Type.Key()) + " but is " +
                             (popup != nullptr ? popup->ClassName() : std::string("null")));
    }
    return result;
  }

  bool IsShowingPopup() const { return !_openedPopupRequests.empty(); }
  // The view of the last request shown; none when none is.
  Popup* TopPopup() const;
  // The view of the type of the queue's previous request; none when there is none.
  Popup* PreviousPopup() const;
  // The queue it follows; none before Initialize, after destruction, or once the queue is gone.
  app::PopupManager* PopupManager() const { return _popupManagerLifetime.expired() ? nullptr : _popupManager; }
  // The requests it shows, in the order they were first shown.
  const std::vector<RequestPtr>& OpenedPopupRequests() const { return _openedPopupRequests; }
  // The views made so far, by type key.
  const OrderedMap<std::string, host::Ref<Popup>>& CreatedPopups() const { return _popupInstancesDict; }

  // A popup view was opened or refreshed with a request.
  host::Event<Popup&> PopupShownEvent;
  // A popup view's request was closed.
  host::Event<Popup&> PopupHiddenEvent;

  // Handlers of the queue's events.
  void OnCurrentPopupChanged(RequestPtr request);
  void OnPopupOpened(RequestPtr request);
  void OnPopupClosed(RequestPtr request, bool instant);

 protected:
  void OnDestroy() override;

 private:
  // The view made for a type; none when none was made yet.
  Popup* CreatedPopup(app::PopupType type) const;
  bool IsShown(const RequestPtr& request) const;

  OrderedMap<std::string, const PopupTemplate*> _popupTemplatesDict;
  OrderedMap<std::string, host::Ref<Popup>> _popupInstancesDict;
  std::vector<RequestPtr> _openedPopupRequests;
  PopupModel* _model = nullptr;
  PopupViewModel _popupViewModel;
  host::Ref<HUDRegionUpdater> _hudRegionUpdater;
  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _popupManagerLifetime;
  host::EventSubscription<RequestPtr> _currentPopupChanged;
  host::EventSubscription<RequestPtr> _popupOpened;
  host::EventSubscription<RequestPtr, bool> _popupClosed;
};

}  // namespace fernwake::popups
