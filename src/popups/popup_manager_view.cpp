#include "popups/popup_manager_view.h"

#include <algorithm>

#include "host/core/game_object.h"

namespace fernwake::popups {

void PopupManagerView::Initialize(app::PopupManager& popupManager, PopupModel& model,
                                  const PopupViewModel& popupViewModel) {
  _model = &model;
  _popupViewModel = popupViewModel;
  _popupManager = &popupManager;
  _popupManagerLifetime = popupManager.Lifetime();
  _hudRegionUpdater = popupViewModel.HUDRegionUpdater();

  _popupTemplatesDict.clear();
  for (const PopupTemplate& popupTemplate : _popupTemplates) {
    const std::string key(popupTemplate.Key().Key());
    if (!_popupTemplatesDict.emplace(key, &popupTemplate).second) {
      host::EngineLog::Error("[PopupManagerView] Two popup templates for " + key + "; the first one is used.");
    }
  }

  if (ModalBackground* background = _modalBackground.get()) background->Initialize();

  // The game may be released before the scene goes: the subscriptions then only forget the queue.
  _currentPopupChanged = host::EventSubscription<RequestPtr>::WhileAlive(
      _popupManagerLifetime, popupManager.CurrentPopupChangedEvent, {this, &PopupManagerView::OnCurrentPopupChanged});
  _popupOpened = host::EventSubscription<RequestPtr>::WhileAlive(_popupManagerLifetime, popupManager.PopupOpenedEvent,
                                                                {this, &PopupManagerView::OnPopupOpened});
  _popupClosed = host::EventSubscription<RequestPtr, bool>::WhileAlive(
      _popupManagerLifetime, popupManager.PopupClosedEvent, {this, &PopupManagerView::OnPopupClosed});

  // A copy: showing one may close or open others.
  const std::vector<RequestPtr> open = popupManager.OpenedPopupRequests();
  for (const RequestPtr& request : open) OnCurrentPopupChanged(request);
}

Popup* PopupManagerView::CreatedPopup(app::PopupType type) const {
  auto it = _popupInstancesDict.find(std::string(type.Key()));
  return it != _popupInstancesDict.end() ? it->second.get() : nullptr;
}

Popup* PopupManagerView::GetPopup(app::PopupType type) {
  if (Popup* popup = CreatedPopup(type)) return popup;
  const std::string key(type.Key());
  auto it = _popupTemplatesDict.find(key);
  if (it == _popupTemplatesDict.end() || _model == nullptr) {
    host::EngineLog::Error("Requested popup cannot be found: " + key);
    return nullptr;
  }
  Popup& popup = it->second->Instantiate(&gameObject());
  _popupInstancesDict[key] = &popup;
  popup.Initialize(*_model, _popupViewModel);
  return &popup;
}

Popup* PopupManagerView::TopPopup() const {
  return _openedPopupRequests.empty() ? nullptr : CreatedPopup(_openedPopupRequests.back()->PopupType());
}

Popup* PopupManagerView::PreviousPopup() const {
  const app::PopupManager* manager = PopupManager();
  if (manager == nullptr || !manager->PreviousPopupRequest()) return nullptr;
  return CreatedPopup(manager->PreviousPopupRequest()->PopupType());
}

bool PopupManagerView::IsShown(const RequestPtr& request) const {
  return std::find(_openedPopupRequests.begin(), _openedPopupRequests.end(), request) != _openedPopupRequests.end();
}

void PopupManagerView::OnCurrentPopupChanged(RequestPtr request) {
  if (!request) return;
  Popup* view = GetPopup(*request);
  if (view == nullptr) {
    // Left open, the request would hold up every later popup for the rest of the session.
    app::PopupManager* manager = PopupManager();
    if (manager != nullptr) {
      const auto& open = manager->OpenedPopupRequests();
      if (std::find(open.begin(), open.end(), request) != open.end()) manager->ClosePopup(request, true);
    }
    // Its opening took the focus from the popup below, which is on top again.
    if (Popup* top = TopPopup(); top != nullptr && !top->IsInFocus()) top->SetFocus(true);
    return;
  }

  if (!IsShown(request)) {
    if (request->ShowModalBackground()) {
      if (ModalBackground* background = _modalBackground.get()) background->Show(*view);
    }
    if (HUDRegionUpdater* hud = _hudRegionUpdater.get()) hud->RequestHide(request->HiddenHudRegion(), request->FastDisappear());
    _openedPopupRequests.push_back(request);
  }

  view->SetAsLastSibling();
  // A popup still playing its close animation stays drawn over the new one until it ends.
  if (Popup* previous = PreviousPopup(); previous != nullptr && previous->IsClosing()) previous->SetAsLastSibling();

  if (ModalBackground* background = _modalBackground.get()) background->UpdateSortingOrder();
  for (const auto& [key, popup] : _popupInstancesDict) {
    if (popup) popup->UpdateSortingOrder();
  }

  if (!view->IsOpen()) {
    view->OpenPopup(request);
  } else if (view->Request() != request || view->IsClosing()) {
    view->Refresh(request);
  } else {
    return;
  }
  // A popup whose opening closed or replaced its request has reported that already.
  if (view->Request() != request) return;
  view->PushScreenView();
  PopupShownEvent.Raise(*view);
}

void PopupManagerView::OnPopupOpened(RequestPtr) {
  // The new request is not in the list yet: the top is the popup below it.
  if (Popup* top = TopPopup(); top != nullptr && top->IsInFocus()) top->SetFocus(false);
}

void PopupManagerView::OnPopupClosed(RequestPtr request, bool instant) {
  if (!request) return;
  // A request the view never showed, or no longer shows, changes nothing. One it shows is always
  // let go, also when its view is closed already (the lower request of the view's type closed it
  // and the queue, waiting for a dialog, has not announced this one again): kept, its background
  // entry and HUD request would stay for the rest of the session.
  Popup* view = CreatedPopup(request->PopupType());
  if (view == nullptr || !IsShown(request)) return;

  if (request->ShowModalBackground()) {
    if (ModalBackground* background = _modalBackground.get()) background->Hide(*view);
  }
  if (HUDRegionUpdater* hud = _hudRegionUpdater.get()) hud->RequestShow(request->HiddenHudRegion());
  if (view->IsOpen()) view->CloseView(instant);
  auto it = std::find(_openedPopupRequests.begin(), _openedPopupRequests.end(), request);
  if (it != _openedPopupRequests.end()) _openedPopupRequests.erase(it);
  if (Popup* top = TopPopup(); top != nullptr && !top->IsInFocus()) top->SetFocus(true);
  const host::Ref<Popup> alive(*view);
  PopupHiddenEvent.Raise(*view);
  // Last: what the popup hands out may request the next popups.
  if (alive) alive->OnPopupRequestClosed(request, instant);
}

void PopupManagerView::OnDestroy() {
  _currentPopupChanged.Reset();
  _popupOpened.Reset();
  _popupClosed.Reset();
  // The requesters keep what they hand out until it is collected; the queue only forgets them.
  if (app::PopupManager* manager = PopupManager()) manager->ClearAllPopups();
  _popupManager = nullptr;
  _popupManagerLifetime.reset();
}

}  // namespace fernwake::popups
