/*
 * Records clips and turns them into a host timeline track whose playables set a bound tweener's
 * tracks to the clip's local time.
 */
#include "ui/tarn/tweener_timeline.h"

#include "ui/tweening/tweener.h"

namespace fernwake::ui::tarn {

void TweenerPlayableBehaviour::ProcessFrame(double localTime, host::Object* bound) {
  if (auto* tweener = dynamic_cast<tweening::Tweener*>(bound)) {
    tweener->UpdateTrackComponentValues(static_cast<float>(localTime));
  }
}

std::shared_ptr<host::TimelineClipBehaviour> TweenerPlayableAsset::CreatePlayable() const {
  return std::make_shared<TweenerPlayableBehaviour>();
}

void TweenerTrack::AddClip(double start, double length, const TweenerPlayableAsset& asset) {
  _clips.push_back({start, length, asset});
}

// Makes new playables at each call; a clip added afterwards is not in a track already returned.
host::TimelineTrack TweenerTrack::CreateTrack() const {
  host::TimelineTrack track{_name, {}};
  for (const Clip& clip : _clips) track.clips.push_back({clip.start, clip.length, clip.asset.CreatePlayable()});
  return track;
}

}  // namespace fernwake::ui::tarn
