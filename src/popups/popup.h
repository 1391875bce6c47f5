#pragma once
// A popup view bound to the popup queue: it shows one request at a time and closes through the
// popup manager. Each popup class names the key of its view type (the PopupType of its requests)
// and fills itself from its request in OnPopupOpen.
//
// The view side (PopupManagerView) opens and closes the view through IPopup; the popup itself, its
// buttons, the modal background and the back key close it through the queue (ClosePopup), which
// then has the view side close the view.
//
// One view serves every request of its type, and they take turns in it: a second request refreshes
// the view (OnPopupClose and OnPopupClosed for the first, then OnPopupOpen for the second), and the
// first opens in it again once the second has closed. So those handlers run once per showing, not
// once per request. What belongs to a request (a payout, the requester's callback, a one-shot flag
// such as "already continued") is kept per request, keyed by the request, never in a plain field
// that the next showing overwrites or replays; it is handed out in OnPopupRequestClosed, never from
// OnPopupClose or OnPopupClosed. OnPopupOpen fills the view from the request and from what the
// view keeps for that request, so a request shown again resumes rather than starts over.

#include <memory>
#include <stdexcept>
#include <string>

#include "app/popups/popup_manager.h"
#include "app/popups/popup_request.h"
#include "popups/base_popup.h"
#include "popups/popup_model.h"

namespace fernwake::popups {

class IPopup {
 public:
  virtual ~IPopup() = default;
  virtual void OpenPopup(std::shared_ptr<app::PopupRequest> request) = 0;
  // Closes the view itself; the queue is not told.
  virtual void CloseView(bool instant) = 0;
};

class Popup : public BasePopup, public IPopup {
 public:
  // The key of this view class: requests of this PopupType show in it.
  virtual app::PopupType ViewType() const = 0;
  // The name of the popup's class, without namespaces, for messages.
  std::string ClassName() const;

  // Once, by the popup manager view: the running game's popup queue, then the base with the view
  // model's UI camera.
  virtual void Initialize(PopupModel& model, const PopupViewModel& popupViewModel);

  void OpenPopup(std::shared_ptr<app::PopupRequest> request) override;
  void CloseView(bool instant) override;
  // Shows another request in the same view: closes it at once and opens it again.
  void Refresh(std::shared_ptr<app::PopupRequest> request);
  // Closes the shown request through the queue, which closes the view; nothing while none is shown.
  void ClosePopup(bool instant);
  // A request this view showed has closed in the queue, whichever request the view shows now; the
  // view side calls it once per shown request, after it has handled the close. What a popup hands
  // out per request belongs here rather than in OnPopupClose, which also runs when a second request
  // of the type refreshes the view, and which a request closed under another one never reaches.
  virtual void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) {
    (void)request;
    (void)instant;
  }

  // Plays the close sound and closes through the queue, animated when a tweener exists.
  void OnCloseClicked() override;
  // Only a dismissable request closes this way.
  void OnModalBackgroundClicked() override;
  void OnBackButtonPressed() override;
  // While a request is shown (also while the close animation plays).
  bool IsOpen() const override { return _request != nullptr; }

  const std::shared_ptr<app::PopupRequest>& Request() const { return _request; }
  // The shown request as an M; none when none is shown. A request of another type is a broken
  // invariant of the view side and throws.
  template <class M>
  std::shared_ptr<M> GetRequest() const {
    if (!_request) return nullptr;
    auto request = std::dynamic_pointer_cast<M>(_request);
    if (!request) {
      throw std::logic_error("The popup " + std::string(ViewType().Key()) +
                             " shows a request of another type than the one asked for (view type " +
                             std::string(_request->PopupType().Key()) + ").");
    }
    return request;
  }
  // The queue the popup closes through; none without a game or once the game is gone.
  app::PopupManager* PopupManager() const { return _popupManagerLifetime.expired() ? nullptr : _popupManager; }

 protected:
  // Fill the popup from its request.
  virtual void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) = 0;
  // Closing starts.
  virtual void OnPopupClose(bool instant) { (void)instant; }
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _popupManagerLifetime;
  std::shared_ptr<app::PopupRequest> _request;
};

}  // namespace fernwake::popups
