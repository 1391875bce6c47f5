#pragma once
// The VIP perk: it applies to the player, so the VIP game clock (building construction, demolition
// and upgrades) runs twice as fast from the first frame, and video-multiplied rewards need no video.
// Nothing is saved: the perk does not change during a game.

#include "foundation/time/timing.h"
#include "host/core/event.h"

namespace fernwake::shop {

class VIPGameManager {
 public:
  static constexpr double TimeScaleWhenVIP = 2.0;
  static constexpr double TimeScaleWhenNotVIP = 1.0;

  explicit VIPGameManager(foundation::Timing& timing) : _timing(timing) { UpdateTimeScale(); }
  bool IsVIP() const { return true; }
  // The VIP elements of the interface show whenever the perk applies.
  bool VIPEnabled() const { return IsVIP(); }
  void Release() {}

  host::Event<bool> IsVIPChangedEvent;

 private:
  void UpdateTimeScale() {
    _timing.SetTimeScale(foundation::DeltaTimeType::VIPGame, IsVIP() ? TimeScaleWhenVIP : TimeScaleWhenNotVIP);
  }
  foundation::Timing& _timing;
};

}  // namespace fernwake::shop
