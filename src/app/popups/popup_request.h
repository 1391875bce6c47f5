#pragma once
// A request for one popup: which view kind shows it, how the popup queue and the view side treat
// it, and the HUD regions hidden while it shows. Each popup has a request subclass that also carries
// its arguments and callbacks. Requests are plain objects shared by the feature that builds them,
// the popup queue and the view that shows them; they are never saved.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/popups/hud_region.h"
#include "foundation/collections/ordered_map.h"

namespace fernwake::app {

class PopupSequence;

// The view kind that shows a request, named by a stable key (the view's class name). The view side
// keeps one view per kind. The key is not copied: give a literal.
class PopupType {
 public:
  constexpr explicit PopupType(std::string_view key) : _key(key) {}
  constexpr std::string_view Key() const { return _key; }
  friend constexpr bool operator==(PopupType, PopupType) = default;

 private:
  std::string_view _key;
};

class PopupRequest {
 public:
  // The key of a push message's data that names a popup.
  static constexpr std::string_view PopupTypeKey = "popup";

  virtual ~PopupRequest() = default;
  PopupRequest(const PopupRequest&) = delete;
  PopupRequest& operator=(const PopupRequest&) = delete;

  const app::PopupType& PopupType() const { return _popupType; }
  // When added to a sequence: wait for the next scheduler run instead of asking to open at once.
  bool Enqueue() const { return _enqueue; }
  // Hide the request's HUD regions without their hide animation.
  bool FastDisappear() const { return _fastDisappear; }
  // When added to a sequence: go to the head of its queue.
  bool FirstInQueue() const { return _firstInQueue; }
  // The modal background and the back key may close the popup.
  bool Dismissable() const { return _dismissable; }
  void SetDismissable(bool dismissable) { _dismissable = dismissable; }
  bool ShowModalBackground() const { return _showModalBackground; }
  // The hide request the view places with the HUD while the popup shows.
  const HUDRegionHideRequest& HiddenHudRegion() const { return _hiddenHudRegion; }

  // The sequence the request was added to; none before that, or once the sequence is gone.
  std::shared_ptr<PopupSequence> ParentPopupSequence() const { return _parentPopupSequence.lock(); }
  void SetParentPopupSequence(const std::shared_ptr<PopupSequence>& sequence) { _parentPopupSequence = sequence; }

  // Asked when the request would open and when its popup closes; false once what it shows is gone.
  virtual bool IsValid() const { return true; }

  // A new set: the bottom regions and the top-right buttons.
  static HUDRegionFlags GetDefaultHUDRegionFlags() { return HUDRegionFlags::Bottom | HUDRegionFlags::TopRightButtons; }

  // The request a push message's data names. No message names one: the first "popup" entry logs
  // that no request exists for its value, a message without one logs that it names none; never
  // throws.
  static std::shared_ptr<PopupRequest> ParseFromFirebaseMessage(const OrderedMap<std::string, std::string>& data);

 protected:
  // No hidden regions given: those of GetDefaultHUDRegionFlags.
  PopupRequest(app::PopupType popupType, bool enqueue, bool dismissable, bool showModalBackground, bool firstInQueue,
               bool fastDisappear, std::optional<HUDRegionFlags> hiddenHudRegions = std::nullopt);

 private:
  app::PopupType _popupType;
  bool _enqueue;
  bool _fastDisappear;
  bool _firstInQueue;
  bool _dismissable;
  bool _showModalBackground;
  HUDRegionHideRequest _hiddenHudRegion;
  std::weak_ptr<PopupSequence> _parentPopupSequence;
};

}  // namespace fernwake::app
