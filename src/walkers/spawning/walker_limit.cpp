/*
 * Works out how many walkers a population may have by summing additive modifiers and letting
 * multiplicative ones adjust the sums. Modifiers do not push numbers: they raise a change event,
 * which WalkerLimit passes on, and the new values appear only when someone calls UpdateLimits. The
 * road count and tutorial modifiers compute their answer from current state on each request, so
 * their event handlers only announce changes.
 */
#include "walkers/spawning/walker_limit.h"

#include "walkers/manager/road_agent_manager.h"

namespace fernwake::walkers {

namespace {
template <class M>
bool Contains(const std::vector<M*>& list, const M* modifier) {
  return std::find(list.begin(), list.end(), modifier) != list.end();
}
}  // namespace

// The modifiers may live on, and their events would otherwise still call into this destroyed
// limit.
WalkerLimit::~WalkerLimit() {
  for (IAdditiveWalkerLimit* modifier : _additive) modifier->LimitModifierChangedEvent.Unsubscribe(ChangedHandler());
  for (IMultiplicativeWalkerLimit* modifier : _multiplicative)
    modifier->LimitModifierChangedEvent.Unsubscribe(ChangedHandler());
}

void WalkerLimit::AddModifier(IAdditiveWalkerLimit& modifier) {
  // A second entry would count the modifier's share twice. Neither adding nor removing raises the
  // change event or recomputes the limits.
  if (Contains(_additive, &modifier)) return;
  _additive.push_back(&modifier);
  modifier.LimitModifierChangedEvent.Subscribe(ChangedHandler());
}

void WalkerLimit::AddModifier(IMultiplicativeWalkerLimit& modifier) {
  if (Contains(_multiplicative, &modifier)) return;
  _multiplicative.push_back(&modifier);
  modifier.LimitModifierChangedEvent.Subscribe(ChangedHandler());
}

void WalkerLimit::RemoveModifier(IAdditiveWalkerLimit& modifier) {
  const auto it = std::find(_additive.begin(), _additive.end(), &modifier);
  if (it == _additive.end()) return;
  _additive.erase(it);
  modifier.LimitModifierChangedEvent.Unsubscribe(ChangedHandler());
}

void WalkerLimit::RemoveModifier(IMultiplicativeWalkerLimit& modifier) {
  const auto it = std::find(_multiplicative.begin(), _multiplicative.end(), &modifier);
  if (it == _multiplicative.end()) return;
  _multiplicative.erase(it);
  modifier.LimitModifierChangedEvent.Unsubscribe(ChangedHandler());
}

// Shares of 12/12 and 5/3 (hard/soft) sum to 17/15, and an unfinished tutorial then makes that
// 17/0. Negative values are cut only at the end, so a modifier may see a negative sum.
void WalkerLimit::UpdateLimits() {
  int32_t hard = 0;
  int32_t soft = 0;
  for (const IAdditiveWalkerLimit* modifier : _additive) {
    int32_t addHard = 0;
    int32_t addSoft = 0;
    modifier->GetLimits(addHard, addSoft);
    hard += addHard;
    soft += addSoft;
  }
  for (const IMultiplicativeWalkerLimit* modifier : _multiplicative) modifier->ModifyLimits(hard, soft);
  _hardLimit = std::max(hard, 0);
  _softLimit = std::max(soft, 0);
}

RoadCountWalkerLimit::RoadCountWalkerLimit(island::BaseIsland& island, const RoadAgentManager& roadAgentManager,
                                           foundation::WalkerType walkerType, float ratio)
    : _roadAgentManager(roadAgentManager),
      _walkerType(walkerType),
      _ratio(ratio),
      _roadsApplied(island.RoadsAppliedEvent,
                    host::Event<int32_t, int32_t>::Handler::Keyed(this, "RoadCountWalkerLimit.OnRoadsApplied",
                                                                 [this](int32_t, int32_t) {
                                                                   LimitModifierChangedEvent.Raise();
                                                                 })) {}

void RoadCountWalkerLimit::GetLimits(int32_t& hardLimit, int32_t& softLimit) const {
  const auto cells = static_cast<double>(_roadAgentManager.GetSpawnableIndices(_walkerType).size());
  // Truncation rounds down for a positive ratio: 0.25 of 10 cells gives 2, and of 3 cells gives 0.
  const auto limit = static_cast<int32_t>(static_cast<double>(_ratio) * cells);
  hardLimit = limit;
  softLimit = limit;
}

TutorialWalkerLimit::TutorialWalkerLimit(app::TutorialIntermediary& tutorialIntermediary,
                                         foundation::TutorialType tutorialType)
    : _tutorialIntermediary(tutorialIntermediary),
      _tutorialType(tutorialType),
      _managerSet(tutorialIntermediary.TutorialManagerSetEvent, {this, &TutorialWalkerLimit::OnTutorialManagerSet}) {}

void TutorialWalkerLimit::OnTutorialManagerSet() {
  // Acts on the first manager only; later ones are not heard.
  _managerSet.Reset();
  if (!_tutorialIntermediary.TryGetIsTutorialFinished(_tutorialType))
    _finished = host::EventSubscription<foundation::TutorialType>(_tutorialIntermediary.TutorialFinishedEvent,
                                                                  {this, &TutorialWalkerLimit::OnTutorialFinished});
  // Raised even if the tutorial is already finished, since the answer may have changed with the
  // manager's arrival.
  LimitModifierChangedEvent.Raise();
}

void TutorialWalkerLimit::OnTutorialFinished(foundation::TutorialType) {
  // The event may concern another tutorial, so its argument is ignored and this one's state is
  // asked for; until it is finished, the subscription stays.
  if (!_tutorialIntermediary.TryGetIsTutorialFinished(_tutorialType)) return;
  _finished.Reset();
  LimitModifierChangedEvent.Raise();
}

void TutorialWalkerLimit::ModifyLimits(int32_t&, int32_t& softLimit) const {
  if (!_tutorialIntermediary.TryGetIsTutorialFinished(_tutorialType)) softLimit = 0;
}

}  // namespace fernwake::walkers
