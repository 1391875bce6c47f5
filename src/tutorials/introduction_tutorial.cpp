/*
 * Drives the opening tutorial as a chain of steps that Continue moves along one at a time.
 * ShowPlayerNameInput and ShowZooNameInput request a popup whose answer arrives in SetPlayerName
 * or SetZooName, which passes the name to its owner and then calls Continue. The entrance is not
 * kept between calls but looked up on the current island each time, so a changed island is picked
 * up.
 */
#include "tutorials/introduction_tutorial.h"

#include <memory>

#include "app/popups/name_input_popup_request.h"
#include "buildings/zoo_entrance_building.h"
#include "buildings/zoo_entrance_extension_building.h"
#include "island/island.h"
#include "island/islands_manager.h"

namespace fernwake::tutorials {

namespace {

// The dynamic_cast gives null both when nothing is found and when the find is of another type, so
// callers need only one test.
buildings::ZooEntranceBuilding* EntranceOf(island::Island* island) {
  if (island == nullptr) return nullptr;
  return dynamic_cast<buildings::ZooEntranceBuilding*>(buildings::FindZooEntrance(*island));
}

}  // namespace

IntroductionTutorial::IntroductionTutorial(const TutorialArguments& arguments, app::AboutYouData& aboutYouData)
    : Tutorial(arguments), _aboutYouData(aboutYouData) {}

void IntroductionTutorial::Begin() {
  Tutorial::Begin();
  SetState(TutorialState::Start);
}

void IntroductionTutorial::SetState(TutorialState state) {
  // Stored before StateChanged, so code reached from that call already reads the new step from
  // State().
  _state = state;
  StateChanged(static_cast<int32_t>(state));
}

void IntroductionTutorial::Continue() {
  if (!IsRunning()) return;
  using S = TutorialState;
  // Each move is spelled out because adding one to the number would break the walk: ZoomToEntrance
  // (5) goes to Dialogue3 (4), and that to EnterZooName (6).
  switch (_state) {
    case S::Start: SetState(S::Dialogue1); break;
    case S::Dialogue1: SetState(S::EnterPlayerName); break;
    case S::EnterPlayerName: SetState(S::Dialogue2); break;
    case S::Dialogue2: SetState(S::ZoomToEntrance); break;
    case S::ZoomToEntrance: SetState(S::Dialogue3); break;
    case S::Dialogue3: SetState(S::EnterZooName); break;
    case S::EnterZooName: SetState(S::Dialogue4); break;
    case S::Dialogue4: SetState(S::ZooOpening); break;
    case S::ZooOpening: Finish(); break;
  }
}

void IntroductionTutorial::ShowPlayerNameInput() {
  if (PopupManager().IsPopupRequested<app::NameInputPopupRequest>()) return;
  PopupManager().RequestSinglePopup(std::make_shared<app::NameInputPopupRequest>(
      _aboutYouData.PlayerName(), [this](const std::string& name) { SetPlayerName(name); }, MaxPlayerNameCharacters,
      PlayerNameHeaderKey, false));
}

void IntroductionTutorial::ShowZooNameInput() {
  buildings::ZooEntranceBuilding* entrance = EntranceOf(CurrentIsland());
  if (entrance == nullptr) return;
  // Both name popups share this request class, so a player name popup still requested holds this
  // one back too.
  if (PopupManager().IsPopupRequested<app::NameInputPopupRequest>()) return;
  PopupManager().RequestSinglePopup(std::make_shared<app::NameInputPopupRequest>(
      entrance->ZooName(), [this](const std::string& name) { SetZooName(name); }, MaxZooNameCharacters,
      ZooNameHeaderKey, false));
}

std::string IntroductionTutorial::GetZooName() const {
  buildings::ZooEntranceBuilding* entrance = EntranceOf(CurrentIsland());
  return entrance != nullptr ? entrance->ZooName() : std::string();
}

buildings::ZooEntranceBuilding* IntroductionTutorial::ZooEntrance() const { return EntranceOf(CurrentIsland()); }

void IntroductionTutorial::SetPlayerName(const std::string& name) {
  if (!IsRunning() || _state != TutorialState::EnterPlayerName) return;
  _aboutYouData.SetPlayerName(name);
  Continue();
}

void IntroductionTutorial::SetZooName(const std::string& name) {
  if (!IsRunning() || _state != TutorialState::EnterZooName) return;
  // Without an entrance the name is dropped, but the step still moves on to Dialogue4.
  if (buildings::ZooEntranceBuilding* entrance = EntranceOf(IslandsManager().CurrentIsland())) entrance->SetName(name);
  Continue();
}

}  // namespace fernwake::tutorials
