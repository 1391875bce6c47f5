#pragma once
// How many walkers one population keeps: additive modifiers give their share of both limits, then
// multiplicative ones change the sums in place. The soft limit is what the spawner aims for; the
// hard limit is the most it keeps. Both are 0 before the first update and never negative after one.
// A modifier's change is forwarded as the limit's own change. Main thread only.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/tutorial/tutorial_intermediary.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "island/base_island.h"

namespace fernwake::walkers {

class RoadAgentManager;

class IAdditiveWalkerLimit {
 public:
  virtual ~IAdditiveWalkerLimit() = default;
  // This modifier's contribution to both limits.
  virtual void GetLimits(int32_t& hardLimit, int32_t& softLimit) const = 0;
  host::Event<> LimitModifierChangedEvent;
};

class IMultiplicativeWalkerLimit {
 public:
  virtual ~IMultiplicativeWalkerLimit() = default;
  // Changes the summed limits in place.
  virtual void ModifyLimits(int32_t& hardLimit, int32_t& softLimit) const = 0;
  host::Event<> LimitModifierChangedEvent;
};

class WalkerLimit {
 public:
  WalkerLimit() = default;
  WalkerLimit(const WalkerLimit&) = delete;
  WalkerLimit& operator=(const WalkerLimit&) = delete;
  ~WalkerLimit();

  // The modifiers outlive the limit or are removed first; one added twice is kept once.
  void AddModifier(IAdditiveWalkerLimit& modifier);
  void AddModifier(IMultiplicativeWalkerLimit& modifier);
  // Removing one that was never added changes nothing.
  void RemoveModifier(IAdditiveWalkerLimit& modifier);
  void RemoveModifier(IMultiplicativeWalkerLimit& modifier);
  void UpdateLimits();

  int32_t HardLimit() const { return _hardLimit; }
  int32_t SoftLimit() const { return _softLimit; }

  host::Event<> LimitModifierChangedEvent;

 private:
  void OnModifierChanged() { LimitModifierChangedEvent.Raise(); }
  host::Event<>::Handler ChangedHandler() { return {this, &WalkerLimit::OnModifierChanged}; }

  std::vector<IAdditiveWalkerLimit*> _additive;
  std::vector<IMultiplicativeWalkerLimit*> _multiplicative;
  int32_t _hardLimit = 0;
  int32_t _softLimit = 0;
};

// Both limits are the ratio times the island's spawnable road cells for the walker type, truncated;
// it changes whenever road edits are applied.
class RoadCountWalkerLimit final : public IAdditiveWalkerLimit {
 public:
  // The island and the manager outlive it.
  RoadCountWalkerLimit(island::BaseIsland& island, const RoadAgentManager& roadAgentManager,
                       foundation::WalkerType walkerType, float ratio);
  void GetLimits(int32_t& hardLimit, int32_t& softLimit) const override;

 private:
  const RoadAgentManager& _roadAgentManager;
  foundation::WalkerType _walkerType;
  float _ratio;
  host::EventSubscription<int32_t, int32_t> _roadsApplied;
};

// The soft limit is 0 until the tutorial is finished. Without a tutorial manager it counts as not
// finished too: until the first-facility tutorial can run, the game shows no visitors at all, only
// feeders and maintenance staff. The hard limit is left alone, so walkers already there stay until
// their task sequences loop.
class TutorialWalkerLimit final : public IMultiplicativeWalkerLimit {
 public:
  // The intermediary outlives it.
  TutorialWalkerLimit(app::TutorialIntermediary& tutorialIntermediary, foundation::TutorialType tutorialType);
  void ModifyLimits(int32_t& hardLimit, int32_t& softLimit) const override;
  foundation::TutorialType TutorialType() const { return _tutorialType; }

 private:
  void OnTutorialManagerSet();
  void OnTutorialFinished(foundation::TutorialType type);

  app::TutorialIntermediary& _tutorialIntermediary;
  foundation::TutorialType _tutorialType;
  host::EventSubscription<> _managerSet;
  host::EventSubscription<foundation::TutorialType> _finished;
};

}  // namespace fernwake::walkers
