#pragma once
// The tutorial manager as the popups and the tutorial dialog see it (the popups' tutorial-manager
// port): the tutorial character, read, chosen and followed, and the running tutorial, which the
// dialog's skip finishes. The models cannot name the popups' port, so the game hands this over.
// It must not outlive the manager.

#include <memory>
#include <vector>

#include "popups/tutorial_manager_port.h"
#include "tutorials/specific_building_shop_tutorial.h"
#include "tutorials/tutorial_manager.h"
#include "views/milestones/milestones_event_tutorial_source.h"

namespace fernwake::root {

class TutorialManagerPopupsPort final : public popups::ITutorialManagerCharacter,
                                        public views::IMilestonesEventTutorialSource {
 public:
  explicit TutorialManagerPopupsPort(tutorials::TutorialManager& manager);

  foundation::TutorialCharacterType TutorialCharacterType() const override { return _manager.TutorialCharacterType(); }
  void ChooseTutorialCharacter(foundation::TutorialCharacterType character, bool show) override {
    _manager.ChooseTutorialCharacter(character, show);
  }
  host::Event<foundation::TutorialCharacterType, bool>& TutorialCharacterChangedEvent() override {
    return _manager.TutorialCharacterChangedEvent;
  }
  popups::ITutorial* ActiveTutorial() override;
  tutorials::IMilestonesEventTutorial* ActiveMilestonesEventTutorial() override;
  const popups::ITutorial* MoveFirstHabitatTutorial() const override;
  const buildings::IShopPlacementRules* ShopPlacementRules() const override { return &_shopPlacementRules; }

 private:
  // One per tutorial of the manager, in its order.
  class RunningTutorial final : public popups::ITutorial {
   public:
    explicit RunningTutorial(tutorials::Tutorial& tutorial) : _tutorial(tutorial) {}
    void Finish() override { _tutorial.Finish(); }
    const tutorials::Tutorial& Tutorial() const { return _tutorial; }

   private:
    tutorials::Tutorial& _tutorial;
  };
  const RunningTutorial* Find(const tutorials::Tutorial* tutorial) const;

  tutorials::TutorialManager& _manager;
  tutorials::ShopTutorialPlacementRules _shopPlacementRules{_manager};
  std::vector<std::unique_ptr<RunningTutorial>> _tutorials;
};

}  // namespace fernwake::root
