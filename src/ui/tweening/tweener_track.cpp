#include "ui/tweening/tweener_track.h"

#include <typeinfo>

#include "foundation/values/friendly_type_name.h"
#include "host/core/game_object.h"
#include "host/core/log.h"

namespace fernwake::ui::tweening {

void TweenerTrackBase::ResetTrack() {
  _initialized = false;
  ResetComponentValue();
}

void TweenerTrackBase::InitializeTrack() {
  if (_initialized) return;
  ResetComponentValue();
  _initialized = true;
}

void TweenerTrackBase::ReportMissing(const char* what) {
  // A track asked every frame would repeat itself: once is enough to find the broken view.
  if (_reportedMissing) return;
  _reportedMissing = true;
  host::EngineLog::Error("[TweenerTrack] " + foundation::GetFriendlyName(typeid(*this)) + " on '" +
                         gameObject().name + "': the " + what + " to animate is missing; the track writes nothing");
}

}  // namespace fernwake::ui::tweening
