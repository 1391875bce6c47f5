#pragma once
// Timelines as data: a duration and tracks of clips, each clip a start and a length whose behaviour
// is called every evaluated frame with the clip's local time and the object its track is bound to.
// A TimelinePlayer plays one on the scaled frame clock.

#include <memory>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"

namespace host {

class TimelineClipBehaviour {
 public:
  virtual ~TimelineClipBehaviour() = default;
  // localTime: seconds from the clip's start; bound: the track's object, or nullptr when unbound.
  virtual void ProcessFrame(double localTime, Object* bound) = 0;
};

struct TimelineClip {
  double start = 0;
  double length = 0;
  std::shared_ptr<TimelineClipBehaviour> behaviour;
};

struct TimelineTrack {
  std::string name;
  std::vector<TimelineClip> clips;
};

// A point of the timeline that tells the player's listeners when a play reaches it (an event or a
// signal of the views).
struct TimelineMarker {
  double time = 0;
  std::string name;
};

struct Timeline {
  std::string name;
  double duration = 0;
  std::vector<TimelineTrack> tracks;
  std::vector<TimelineMarker> markers{};
};

class TimelinePlayer : public Behaviour {
 public:
  void SetTimeline(std::shared_ptr<const Timeline> timeline);
  const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }
  // Binds a track (by index) to an object; a destroyed object reads as unbound.
  void SetBinding(size_t track, Object* object);
  Object* GetBinding(size_t track) const;

  // Plays on from the current time; at the end the play stops and the time goes back to 0.
  void Play();
  // Stops and goes back to the start, without evaluating; a play that was running raises stopped.
  void Stop();
  // Calls every clip that covers the current time, without moving it.
  void Evaluate();
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }
  // Clamped to 0 .. duration.
  void SetTime(double seconds);
  double duration() const { return timeline_ ? timeline_->duration : 0; }

  // A play passed a marker (once a play, in time order; a marker at 0 when a play starts at 0).
  Event<std::string> markerReached;
  // A play ended: at the end of the timeline or by Stop.
  Event<> stopped;

 protected:
  void OnFrame() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const Timeline> timeline_;
  std::vector<Ref<Object>> bindings_;
  double time_ = 0;
  bool playing_ = false;
  bool fromStart_ = false;  // the play has not yet passed a frame since it began at 0
};

}  // namespace host
