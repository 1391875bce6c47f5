#pragma once
// A tutorial manager whose tutorials have all finished; a test may mark one as running. Its events
// are never raised by it.

#include "app/tutorial/tutorial_intermediary.h"

namespace fernwake::testing {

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

}  // namespace fernwake::testing
