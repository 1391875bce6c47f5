#pragma once
// The request of the movie theater popup (its view belongs to the rewarded-video features): not
// enqueued, dismissable, over the modal background, hiding every HUD region.

#include <string_view>

#include "app/popups/hud_region.h"
#include "app/popups/popup_request.h"

namespace fernwake::buildings {

namespace MovieTheaterPopupTypes {
inline constexpr app::PopupType MovieTheaterPopup{"MovieTheaterPopup"};
}  // namespace MovieTheaterPopupTypes

class MovieTheaterPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "movie_theater_popup";

  MovieTheaterPopupRequest()
      : PopupRequest(MovieTheaterPopupTypes::MovieTheaterPopup, false, true, true, false, false,
                     app::HUDRegionFlags::All) {}
};

}  // namespace fernwake::buildings
