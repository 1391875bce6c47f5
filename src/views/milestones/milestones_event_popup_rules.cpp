/*
 * Answers the popup's questions with plain functions over event state and layout measurements, and
 * plays its two opening scrolls as state machines. Start arms a sequence. Advance is then called
 * with each frame's time and answers a normalized row position, 1 at the row's end and 0 at its
 * start, or nothing when the scroll is to be left alone. Both sequences share Ease and the time
 * tolerance. They call back to their owner from inside Advance and only borrow the curve, which
 * has to outlive the run.
 */
#include "views/milestones/milestones_event_popup_rules.h"

#include <algorithm>
#include <cmath>

namespace fernwake::views {

namespace {

// Frame times add up with rounding: a wait counts as over within this of its end.
constexpr double kTimeTolerance = 1e-4;

// The curve at t clamped to 0..1; without a curve the scroll is linear.
float Ease(const host::AnimationCurve* curve, double t) {
  const float clamped = std::clamp(static_cast<float>(t), 0.0f, 1.0f);
  // A curve of length 0 counts as no curve, so the clamped time itself is the answer.
  return curve != nullptr && curve->length() > 0 ? curve->Evaluate(clamped) : clamped;
}

}  // namespace

MilestonesEventTab ChooseMilestonesEventTab(std::optional<MilestonesEventTab> requestTab, MilestonesEventTab selectedTab,
                                            bool tasksAvailable) {
  const MilestonesEventTab tab = requestTab.value_or(selectedTab);
  if (tab == MilestonesEventTab::Tasks && !tasksAvailable) return MilestonesEventTab::Rewards;
  return tab;
}

int LastReachedItem(const std::vector<MilestoneState>& itemStates) {
  // The index is signed so that the loop can run past 0 and end. Completed, Pending, Locked
  // answers 1.
  for (int i = static_cast<int>(itemStates.size()) - 1; i >= 0; --i)
    if (itemStates[static_cast<size_t>(i)] != MilestoneState::Locked) return i;
  return -1;
}

RewardShowIndexes MilestoneRewardShowIndexes(int item, int itemCount, int lastReachedItem, bool animate) {
  // With nothing reached, -1 becomes 0: item 0 still shows at once and item 1 is the first to
  // follow.
  const int reached = std::max(lastReachedItem, 0);
  // Animated with 5 items, item 4 gets 0 and 1, and item 0 gets 8 and 9. Otherwise, with item 2
  // reached, items 0 to 2 share 0 and 1, and item 3 gets 2 and 3.
  const int k = animate ? itemCount - 1 - item : std::max(0, item - reached);
  return {2 * k, 2 * k + 1};
}

float MilestonesTrackTargetPosition(bool tutorialHeld, std::optional<float> lastReachedItemX, float firstItemX,
                                    float contentWidth, float viewportWidth) {
  if (tutorialHeld || !lastReachedItemX) return 0;
  const float scrollable = contentWidth - viewportWidth;
  // A row that fits its viewport does not scroll.
  if (!(scrollable > 0)) return 0;
  // With the first item at 130, the reached one at 910, a content of 2600 and a viewport of 520,
  // this is 780 / 2080 = 0.375.
  const float position = (*lastReachedItemX - firstItemX) / scrollable;
  // std::clamp would let a NaN through, since comparisons with it are false.
  if (std::isnan(position)) return 0;
  return std::clamp(position, 0.0f, 1.0f);
}

float IntroScrollDuration(float targetPosition, float introScrollTime) {
  // For a scroll time of 3, target 0 takes 3 seconds, 0.5 takes 2.25 and 1 takes 1.5.
  return (1 - 0.5f * targetPosition) * introScrollTime;
}

FinalRewardState ChooseFinalRewardState(MilestoneState finalMilestone, bool goldPassBought, bool othersCompleted) {
  // Checked before the milestone, so even a Pending final milestone stays Locked without the gold
  // pass.
  if (!goldPassBought) return FinalRewardState::Locked;
  switch (finalMilestone) {
    case MilestoneState::Locked: return FinalRewardState::NotEnoughCurrency;
    case MilestoneState::Pending:
      return othersCompleted ? FinalRewardState::Collect : FinalRewardState::UnlockOtherRewards;
    case MilestoneState::Completed: return FinalRewardState::Locked;
  }
  return FinalRewardState::Locked;
}

bool ShowsRewardAmount(const app::Reward& reward, std::string_view premiumUnlockCurrency) {
  const app::Currencies& currencies = reward.Currencies();
  // GetCurrency(0) needs at least one currency; a reward without any keeps its amount.
  if (currencies.KeyCount() == 0) return true;
  return currencies.GetCurrency(0).Name() != premiumUnlockCurrency;
}

// ---------------------------------------------------------------- the intro

void IntroScrollSequence::Start(Timings timings, const host::AnimationCurve* curve, std::function<float()> target) {
  _timings = timings;
  _curve = curve;
  _target = std::move(target);
  _waited = 0;
  _elapsed = 0;
  _duration = 0;
  _phase = Phase::FirstFrame;
}

std::optional<float> IntroScrollSequence::Advance(float deltaTime) {
  switch (_phase) {
    case Phase::Idle: return std::nullopt;
    case Phase::FirstFrame:
      _phase = Phase::Waiting;
      // This frame's time is not counted towards the wait.
      return 1.0f;
    case Phase::Waiting:
      _waited += deltaTime;
      if (_waited + kTimeTolerance < _timings.waitTime) return std::nullopt;
      _targetPosition = _target ? std::clamp(_target(), 0.0f, 1.0f) : 0.0f;
      _duration = IntroScrollDuration(_targetPosition, _timings.scrollTime);
      _elapsed = 0;
      _phase = Phase::Scrolling;
      // The first scroll position, at elapsed time 0, is answered in the same frame that ends the
      // wait.
      [[fallthrough]];
    case Phase::Scrolling: {
      // A duration of 0 fails this test, so the division below is not reached and the target is
      // answered directly.
      if (_elapsed + kTimeTolerance < _duration) {
        // Blends from 1 to the target: target 0.4 at an eased 0.5 gives 1 - 0.6 * 0.5 = 0.7.
        const float position = 1 + (_targetPosition - 1) * Ease(_curve, _elapsed / _duration);
        _elapsed += deltaTime;
        return position;
      }
      _phase = Phase::Idle;
      return _targetPosition;
    }
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- the gold-pass sweep

std::optional<float> GoldPassSweepSequence::TimePerUnlock(int itemCount, float scrollTime) {
  if (itemCount <= 0) return std::nullopt;
  return scrollTime / static_cast<float>(itemCount);
}

void GoldPassSweepSequence::Start(int itemCount, Timings timings, const host::AnimationCurve* curve,
                                  Callbacks callbacks) {
  _count = std::max(itemCount, 0);
  _timings = timings;
  _curve = curve;
  _callbacks = std::move(callbacks);
  _waited = 0;
  _elapsed = 0;
  _current = _count - 1;
  _perUnlock = 0;
  _phase = Phase::FirstFrame;
}

std::optional<float> GoldPassSweepSequence::Advance(float deltaTime) {
  switch (_phase) {
    case Phase::Idle: return std::nullopt;
    case Phase::FirstFrame:
      _phase = Phase::Waiting;
      return 1.0f;
    case Phase::Waiting: {
      _waited += deltaTime;
      if (_waited + kTimeTolerance < _timings.waitTime) return std::nullopt;
      if (_callbacks.updateFinalMilestone) _callbacks.updateFinalMilestone();
      const std::optional<float> perUnlock = TimePerUnlock(_count, _timings.scrollTime);
      if (!perUnlock) {
        // Nothing to unlock on a row that was never built.
        _phase = Phase::Idle;
        return std::nullopt;
      }
      _perUnlock = *perUnlock;
      _waited = 0;
      _phase = Phase::WaitingFirstUnlock;
      return std::nullopt;
    }
    case Phase::WaitingFirstUnlock:
      _waited += deltaTime;
      if (_waited + kTimeTolerance < _perUnlock) return std::nullopt;
      _elapsed = 0;
      _current = _count - 1;
      if (_callbacks.startItem) _callbacks.startItem(_current);
      _phase = Phase::Sweeping;
      [[fallthrough]];
    case Phase::Sweeping: {
      // The item at _current holds until its slot ends. With 3 items over 3 seconds, item 2 starts
      // at 0, item 1 at 1, item 0 at 2, and the sweep ends at 3. A loop rather than a single test
      // lets one long frame start several items, so none is skipped.
      while (_elapsed + kTimeTolerance >= _perUnlock * static_cast<double>(_count - _current)) {
        --_current;
        if (_current < 0) {
          _phase = Phase::Idle;
          return 0.0f;
        }
        if (_callbacks.startItem) _callbacks.startItem(_current);
      }
      // A scroll time of 0 makes the loop above run to its end and return, so this does not divide
      // by zero.
      const float position = 1 - Ease(_curve, _elapsed / _timings.scrollTime);
      _elapsed += deltaTime;
      return position;
    }
  }
  return std::nullopt;
}

}  // namespace fernwake::views
