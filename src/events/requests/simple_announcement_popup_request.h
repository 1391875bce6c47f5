#pragma once
// The request of the simple announcement popup: a live event announced before or at its start with
// the art and texts of its downloaded content, a countdown and a start button
// (views/events/simple_announcement_popup.h).

#include <functional>
#include <memory>
#include <utility>

#include "app/popups/popup_request.h"
#include "events/ports/requestable_assets.h"
#include "foundation/routines/routine_action.h"

namespace fernwake::events {

inline constexpr app::PopupType SimpleAnnouncementPopupType{"SimpleAnnouncementPopup"};

// Which label the announcement's start button shows.
enum class AnnouncementButtonType : int32_t { ShowMe = 0, PlayNow = 1 };

class SimpleAnnouncementPopupRequest final : public app::PopupRequest {
 public:
  enum class AnnouncementType : int32_t { EventPreStartAnnouncement = 0, EventStartAnnouncement = 1 };

  // The countdown belongs to the organizer or the event whose lifetime is given: the request is
  // valid only while that lives.
  SimpleAnnouncementPopupRequest(AnnouncementType type, AnnouncementButtonType buttonType,
                                 std::shared_ptr<const LoadedAsset> loadedAsset, foundation::IRoutineAction* countdown,
                                 std::weak_ptr<const void> countdownOwner, bool enqueue, bool firstInQueue,
                                 std::function<void()> clickAction)
      : PopupRequest(SimpleAnnouncementPopupType, enqueue, true, true, firstInQueue, false),
        Type(type),
        ButtonType(buttonType),
        Content(std::move(loadedAsset)),
        Countdown(countdown),
        ClickAction(std::move(clickAction)),
        _countdownOwner(std::move(countdownOwner)) {}

  bool IsValid() const override { return !_countdownOwner.expired(); }

  const AnnouncementType Type;
  const AnnouncementButtonType ButtonType;
  // The downloaded content the popup shows.
  const std::shared_ptr<const LoadedAsset> Content;
  // None when there is nothing to count down to.
  foundation::IRoutineAction* const Countdown;
  // None for an announcement whose button only closes it.
  const std::function<void()> ClickAction;
  // Expires with the countdown.
  std::weak_ptr<const void> CountdownOwner() const { return _countdownOwner; }

 private:
  std::weak_ptr<const void> _countdownOwner;
};

}  // namespace fernwake::events
