#pragma once
// The tween player of animated views: a component that plays an ordered list of property tracks
// forwards or backwards over one shared timeline, optionally looping, and raises FinishedPlaying
// when a play that does not loop reaches its end.
//
// The playhead (Time) counts seconds since the play started, in the direction of play; a reversed
// play evaluates the tracks at AnimationTime - Time. Each frame, while playing and not paused:
// a looping play that is at or past its end restarts at exactly 0 (the overshoot is dropped), the
// playhead moves by the frame delta of the tweener's clock (through the scene's timing view, else
// the engine's scaled delta), the tracks are evaluated, and a play that does not loop and is at or
// past its end stops, rests at the end of its direction and raises FinishedPlaying; a handler may
// start the next play at once.
//
// A synced loop keeps every tweener with the same interval in the same phase: each enable plays
// from the real-time clock modulo the interval and restarts on every whole interval.
//
// TweenerEvent raises an event when a tweener's playhead passes a fraction of its animation.

#include <vector>

#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "ui/tweening/tweener_track.h"

namespace fernwake::ui::tweening {

struct TweenerSettings {
  // Play forwards on its own: at the first frame, or at every enable for a synced loop.
  bool playOnStart = false;
  bool loop = false;
  // Restart in step with the real-time clock every syncInterval seconds.
  bool syncedLoop = false;
  float syncInterval = 0;
  // The clock that advances the playhead.
  foundation::DeltaTimeType deltaTimeType = foundation::DeltaTimeType::Unscaled;
  // In any order: sorted by delay when the tweener is created.
  std::vector<host::Ref<TweenerTrackBase>> tracks{};
};

class Tweener : public host::Behaviour {
 public:
  explicit Tweener(TweenerSettings settings = {});

  bool Loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  // The playhead: seconds since the current play started, counted in the direction of play.
  float Time() const { return _time; }
  bool IsPlaying() const { return _isPlaying; }
  bool IsPaused() const { return _isPaused; }
  bool IsPlaybackReversed() const { return _isPlaybackReversed; }
  // The highest end time of the tracks.
  float AnimationTime() const { return _animationTime; }
  bool IsAtStart() const { return _isAtStart; }
  bool IsAtEnd() const { return _isAtEnd; }
  // Whether a forward (backward) play makes sense: resting at the start (end), or playing the other way.
  bool CanPlay() const { return _isAtStart || (_isPlaying && _isPlaybackReversed); }
  bool CanPlayReverse() const { return _isAtEnd || (_isPlaying && !_isPlaybackReversed); }

  void Play() { Play(false, 0); }
  void PlayReverse() { Play(true, 0); }
  // Starts a play `offset` seconds into the timeline; warns and does nothing while playing.
  void Play(bool playReversed, float offset);
  // With Loop, the offset is taken modulo AnimationTime (keeping its sign); otherwise it is
  // clamped to 0 .. AnimationTime.
  void PlayWithOffset(float offset) { Play(false, OffsetIntoTimeline(offset)); }
  void PlayReverseWithOffset(float offset) { Play(true, OffsetIntoTimeline(offset)); }
  void PlayFromStart();
  void PlayReverseFromEnd();
  void PlayIfStopped();
  // Ends the play where it is: the tracks keep their values and no event is raised.
  void Stop();
  void StopIfPlaying();
  // Puts the tracks at their start or end values; warns and does nothing while playing.
  void Reset(bool resetToEnd);
  void StopAndReset(bool resetToEnd);
  void TogglePause() { _isPaused = !_isPaused; }
  // Evaluates every track at a timeline position without changing the tweener's state.
  void UpdateTrackComponentValues(float trackTime);

  host::Event<Tweener&> FinishedPlaying;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void SyncedPlay();
  // Whether the synced loop can run on its interval; logs when it cannot.
  bool SyncIntervalUsable() const;
  float OffsetIntoTimeline(float offset) const;
  float ComputeAnimationTime() const;
  void ResetTracks();
  float FrameDelta() const;

  bool _playOnStart;
  bool _loop;
  bool _syncedLoop;
  float _syncInterval;
  foundation::DeltaTimeType _deltaTimeType;
  std::vector<host::Ref<TweenerTrackBase>> _tracks;

  float _time = 0;
  float _animationTime = 0;
  bool _isPlaying = false;
  bool _isPaused = false;
  bool _isPlaybackReversed = false;
  bool _isAtStart = false;
  bool _isAtEnd = false;
};

// Beside a tweener: raises its event once per play in which the playhead reaches a fraction of the
// animation time.
class TweenerEvent : public host::Behaviour {
 public:
  explicit TweenerEvent(float eventTriggerTime) : _eventTriggerTime(eventTriggerTime) {}

  host::Event<Tweener&>& TriggerEvent() { return _event; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  float _eventTriggerTime;
  host::Event<Tweener&> _event;
  host::Ref<Tweener> _tweener;
  float _previousTime = 0;
};

}  // namespace fernwake::ui::tweening
