#pragma once
// Where the milestone event popup's rewards row finds the running event tutorial: the game's
// tutorial manager port implements it beside the popups' port, through which the popup reaches it.

namespace fernwake::tutorials {
class IMilestonesEventTutorial;
}

namespace fernwake::views {

class IMilestonesEventTutorialSource {
 public:
  virtual ~IMilestonesEventTutorialSource() = default;
  // The running tutorial when it is a milestone event's; none otherwise.
  virtual tutorials::IMilestonesEventTutorial* ActiveMilestonesEventTutorial() = 0;
};

}  // namespace fernwake::views
