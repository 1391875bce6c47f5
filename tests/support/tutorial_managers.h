#pragma once
// Tutorial managers for tests, benchmarks and fuzz targets that need one but no tutorial.

#include <set>

#include "app/tutorial/tutorial_intermediary.h"

namespace fernwake::testing {

// Every tutorial has finished; a test may mark one as running. Its events are never raised by it.
class FinishedTutorials final : public app::ITutorialManager {
 public:
  bool InitialTutorialFinished() const override { return true; }
  bool HasActiveTutorial() const override { return running; }
  app::TutorialType ActiveTutorialType() const override { return app::TutorialType::None; }
  bool IsTutorialFinished(app::TutorialType) const override { return true; }
  host::Event<app::TutorialType>& TutorialStartedEvent() override { return started; }
  host::Event<app::TutorialType>& TutorialStoppedEvent() override { return stopped; }
  host::Event<app::TutorialType>& TutorialFinishedEvent() override { return finished; }
  host::Event<>& NoNewTutorialStartedEvent() override { return noNew; }

  bool running = false;
  host::Event<app::TutorialType> started, stopped, finished;
  host::Event<> noNew;
};

// The initial tutorial has finished and no tutorial runs; each other one finishes when Finish says
// so, which raises the finished event.
class FinishingTutorials final : public app::ITutorialManager {
 public:
  bool InitialTutorialFinished() const override { return true; }
  bool HasActiveTutorial() const override { return false; }
  app::TutorialType ActiveTutorialType() const override { return app::TutorialType::None; }
  bool IsTutorialFinished(app::TutorialType type) const override { return finished.contains(type); }
  host::Event<app::TutorialType>& TutorialStartedEvent() override { return started; }
  host::Event<app::TutorialType>& TutorialStoppedEvent() override { return stopped; }
  host::Event<app::TutorialType>& TutorialFinishedEvent() override { return finishedEvent; }
  host::Event<>& NoNewTutorialStartedEvent() override { return noNew; }
  void Finish(app::TutorialType type) {
    finished.insert(type);
    finishedEvent.Raise(type);
  }

  std::set<app::TutorialType> finished;
  host::Event<app::TutorialType> started, stopped, finishedEvent;
  host::Event<> noNew;
};

// A tutorial manager whose state the test sets: whether the initial tutorial has finished, and the
// tutorial running (None for none). No other tutorial counts as finished; its events are raised by
// the test alone.
class SettableTutorials final : public app::ITutorialManager {
 public:
  explicit SettableTutorials(bool initialFinished = true) : initial(initialFinished) {}
  bool InitialTutorialFinished() const override { return initial; }
  bool HasActiveTutorial() const override { return active != app::TutorialType::None; }
  app::TutorialType ActiveTutorialType() const override { return active; }
  bool IsTutorialFinished(app::TutorialType) const override { return false; }
  host::Event<app::TutorialType>& TutorialStartedEvent() override { return started; }
  host::Event<app::TutorialType>& TutorialStoppedEvent() override { return stopped; }
  host::Event<app::TutorialType>& TutorialFinishedEvent() override { return finished; }
  host::Event<>& NoNewTutorialStartedEvent() override { return noNew; }

  bool initial;
  app::TutorialType active = app::TutorialType::None;
  host::Event<app::TutorialType> started, stopped, finished;
  host::Event<> noNew;
};

}  // namespace fernwake::testing
