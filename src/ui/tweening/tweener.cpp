/*
 * Drives a list of property tracks from one playhead. Play resets the tracks and shows the first
 * position at once, OnFrame then advances the playhead, and both go through
 * UpdateTrackComponentValues, which maps the timeline position to each track's curve. Play and
 * Reset refuse to act while a play is running, so the combined calls stop first, then reset, then
 * play. Synced loops are restarted by a delayed call that schedules its own successor, and
 * TweenerEvent watches the playhead from outside.
 */
#include "ui/tweening/tweener.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/routines/action_invoker.h"
#include "foundation/text/format.h"
#include "foundation/time/timing_view.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"

namespace fernwake::ui::tweening {

namespace {

// Where the playhead `t` puts a track's curve, by the curve's post-wrap mode: a triangle wave of
// period 2 for ping-pong, unclamped for loop (the curve repeats through its own wrap), clamped to
// 0..1 otherwise. A track without length has reached its end as soon as it starts.
float NormalisedTime(const TweenerTrackBase& track, float t) {
  // Written as a negated comparison so that a NaN duration also counts as no length.
  const float duration = track.Duration();
  if (!(duration > 0.0f)) return 1.0f;
  const float u = (t - track.Delay()) / duration;
  switch (track.Curve().postWrapMode) {
    case host::CurveWrapMode::PingPong: {
      // Folds u into one period: 1.5 stays 1.5 and gives 0.5 on the way back, while 2.5 becomes
      // 0.5 and gives 0.5 on the way out again.
      const float r = std::clamp(u - 2.0f * std::floor(u / 2.0f), 0.0f, 2.0f);
      return 1.0f - std::fabs(r - 1.0f);
    }
    case host::CurveWrapMode::Loop:
      return u;
    case host::CurveWrapMode::Clamp:
      break;
  }
  return std::clamp(u, 0.0f, 1.0f);
}

std::string Seconds(float value) { return foundation::formatting::ShortestText(value); }

}  // namespace

Tweener::Tweener(TweenerSettings settings)
    : _playOnStart(settings.playOnStart),
      _loop(settings.loop),
      _syncedLoop(settings.syncedLoop),
      _syncInterval(settings.syncInterval),
      _deltaTimeType(settings.deltaTimeType),
      _tracks(std::move(settings.tracks)) {}

void Tweener::OnCreate() {
  // Tracks that are gone sort last; they are skipped everywhere.
  std::stable_sort(_tracks.begin(), _tracks.end(),
                   [](const host::Ref<TweenerTrackBase>& a, const host::Ref<TweenerTrackBase>& b) {
                     const TweenerTrackBase* x = a.get();
                     const TweenerTrackBase* y = b.get();
                     // Live before gone, and false for two gone tracks, which keeps the strict
                     // ordering that the sort requires. Equal delays keep the order they were
                     // given in.
                     if (x == nullptr || y == nullptr) return x != nullptr;
                     return x->Delay() < y->Delay();
                   });
  _animationTime = ComputeAnimationTime();
}

float Tweener::ComputeAnimationTime() const {
  bool any = false;
  float highest = 0;
  for (const host::Ref<TweenerTrackBase>& ref : _tracks) {
    if (const TweenerTrackBase* track = ref.get()) {
      // The first live track sets the value outright, so 0 is not a lower bound; it is the result
      // only when no track is left or the highest end time is 0.
      highest = any ? std::max(highest, track->EndTime()) : track->EndTime();
      any = true;
    }
  }
  return highest;
}

void Tweener::ResetTracks() {
  // Backwards, so that the track with the smallest delay is reset last and has the final say where
  // several tracks write the same property.
  for (auto it = _tracks.rbegin(); it != _tracks.rend(); ++it) {
    if (TweenerTrackBase* track = it->get()) track->ResetTrack();
  }
}

void Tweener::UpdateTrackComponentValues(float trackTime) {
  for (const host::Ref<TweenerTrackBase>& ref : _tracks) {
    TweenerTrackBase* track = ref.get();
    if (track == nullptr) continue;
    if (trackTime < track->Delay()) {
      // Before its delay a track rests: at its raw start value when playing backwards, untouched
      // when playing forwards.
      if (_isPlaybackReversed) track->UpdateComponentValue(0.0f);
      continue;
    }
    track->InitializeTrack();
    track->UpdateComponentValue(track->Curve().Evaluate(NormalisedTime(*track, trackTime)));
  }
}

void Tweener::Play(bool playReversed, float offset) {
  if (_isPlaying) {
    host::EngineLog::Warning("Tweener is already playing.");
    return;
  }
  _isAtStart = false;
  _isAtEnd = false;
  _isPlaybackReversed = playReversed;
  _isPlaying = true;
  _isPaused = false;
  _time = offset;
  // Computed afresh because the tracks' end times may have changed since creation. It has to
  // precede the evaluation below, where a reversed play with length 2 and offset 0.5 starts at
  // position 1.5.
  _animationTime = ComputeAnimationTime();
  ResetTracks();
  UpdateTrackComponentValues(playReversed ? _animationTime - _time : _time);
}

float Tweener::OffsetIntoTimeline(float offset) const {
  // This uses the length from creation or the last play, since Play refreshes it only after the
  // offset has been taken.
  if (!_loop) return std::max(0.0f, std::min(offset, _animationTime));
  if (!(_animationTime > 0.0f)) {
    // A remainder by zero would put NaN into the playhead.
    host::EngineLog::Error("[Tweener] '" + gameObject().name + "': cannot take an offset of " + Seconds(offset) +
                           " s into a looping animation of " + Seconds(_animationTime) +
                           " s; it plays from the start");
    return 0.0f;
  }
  // With a length of 2, an offset of 5 gives 1, and -0.5 stays -0.5, so that play begins half a
  // second before the start.
  return std::fmod(offset, _animationTime);
}

void Tweener::PlayFromStart() {
  // Stopping first matters: Play would only warn if a play were still running.
  StopAndReset(false);
  Play(false, 0);
}

void Tweener::PlayReverseFromEnd() {
  StopAndReset(true);
  Play(true, 0);
}

void Tweener::PlayIfStopped() {
  if (!_isPlaying) Play(false, 0);
}

void Tweener::Stop() {
  if (!_isPlaying) {
    host::EngineLog::Warning("Tweener isn't playing.");
    return;
  }
  // The playhead stays put and neither rest flag is set, so after a stop midway CanPlay and
  // CanPlayReverse are both false until a Reset.
  _isPlaying = false;
}

void Tweener::StopIfPlaying() {
  if (_isPlaying) Stop();
}

void Tweener::Reset(bool resetToEnd) {
  if (_isPlaying) {
    host::EngineLog::Warning("Can't reset while playing.");
    return;
  }
  ResetTracks();
  // The tracks are reset first even when the end is wanted; the evaluation at full length then
  // moves them there.
  if (resetToEnd) UpdateTrackComponentValues(ComputeAnimationTime());
  _isAtStart = !resetToEnd;
  _isAtEnd = resetToEnd;
}

void Tweener::StopAndReset(bool resetToEnd) {
  if (_isPlaying) Stop();
  Reset(resetToEnd);
}

float Tweener::FrameDelta() const {
  // The configured clock type counts only here; the engine delta below ignores it.
  if (foundation::TimingView::IsAvailable()) return foundation::TimingView::Instance()->GetDeltaTime(_deltaTimeType);
  return host::Host::Get().clocks().deltaTime;
}

void Tweener::OnFrame() {
  if (!_isPlaying || _isPaused) return;
  // Checked before advancing, so the position at or past the end stays visible for one frame. With
  // length 1, a playhead of 1.03 is shown, and the next frame evaluates 0 and then 0 plus its
  // delta.
  if (_time >= _animationTime && _loop) {
    _time = 0;
    UpdateTrackComponentValues(_isPlaybackReversed ? _animationTime : 0.0f);
  }
  _time += FrameDelta();
  UpdateTrackComponentValues(_isPlaybackReversed ? _animationTime - _time : _time);
  if (_time >= _animationTime && !_loop) {
    // Cleared before Reset, which refuses to run while playing. The event comes last, so a play
    // started by a handler is not undone here.
    _isPlaying = false;
    Reset(!_isPlaybackReversed);
    FinishedPlaying.Raise(*this);
  }
}

// ---- synced loop ----

bool Tweener::SyncIntervalUsable() const {
  if (std::isfinite(_syncInterval) && _syncInterval > 0.0f) return true;
  // A remainder by this interval would put NaN into the playhead.
  host::EngineLog::Error("[Tweener] '" + gameObject().name + "': cannot synchronise a loop on an interval of " +
                         Seconds(_syncInterval) + " s; it plays from the start without synchronising");
  return false;
}

void Tweener::OnEnable() {
  if (!_playOnStart || !_syncedLoop) return;
  if (!SyncIntervalUsable()) {
    Play(false, 0);
    return;
  }
  const double interval = _syncInterval;
  // At clock 7.3 with interval 2 the play starts at 1.3 and the first restart is due in 0.7
  // seconds. The remainder is taken in double, and only the small result is narrowed to float.
  const double offset = std::fmod(host::Host::Get().clocks().unscaledTime, interval);
  Play(false, static_cast<float>(offset));
  foundation::ActionInvoker::Invoke(*this, host::Action(this, &Tweener::SyncedPlay),
                                    static_cast<float>(interval - offset), true);
}

void Tweener::SyncedPlay() {
  StopAndReset(false);
  Play(false, 0);
  if (!SyncIntervalUsable()) return;
  const double interval = _syncInterval;
  // The delay is measured from the clock again each time, so a late call does not add up: one at
  // 8.01 with interval 2 schedules the next in 1.99 seconds.
  const double offset = std::fmod(host::Host::Get().clocks().unscaledTime, interval);
  foundation::ActionInvoker::Invoke(*this, host::Action(this, &Tweener::SyncedPlay),
                                    static_cast<float>(interval - offset), true);
}

void Tweener::OnDisable() {
  // Other tweeners keep their play state through a disable. A synced one must be stopped, or the
  // Play in OnEnable would be refused, and its pending restart is cancelled.
  if (!_syncedLoop) return;
  StopAndReset(false);
  foundation::ActionInvoker::CancelInvoke(*this, host::Action(this, &Tweener::SyncedPlay));
}

void Tweener::OnFirstFrame() {
  // Skips a tweener that other code has already started, which would only draw a warning.
  if (_playOnStart && !_syncedLoop && !_isPlaying) Play(false, 0);
}

// ---- TweenerEvent ----

void TweenerEvent::OnCreate() {
  Tweener* tweener = gameObject().Get<Tweener>();
  if (tweener == nullptr) {
    host::EngineLog::Error("[TweenerEvent] '" + gameObject().name + "': no Tweener on the object; it never fires");
    return;
  }
  _tweener = tweener;
  _previousTime = tweener->AnimationTime();
}

void TweenerEvent::OnFrame() {
  Tweener* tweener = _tweener.get();
  if (tweener == nullptr) return;
  const float fraction = tweener->Time() / tweener->AnimationTime();
  // Fires on the frame that crosses the trigger: for 0.5, going from 0.48 to 0.52 raises it, and
  // the next frame does not because the previous fraction is already past. Time counts in the
  // direction of play, so in a reversed play 0.25 means a quarter played, with the tracks at three
  // quarters.
  if (_eventTriggerTime <= fraction && _eventTriggerTime > _previousTime) _event.Raise(*tweener);
  _previousTime = fraction;
}

}  // namespace fernwake::ui::tweening
