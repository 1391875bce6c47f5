#pragma once
// Lets the host's timeline drive a tweener: a timeline track bound to a Tweener whose clips scrub
// its tracks directly. Each frame a clip covers, the tweener's tracks are evaluated at the clip's
// local time (seconds from the clip start); the tweener's own play state is not touched. A track
// bound to anything other than a tweener does nothing.

#include <memory>
#include <string>
#include <vector>

#include "host/anim/timeline.h"
#include "host/core/object.h"

namespace fernwake::ui::tarn {

class TweenerPlayableBehaviour final : public host::TimelineClipBehaviour {
 public:
  void ProcessFrame(double localTime, host::Object* bound) override;
};

// The clip type of a tweener track: each clip gets a playable of its own.
class TweenerPlayableAsset {
 public:
  std::shared_ptr<host::TimelineClipBehaviour> CreatePlayable() const;
};

// A timeline track type whose bound object is a Tweener and whose clips are TweenerPlayableAssets.
class TweenerTrack {
 public:
  explicit TweenerTrack(std::string name) : _name(std::move(name)) {}

  // A clip from `start` for `length` seconds of the timeline.
  void AddClip(double start, double length, const TweenerPlayableAsset& asset = {});
  // The track as the host's timeline plays it.
  host::TimelineTrack CreateTrack() const;

 private:
  struct Clip {
    double start;
    double length;
    TweenerPlayableAsset asset;
  };
  std::string _name;
  std::vector<Clip> _clips;
};

}  // namespace fernwake::ui::tarn
