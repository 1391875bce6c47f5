/*
 * Assembles the quest of a milestone event task, either new or restored, and defines its target
 * and analytics. The factory function at the end looks for a stored target node: if there is one
 * the target is read back, otherwise an amount is drawn and a reward worked out from it. It then
 * asks for a progressor, without which no quest is made. The target's Serialize writes the same
 * keys that its restoring constructor reads.
 */
#include "milestones/tasks/milestones_event_task_quest.h"

#include <climits>
#include <utility>

#include "app/device/record_reads.h"
#include "app/telemetry/telemetry.h"
#include "milestones/ports/milestones_events.h"

namespace fernwake::milestones {

using economy::VideoMultipliedReward;

namespace {

constexpr std::string_view kOwner = "MilestonesEventTaskQuestTarget";
const foundation::decimal kRewardMultiplier(2);

// A uniform draw from the range, both ends included; an inverted or empty range gives its minimum.
int32_t DrawTarget(foundation::Range<int32_t> range, foundation::IRandomProvider& random) {
  // No random number is used up here: 5 to 5 gives 5, and an inverted 9 to 3 gives 9.
  if (range.Maximum <= range.Minimum) return range.Minimum;
  // The exclusive upper end would overflow at the largest value; that one value is then not drawn.
  const int32_t end = range.Maximum == INT32_MAX ? INT32_MAX : range.Maximum + 1;
  // For 3 to 7 the call is Range(3, 8), which can give 7 but not 8.
  return random.Range(range.Minimum, end);
}

}  // namespace

// ---- MilestonesEventTaskQuestTarget

MilestonesEventTaskQuestTarget::MilestonesEventTaskQuestTarget(app::BaseVideoAdsManager& videoAdsManager,
                                                               app::GameEventSequenceManager& stepLog,
                                                               foundation::VideoSource videoSource,
                                                               int64_t targetAmount, app::Currency reward)
    : _targetAmount(targetAmount), _collected(false) {
  // Each constructor has to leave _reward set, because Collect and Serialize dereference it
  // without a check.
  _reward = ValidateReward(
      VideoMultipliedReward(videoAdsManager, stepLog, std::move(reward), kRewardMultiplier, videoSource, false));
  // No video is offered for these rewards: the drawn amount is the one that pays.
  _reward->MultiplyWithoutVideo(false);
}

// The parameter is moved into _storage first, so the later initializers must read from the member
// and not from the emptied parameter. That relies on _storage being declared ahead of the fields
// read from it. The fallbacks are a target of 0 and not collected.
MilestonesEventTaskQuestTarget::MilestonesEventTaskQuestTarget(persistence::StorageDictionary storage,
                                                               app::BaseVideoAdsManager& videoAdsManager,
                                                               app::GameEventSequenceManager& stepLog,
                                                               foundation::VideoSource videoSource)
    : _storage(std::move(storage)),
      _targetAmount(app::records::Read<int64_t>(_storage, TargetAmountKey, 0, kOwner)),
      _collected(app::records::Read<bool>(_storage, CollectedKey, false, kOwner)) {
  if (std::optional<persistence::StorageDictionary> stored = app::records::OptionalChild(_storage, RewardKey, kOwner)) {
    // The reward comes back from its own stored node, so the MultiplyWithoutVideo call made for a
    // new target is not repeated.
    _reward = ValidateReward(VideoMultipliedReward(*stored, videoAdsManager, stepLog, videoSource));
  } else {
    // With no stored reward an invalid currency takes its place, which keeps _reward present for
    // the methods that dereference it.
    _reward = ValidateReward(VideoMultipliedReward(videoAdsManager, stepLog, app::Currency::Invalid(),
                                                   kRewardMultiplier, videoSource, false));
  }
}

// Only marks the target and hands back the amount; nothing is added to the game state here. A
// repeated call returns the amount again, so callers have to check the collected state themselves.
app::Currency MilestonesEventTaskQuestTarget::Collect() {
  _collected = true;
  return _reward->Currency();
}

persistence::StorageDictionary MilestonesEventTaskQuestTarget::Serialize() const {
  // The values go into the kept node itself, so other keys it was restored with are written back
  // too.
  _storage.Set(TargetAmountKey, _targetAmount);
  _storage.Set(RewardKey, _reward->Serialize());
  _storage.Set(CollectedKey, _collected);
  return _storage;
}

// ---- MilestonesEventTaskQuestAnalytics

void MilestonesEventTaskQuestAnalytics::QuestAchieved(const std::string& identifier, int64_t, const app::Currency&) {
  // Only the event and quest identifiers are reported; the target amount and the reward are
  // ignored.
  app::MilestonesEventAnalytics::EventMilestonesEventTaskQuestCompleted(_event.EventIdentifier(),
                                                                       _event.EventTypeName(), identifier);
}

// The claim is reported by the task, after the quest has paid.
void MilestonesEventTaskQuestAnalytics::RewardCollected(const std::string&) {}

// Takes the event as an argument, whereas QuestAchieved reads the _event member.
void MilestonesEventTaskQuestAnalytics::QuestStarted(const IMilestonesEvent& event, const std::string& identifier) {
  app::MilestonesEventAnalytics::EventMilestonesEventTaskQuestStarted(event.EventIdentifier(), event.EventTypeName(),
                                                                     identifier);
}

// ---- MilestonesEventTaskQuest

MilestonesEventTaskQuest::MilestonesEventTaskQuest(const persistence::StorageDictionary& storage,
                                                   const app::MilestonesEventTaskQuestProperties& properties,
                                                   std::unique_ptr<MilestonesEventTaskQuestTarget> target,
                                                   std::unique_ptr<quests::QuestProgressor> progressor,
                                                   quests::QuestDescription description, economy::GameState& gameState,
                                                   std::unique_ptr<quests::IQuestActions> questActions,
                                                   const IMilestonesEvent& event)
    : BaseQuest(storage, properties, std::move(target), std::move(progressor), std::move(description),
                std::make_unique<MilestonesEventTaskQuestAnalytics>(event), gameState,
                foundation::CurrenciesEarnedReason::MilestonesEventTaskQuest),
      _questActions(std::move(questActions)) {}

// ---- assembly

std::unique_ptr<MilestonesEventTaskQuest> CreateMilestonesEventTaskQuest(
    const MilestonesEventTaskQuestParts& parts, persistence::StorageDictionary& storage,
    const app::MilestonesEventTaskQuestProperties& properties, foundation::VideoSource videoSource,
    const IMilestonesEvent& event, std::optional<int32_t> maxValue, std::unique_ptr<quests::IQuestActions> actions) {
  std::unique_ptr<MilestonesEventTaskQuestTarget> target;
  // A stored target wins over a new draw, so a restored quest keeps the amount and reward it was
  // given, even if the ranges in the properties have changed since.
  if (std::optional<persistence::StorageDictionary> stored =
          app::records::OptionalChild(storage, quests::QuestTargetKey, kOwner)) {
    target = std::make_unique<MilestonesEventTaskQuestTarget>(std::move(*stored), parts.VideoAdsManager,
                                                              parts.StepLog, videoSource);
  } else {
    // The raw draw is only an input: the step size, level progress and optional maxValue go in
    // with it, and the quest uses drawn.target, which may differ from the number drawn.
    const quests::MilestoneTargetAndReward drawn = quests::QuestFactory::MilestoneTarget(
        DrawTarget(properties.TargetRange(), parts.Random), properties.TargetRange(), properties.TargetStepSize(),
        properties.LevelMultiplierRange(), properties.RewardRange(), parts.GameState.PercentageToMaxLevel(), maxValue);
    // The reward pairs the computed amount with the name of the event's own currency, so the quest
    // pays in that currency.
    target = std::make_unique<MilestonesEventTaskQuestTarget>(
        parts.VideoAdsManager, parts.StepLog, videoSource, drawn.target,
        app::Currency(event.MilestonesEventCurrency().Name(), drawn.reward));
  }
  // Declared before the progressor call because that call can fill it in. If it stays unset, the
  // quest gets a default description.
  std::optional<quests::QuestDescription> description;
  std::unique_ptr<quests::QuestProgressor> progressor = parts.Types.GetQuestProgressor(
      storage, properties, foundation::QuestProgressOriginType::Current, description);
  if (!progressor) {
    // No quest will take over the actions on this path, so they are released here before their
    // owner goes out of scope. They may be null.
    if (actions) actions->Release();
    // Null means that no progressor was available for these properties; the caller must handle a
    // missing quest.
    return nullptr;
  }
  // Target, progressor and actions pass into the quest's ownership. The properties must outlive
  // it, since quests keep references to the records in the pool.
  return std::make_unique<MilestonesEventTaskQuest>(storage, properties, std::move(target), std::move(progressor),
                                                    description.value_or(quests::QuestDescription()), parts.GameState,
                                                    std::move(actions), event);
}

}  // namespace fernwake::milestones
