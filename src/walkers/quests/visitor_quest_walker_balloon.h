#pragma once
// The question balloon of a visitor quest: tapped, it starts the quest; it ends three seconds after
// the quest's result (or after its show time passed untapped), view or not. It has no kind data:
// no group counts it and no cooldown follows it. Main thread only.

#include <cstdint>
#include <memory>

#include "app/currency/currency.h"
#include "host/core/event.h"
#include "walkers/balloons/walker_balloon.h"

namespace fernwake::walkers {

// What the balloon tells its view, when one shows it.
class IVisitorQuestBalloonView {
 public:
  virtual ~IVisitorQuestBalloonView() = default;
  // The quest ended: the result and its reward (invalid on failure).
  virtual void OnQuestCompleted(bool success, const app::Currency& reward) = 0;
};

class VisitorQuestWalkerBalloon final : public WalkerBalloon {
 public:
  static constexpr double FinalWaitSeconds = 3.0;

  VisitorQuestWalkerBalloon(const app::WalkerBalloonProperties& properties, const WalkerBalloonServices& services,
                            foundation::WalkerType walkerType)
      : WalkerBalloon(nullptr, properties, services, walkerType) {}

  // The tap: the show time stops counting and the quest starts.
  void StartQuest();
  // The quest's result: shown by the view, then the balloon ends after the final wait.
  void QuestEnded(bool success, const app::Currency& reward);
  bool IsInFinalWait() const { return _finalWaitRunning; }

  // Set by the walker's view while it shows the balloon; none without a view.
  IVisitorQuestBalloonView* BalloonView = nullptr;

  // (balloon) tapped.
  host::Event<VisitorQuestWalkerBalloon&> ClickedEvent;

 protected:
  // The show time passed untapped: a failure, shown as such, and the final wait.
  void ExpireRoutineCompleted() override;

 private:
  void StartFinalWait();
  static host::Routine FinalWait(std::shared_ptr<VisitorQuestWalkerBalloon> balloon, uint64_t generation);

  bool _finalWaitRunning = false;
  // A stopped final wait ends without a word: only the wait of the current generation expires it.
  uint64_t _finalWaitGeneration = 0;
};

}  // namespace fernwake::walkers
