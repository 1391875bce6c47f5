/*
 * Wraps the manager's tutorials once, at construction, and answers the popups' questions by
 * matching the manager's tutorial to its wrapper by address. A tutorial the manager gains later
 * has no wrapper and is reported as none.
 */
#include "root/tutorial_manager_popups_port.h"

#include "tutorials/milestones_event_tutorials.h"

namespace fernwake::root {

TutorialManagerPopupsPort::TutorialManagerPopupsPort(tutorials::TutorialManager& manager) : _manager(manager) {
  for (const auto& tutorial : manager.Tutorials()) _tutorials.push_back(std::make_unique<RunningTutorial>(*tutorial));
}

const TutorialManagerPopupsPort::RunningTutorial* TutorialManagerPopupsPort::Find(
    const tutorials::Tutorial* tutorial) const {
  if (tutorial == nullptr) return nullptr;
  for (const auto& running : _tutorials)
    if (&running->Tutorial() == tutorial) return running.get();
  return nullptr;
}

popups::ITutorial* TutorialManagerPopupsPort::ActiveTutorial() {
  // Find is const, but the wrappers themselves are not, so the cast only restores access for
  // Finish.
  return const_cast<RunningTutorial*>(Find(_manager.ActiveTutorial()));
}

tutorials::IMilestonesEventTutorial* TutorialManagerPopupsPort::ActiveMilestonesEventTutorial() {
  // Gives null both when no tutorial runs and when the running one is of another kind.
  return dynamic_cast<tutorials::IMilestonesEventTutorial*>(_manager.ActiveTutorial());
}

const popups::ITutorial* TutorialManagerPopupsPort::MoveFirstHabitatTutorial() const {
  return Find(_manager.GetTutorial(foundation::TutorialType::MoveFirstHabitat));
}

}  // namespace fernwake::root
