/*
 * Advances a timeline with the frame clock, calling the clips under the current time and then
 * raising the markers just passed. Listeners may stop or replace the timeline during a frame, so
 * OnFrame holds its own reference and checks again after each marker.
 */
#include "host/anim/timeline.h"

#include <algorithm>
#include <cmath>

#include "host/loop/host.h"

namespace host {

void TimelinePlayer::SetTimeline(std::shared_ptr<const Timeline> timeline) {
  timeline_ = std::move(timeline);
  bindings_.clear();
  time_ = 0;
  playing_ = false;
}

void TimelinePlayer::SetBinding(size_t track, Object* object) {
  if (bindings_.size() <= track) bindings_.resize(track + 1);
  bindings_[track] = object;
}

Object* TimelinePlayer::GetBinding(size_t track) const {
  return track < bindings_.size() ? bindings_[track].get() : nullptr;
}

void TimelinePlayer::Play() {
  if (!timeline_ || playing_) return;
  playing_ = true;
  fromStart_ = time_ <= 0;
}

void TimelinePlayer::Stop() {
  const bool wasPlaying = playing_;
  playing_ = false;
  // The state is reset before the event is raised, so a listener may call Play at once.
  time_ = 0;
  if (wasPlaying) stopped.Raise();
}

// Keeps the time and raises no stopped event, so a later Play resumes from here.
void TimelinePlayer::OnDisable() { playing_ = false; }

void TimelinePlayer::SetTime(double seconds) {
  // NaN is caught first because clamp would let it through.
  time_ = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, duration());
}

void TimelinePlayer::Evaluate() {
  if (!timeline_) return;
  // A clip covers its start and its end, so its last frame is seen when the play lands on it.
  for (size_t i = 0; i < timeline_->tracks.size(); ++i) {
    for (const auto& clip : timeline_->tracks[i].clips) {
      if (!clip.behaviour || time_ < clip.start || time_ > clip.start + clip.length) continue;
      clip.behaviour->ProcessFrame(time_ - clip.start, GetBinding(i));
    }
  }
}

void TimelinePlayer::OnFrame() {
  if (!playing_ || !timeline_) return;
  const std::shared_ptr<const Timeline> timeline = timeline_;  // a listener may replace it
  const double from = time_;
  const bool fromStart = fromStart_;
  fromStart_ = false;
  time_ = std::min(time_ + Host::Get().clocks().deltaTime, duration());
  const double to = time_;
  Evaluate();
  for (const TimelineMarker& marker : timeline->markers) {
    // Moving from 1.0 to 1.5 raises a marker at 1.5 but not one at 1.0, which the frame before
    // raised.
    if (!(marker.time > from || (fromStart && marker.time <= 0)) || marker.time > to) continue;
    markerReached.Raise(marker.name);
    if (!playing_ || timeline_ != timeline) return;  // a listener stopped or replaced the play
  }
  if (time_ >= duration()) Stop();
}

}  // namespace host
