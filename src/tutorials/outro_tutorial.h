#pragma once
// The two closing advisor lines of the initial tutorial, after the entrance's tutorial; its
// completion ends the initial tutorial.

#include <cstdint>

#include "tutorials/tutorial.h"

namespace fernwake::tutorials {

class OutroTutorial final : public Tutorial {
 public:
  enum class TutorialState : int32_t { Start = 0, End = 1 };

  using Tutorial::Tutorial;

  bool CanBegin() override;
  bool CanQuit() const override;
  void Begin() override;

  TutorialState State() const { return _state; }
  // Start -> End -> finished. Nothing unless running.
  void Continue();

 private:
  void SetState(TutorialState state);

  TutorialState _state = TutorialState::Start;
};

}  // namespace fernwake::tutorials
