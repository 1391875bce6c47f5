#pragma once
// The rules of the milestone event popup that need no UI tree: which tab opens, in which order the
// track's rewards appear, where the row scrolls to, how long the intro and the gold-pass sweep
// take, and what the final milestone offers. The views drive the two scroll sequences once per
// frame; neither allocates while it runs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/rewards/reward.h"
#include "host/math/curve.h"
#include "milestones/model/milestones_event_milestone.h"
#include "tutorials/ports/milestones_events.h"

namespace fernwake::views {

using tutorials::MilestonesEventTab;
using MilestoneState = milestones::MilestonesEventMilestoneState;

// What the final milestone's view offers.
enum class FinalRewardState : int32_t { Locked = 0, NotEnoughCurrency = 1, UnlockOtherRewards = 2, Collect = 3 };

// The request's tab, else the event's selected one; Rewards whenever that is Tasks and the Tasks
// tab cannot be shown, since its content would never have been set up.
MilestonesEventTab ChooseMilestonesEventTab(std::optional<MilestonesEventTab> requestTab, MilestonesEventTab selectedTab,
                                            bool tasksAvailable);

// The last item whose milestone is reached (Pending or Completed); -1 when none is.
int LastReachedItem(const std::vector<MilestoneState>& itemStates);

// The show indexes of one item's two rewards: the gold-pass reward at 2k, the free one at 2k + 1.
// Animated visits show from the end of the row towards its start; later ones show everything up to
// the last reached item at once and the rest one after another.
struct RewardShowIndexes {
  int goldPass = 0;
  int freePass = 1;
  bool operator==(const RewardShowIndexes&) const = default;
};
RewardShowIndexes MilestoneRewardShowIndexes(int item, int itemCount, int lastReachedItem, bool animate);

// Where the row scrolls to show the last reached item, 0..1; 0 while an event tutorial is held,
// without a reached item, and for a content no wider than its viewport.
float MilestonesTrackTargetPosition(bool tutorialHeld, std::optional<float> lastReachedItemX, float firstItemX,
                                    float contentWidth, float viewportWidth);

// The intro's scroll from the row's end to the target: shorter the further the target is along.
float IntroScrollDuration(float targetPosition, float introScrollTime);

FinalRewardState ChooseFinalRewardState(MilestoneState finalMilestone, bool goldPassBought, bool othersCompleted);

// A reward shows its amount unless its first currency is the event's premium unlock currency.
bool ShowsRewardAmount(const app::Reward& reward, std::string_view premiumUnlockCurrency);

// The first-visit scroll: one frame, then the row's end, a wait, then the eased scroll to the
// target, which is read once the wait is over (the layout has settled by then).
class IntroScrollSequence {
 public:
  struct Timings {
    float waitTime = 1;
    float scrollTime = 3;
  };

  void Start(Timings timings, const host::AnimationCurve* curve, std::function<float()> target);
  void Stop() { _phase = Phase::Idle; }
  bool IsRunning() const { return _phase != Phase::Idle; }
  // One frame: answers the scroll position to set, if any; the frame that sets the target ends it.
  std::optional<float> Advance(float deltaTime);
  float Duration() const { return _duration; }

 private:
  enum class Phase { Idle, FirstFrame, Waiting, Scrolling };
  Phase _phase = Phase::Idle;
  Timings _timings;
  const host::AnimationCurve* _curve = nullptr;
  std::function<float()> _target;
  double _waited = 0;
  double _elapsed = 0;
  float _duration = 0;
  float _targetPosition = 0;
};

// The gold-pass sweep: the row's end, a wait, then the items' gold-pass rewards unlock one by one
// from the last item to the first while the row scrolls back to its start. Without items nothing
// unlocks: the sequence ends after the wait, having still updated the final milestone.
class GoldPassSweepSequence {
 public:
  struct Timings {
    float waitTime = 0.5f;
    float scrollTime = 3;
  };
  struct Callbacks {
    std::function<void()> updateFinalMilestone;
    std::function<void(int)> startItem;
  };

  void Start(int itemCount, Timings timings, const host::AnimationCurve* curve, Callbacks callbacks);
  void Stop() { _phase = Phase::Idle; }
  bool IsRunning() const { return _phase != Phase::Idle; }
  // One frame: answers the scroll position to set, if any.
  std::optional<float> Advance(float deltaTime);
  // The time between two unlocks; none without items.
  static std::optional<float> TimePerUnlock(int itemCount, float scrollTime);

 private:
  enum class Phase { Idle, FirstFrame, Waiting, WaitingFirstUnlock, Sweeping };
  Phase _phase = Phase::Idle;
  Timings _timings;
  const host::AnimationCurve* _curve = nullptr;
  Callbacks _callbacks;
  int _count = 0;
  int _current = 0;
  double _perUnlock = 0;
  double _waited = 0;
  double _elapsed = 0;
};

}  // namespace fernwake::views
