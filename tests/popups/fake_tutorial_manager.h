#pragma once
// A tutorial manager double for popup and dialog tests: the character the test sets, every choice
// written down, and a running tutorial that counts its finishes.

#include <utility>
#include <vector>

#include "popups/tutorial_manager_port.h"

namespace fernwake::popups::testing {

struct FakeTutorial final : ITutorial {
  void Finish() override { ++Finished; }
  int Finished = 0;
};

class FakeTutorialManager : public ITutorialManagerCharacter {
 public:
  using Type = foundation::TutorialCharacterType;

  Type TutorialCharacterType() const override { return Current; }
  void ChooseTutorialCharacter(Type character, bool show) override {
    Choices.emplace_back(character, show);
    Current = character;
    Changed.Raise(character, show);
  }
  host::Event<Type, bool>& TutorialCharacterChangedEvent() override { return Changed; }
  ITutorial* ActiveTutorial() override { return Active; }
  const ITutorial* MoveFirstHabitatTutorial() const override { return MoveFirstHabitat; }

  Type Current = Type::IlvenaDefault;
  std::vector<std::pair<Type, bool>> Choices;
  host::Event<Type, bool> Changed;
  ITutorial* Active = nullptr;
  const ITutorial* MoveFirstHabitat = nullptr;
};

}  // namespace fernwake::popups::testing
