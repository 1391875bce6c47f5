#pragma once
// The first tutorial of a new game: after a camera flight over the park the advisor greets the
// player, asks for the player's name, flies to the entrance, asks for the park's name and opens the
// park. It cannot be quit. The step is not saved: an introduction cut short starts again at Start,
// with the names already given shown as the current ones.
//
// The steps run Start, Dialogue1, EnterPlayerName, Dialogue2, ZoomToEntrance, Dialogue3,
// EnterZooName, Dialogue4, ZooOpening: Dialogue3 (4) comes after ZoomToEntrance (5), so it is never
// recorded as a newly reached step and the step statistics keep their numbers.

#include <cstdint>
#include <string>

#include "app/profile/about_you_data.h"
#include "tutorials/tutorial.h"

namespace fernwake::buildings {
class ZooEntranceBuilding;
}  // namespace fernwake::buildings

namespace fernwake::tutorials {

class IntroductionTutorial final : public Tutorial {
 public:
  enum class TutorialState : int32_t {
    Start = 0,
    Dialogue1 = 1,
    EnterPlayerName = 2,
    Dialogue2 = 3,
    Dialogue3 = 4,
    ZoomToEntrance = 5,
    EnterZooName = 6,
    Dialogue4 = 7,
    ZooOpening = 8,
  };
  static constexpr int32_t MaxPlayerNameCharacters = app::AboutYouData::MaxPlayerNameCharacters;
  static constexpr int32_t MaxZooNameCharacters = 24;
  static constexpr const char* PlayerNameHeaderKey = "what_is_your_name";
  static constexpr const char* ZooNameHeaderKey = "what_is_your_park_name";

  // The profile must outlive the tutorial.
  IntroductionTutorial(const TutorialArguments& arguments, app::AboutYouData& aboutYouData);

  bool CanQuit() const override { return false; }
  void Begin() override;

  TutorialState State() const { return _state; }
  // One step on; from ZooOpening the tutorial finishes. Nothing unless running.
  void Continue();

  // The name popups. Each is requested only while none is requested yet, so a redraw while one
  // waits in the queue asks for no second one. The park's needs an entrance on the current island.
  void ShowPlayerNameInput();
  void ShowZooNameInput();
  // The entrance's name, or "" without an entrance.
  std::string GetZooName() const;
  const std::string& PlayerName() const { return _aboutYouData.PlayerName(); }

  // The name popups' callbacks: the name is kept by its owner (cut, an empty one falls back) and
  // the tutorial moves on, only from the step that asked for it, so a late second answer skips
  // no step.
  void SetPlayerName(const std::string& name);
  void SetZooName(const std::string& name);

  // The first entrance of the current island, or none.
  buildings::ZooEntranceBuilding* ZooEntrance() const;

 private:
  void SetState(TutorialState state);

  app::AboutYouData& _aboutYouData;
  TutorialState _state = TutorialState::Start;
};

}  // namespace fernwake::tutorials
