/*
 * Begin announces Start, and each Continue then takes one step: the first moves to End, the second
 * finishes the run.
 */
#include "tutorials/outro_tutorial.h"

#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

bool OutroTutorial::CanBegin() {
  return Tutorial::CanBegin() && Manager().IsTutorialFinished(foundation::TutorialType::HighlightZooEntrance);
}

bool OutroTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

void OutroTutorial::Begin() {
  Tutorial::Begin();
  SetState(TutorialState::Start);
}

void OutroTutorial::SetState(TutorialState state) {
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

void OutroTutorial::Continue() {
  // Needed because _state is Start even before Begin, so an early call would otherwise skip the
  // first line.
  if (!IsRunning()) return;
  if (_state == TutorialState::Start) {
    SetState(TutorialState::End);
  } else {
    Finish();
  }
}

}  // namespace fernwake::tutorials
