#pragma once
// The request of the popup that collects a video-multiplied reward: the player may multiply it by
// watching a video (VIP players without one) or take it as it is. The reward belongs to the
// requester, which pays it in its collect action.

#include <functional>
#include <memory>

#include "app/popups/popup_request.h"
#include "economy/rewards/video_multiplied_reward.h"

namespace fernwake::economy::PopupTypes {

inline constexpr app::PopupType CollectVideoMultipliedRewardPopup{"CollectVideoMultipliedRewardPopup"};

}  // namespace fernwake::economy::PopupTypes

namespace fernwake::economy {

class CollectVideoMultipliedRewardPopupRequest final : public app::PopupRequest {
 public:
  CollectVideoMultipliedRewardPopupRequest(std::shared_ptr<economy::VideoMultipliedReward> videoMultipliedReward,
                                           std::function<void()> onCollect, bool enqueue, bool dismissable)
      : PopupRequest(PopupTypes::CollectVideoMultipliedRewardPopup, enqueue, dismissable, true, false, false),
        VideoMultipliedReward(std::move(videoMultipliedReward)),
        OnCollect(std::move(onCollect)) {}

  // Shared with the requester, which keeps it until the collect action has run.
  const std::shared_ptr<economy::VideoMultipliedReward> VideoMultipliedReward;
  const std::function<void()> OnCollect;
};

}  // namespace fernwake::economy
