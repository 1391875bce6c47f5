#include "root/tutorial_manager_popups_port.h"

#include <gtest/gtest.h>

#include "tutorials/tutorial_fixture.h"

namespace fernwake::root {
namespace {

using foundation::TutorialType;
using tutorials::testing::TutorialTest;

class TutorialManagerPopupsPortTest : public TutorialTest {};

TEST_F(TutorialManagerPopupsPortTest, ThePopupsSeeTheRunningTutorialFinishItAndChooseTheCharacter) {
  setups[TutorialType::Introduction].canBegin = true;
  tutorials::TutorialManager& m = Make({TutorialType::Introduction, TutorialType::MoveFirstHabitat});
  TutorialManagerPopupsPort port(m);
  ASSERT_NE(port.ActiveTutorial(), nullptr);
  // The introduction is no milestone event's tutorial: the event popup's row holds nothing back.
  EXPECT_EQ(port.ActiveMilestonesEventTutorial(), nullptr);
  EXPECT_NE(port.MoveFirstHabitatTutorial(), nullptr);
  EXPECT_NE(port.MoveFirstHabitatTutorial(), port.ActiveTutorial());

  // The dialog's skip finishes the running tutorial.
  port.ActiveTutorial()->Finish();
  EXPECT_TRUE(m.IsTutorialFinished(TutorialType::Introduction));
  EXPECT_EQ(port.ActiveTutorial(), nullptr);

  {
    // The subscription ends here, before the manager it listens to is replaced below.
    bool shown = true;
    host::EventSubscription<foundation::TutorialCharacterType, bool> changed(
        port.TutorialCharacterChangedEvent(), [&](foundation::TutorialCharacterType, bool show) { shown = show; });
    port.ChooseTutorialCharacter(foundation::TutorialCharacterType::IlvenaCircle, false);
    EXPECT_EQ(m.TutorialCharacterType(), foundation::TutorialCharacterType::IlvenaCircle);
    EXPECT_EQ(port.TutorialCharacterType(), foundation::TutorialCharacterType::IlvenaCircle);
    EXPECT_FALSE(shown);
  }

  // A manager without the move tutorial has none to name.
  Make({TutorialType::Introduction});
  EXPECT_EQ(TutorialManagerPopupsPort(*manager).MoveFirstHabitatTutorial(), nullptr);
}

}  // namespace
}  // namespace fernwake::root
