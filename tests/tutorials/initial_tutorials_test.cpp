// The introduction and the outro over the real tutorial manager: the introduction's steps and name
// popups, the entrance's name, its restart after a reload; the outro's two lines and the end of the
// initial tutorial.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/name_input_popup_request.h"
#include "tutorial_fixture.h"
#include "tutorials/introduction_tutorial.h"
#include "tutorials/outro_tutorial.h"

namespace fernwake::tutorials {
namespace {

using foundation::TutorialType;
using persistence::StorageDictionary;
using testing::FakeTutorial;
using S = IntroductionTutorial::TutorialState;
using Strings = std::vector<std::string>;

class InitialTutorialsTest : public testing::TutorialTest {
 protected:
  // The real introduction and outro with a fake entrance tutorial between them (in priority order).
  TutorialManager& MakeInitial() {
    setups[TutorialType::HighlightZooEntrance].canBegin = false;
    TutorialCatalogue catalogue{{TutorialType::Introduction, [this](const TutorialArguments& arguments) {
                                   auto made = std::make_unique<IntroductionTutorial>(arguments, aboutYou);
                                   intro = made.get();
                                   return made;
                                 }}};
    for (const TutorialCatalogueEntry& entry : Fakes({TutorialType::HighlightZooEntrance})) catalogue.push_back(entry);
    catalogue.push_back({TutorialType::Outro, [this](const TutorialArguments& arguments) {
                           auto made = std::make_unique<OutroTutorial>(arguments);
                           outro = made.get();
                           return made;
                         }});
    return MakeFrom(catalogue);
  }
  // The name popup waiting in the queue, or none.
  std::shared_ptr<app::NameInputPopupRequest> NamePopup() const {
    std::shared_ptr<app::NameInputPopupRequest> found;
    for (const auto& request : popups.OpenedPopupRequests()) {
      if (auto typed = std::dynamic_pointer_cast<app::NameInputPopupRequest>(request)) found = typed;
    }
    return found;
  }
  // Name popups open or waiting in the queue.
  int NamePopupsRequested() const {
    int count = 0;
    popups.IsPopupRequested<app::NameInputPopupRequest>([&count](const app::NameInputPopupRequest&) {
      ++count;
      return false;
    });
    return count;
  }
  // Types the name into the open popup and closes it, as its view does.
  void Type(const std::string& name) {
    auto popup = NamePopup();
    ASSERT_NE(popup, nullptr);
    popup->SetNameCallback()(name);
    popups.ClosePopup(popup, true);
  }
  std::vector<int32_t> StepsCounted() {
    std::vector<int32_t> steps;
    for (const std::string& call : testing::TutorialCalls()) {
      if (!call.starts_with("Analytics.TutorialStepReached(Introduction")) continue;
      // "(type, sequence, number, step, ...)": the step is the fourth argument.
      size_t at = 0;
      for (int comma = 0; comma < 3; ++comma) at = call.find(", ", at) + 2;
      steps.push_back(std::stoi(call.substr(at)));
    }
    return steps;
  }

  IntroductionTutorial* intro = nullptr;
  OutroTutorial* outro = nullptr;
};

TEST_F(InitialTutorialsTest, TheIntroductionRunsItsStepsInOrderAndNamesPlayerAndPark) {
  PlaceEntrance();
  testing::TutorialCalls();
  TutorialManager& m = MakeInitial();
  // A new game's manager starts it at once; it cannot be quit.
  ASSERT_EQ(m.ActiveTutorial(), intro);
  EXPECT_FALSE(intro->CanQuit());
  // Each row: the step, then how the test leaves it (continue, or a name typed into the popup).
  struct Row {
    S state;
    const char* typed;  // none: the continue button
    const char* header;
  };
  const Row rows[] = {
      {S::Start, nullptr, nullptr},
      {S::Dialogue1, nullptr, nullptr},
      {S::EnterPlayerName, "Robin", "what_is_your_name"},
      {S::Dialogue2, nullptr, nullptr},
      {S::ZoomToEntrance, nullptr, nullptr},
      {S::Dialogue3, nullptr, nullptr},
      {S::EnterZooName, "Fern Hollow", "what_is_your_park_name"},
      {S::Dialogue4, nullptr, nullptr},
      {S::ZooOpening, nullptr, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.state));
    ASSERT_EQ(intro->State(), row.state);
    if (row.typed == nullptr) {
      EXPECT_EQ(NamePopupsRequested(), 0);
      intro->Continue();
      continue;
    }
    if (row.state == S::EnterPlayerName) intro->ShowPlayerNameInput();
    else intro->ShowZooNameInput();
    auto popup = NamePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->HeaderText(), row.header);
    EXPECT_FALSE(popup->AllowCancel());
    EXPECT_FALSE(popup->Dismissable());
    EXPECT_EQ(popup->MaximumCharacters(), row.state == S::EnterPlayerName ? 12 : 24);
    Type(row.typed);
  }
  EXPECT_FALSE(m.HasActiveTutorial());
  EXPECT_TRUE(m.IsTutorialFinished(TutorialType::Introduction));
  EXPECT_EQ(aboutYou.PlayerName(), "Robin");
  EXPECT_EQ(entrance->ZooName(), "Fern Hollow");
  // Step 4 comes after 5, so it is never counted; nor is 0, the stored highest step to begin with.
  EXPECT_EQ(StepsCounted(), (std::vector<int32_t>{1, 2, 3, 5, 6, 7, 8}));
}

TEST_F(InitialTutorialsTest, TypedNamesAreCutByTheirOwnersWithoutSplittingACharacter) {
  struct Case {
    const char* name;
    std::string typed;
    std::string player;  // kept by the profile (12 UTF-16 units)
    std::string park;    // kept by the entrance (24 units)
  };
  const std::string twenty = "abcdefghijklmnopqrst";
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  // "é" is one unit; "🦕" is a surrogate pair, two units.
  const std::string accents = "Éléonore Dévé";  // 13 units
  const std::string emoji = "Dinos🦕🦕🦕🦕🦕🦕🦕🦕🦕🦕🦕";  // 5 + 22 units
  const Case cases[] = {
      // First, while the profile has no name yet.
      {"empty: the translated defaults", "", "Player", "My Park"},
      {"ASCII over both limits", thirty, thirty.substr(0, 12), thirty.substr(0, 24)},
      {"short ASCII is kept whole", twenty.substr(0, 5), "abcde", "abcde"},
      {"accents", accents, "Éléonore Dév", accents},
      {"an emoji pair across the limit is left out whole", emoji, "Dinos🦕🦕🦕", "Dinos🦕🦕🦕🦕🦕🦕🦕🦕🦕"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    managerNode = StorageDictionary{};
    PlaceEntrance();
    MakeInitial();
    intro->Continue();
    intro->Continue();
    intro->ShowPlayerNameInput();
    Type(c.typed);
    EXPECT_EQ(aboutYou.PlayerName(), c.player);
    for (int i = 0; i < 3; ++i) intro->Continue();
    ASSERT_EQ(intro->State(), S::EnterZooName);
    intro->ShowZooNameInput();
    Type(c.typed);
    EXPECT_EQ(entrance->ZooName(), c.park);
    EXPECT_EQ(intro->GetZooName(), c.park);
    EXPECT_EQ(intro->State(), S::Dialogue4);
  }
}

TEST_F(InitialTutorialsTest, ANamePopupWaitingInTheQueueIsNotRequestedAgain) {
  PlaceEntrance();
  MakeInitial();
  intro->Continue();
  intro->Continue();
  // Every redraw of the step asks; the popup that waits is the only one.
  for (int redraw = 0; redraw < 3; ++redraw) intro->ShowPlayerNameInput();
  EXPECT_EQ(NamePopupsRequested(), 1);
  // A late second answer of the same popup moves the tutorial once.
  auto popup = NamePopup();
  popup->SetNameCallback()("Robin");
  popup->SetNameCallback()("Kim");
  EXPECT_EQ(intro->State(), S::Dialogue2);
  EXPECT_EQ(aboutYou.PlayerName(), "Robin");
  popups.ClosePopup(popup, true);
  // Once it is gone, the park's popup may be asked for (only once as well).
  for (int i = 0; i < 3; ++i) intro->Continue();
  intro->ShowZooNameInput();
  intro->ShowZooNameInput();
  EXPECT_EQ(NamePopupsRequested(), 1);
}

TEST_F(InitialTutorialsTest, WithoutAnEntranceTheParkNameIsNeitherAskedNorRead) {
  MakeInitial();
  for (int i = 0; i < 6; ++i) intro->Continue();
  ASSERT_EQ(intro->State(), S::EnterZooName);
  intro->ShowZooNameInput();
  EXPECT_EQ(NamePopupsRequested(), 0);
  EXPECT_EQ(intro->GetZooName(), "");
  // The tutorial waits in its step.
  EXPECT_EQ(intro->State(), S::EnterZooName);
  EXPECT_TRUE(intro->IsRunning());
}

TEST_F(InitialTutorialsTest, AnIntroductionCutShortStartsAgainFromItsFirstStepWithTheNamesGiven) {
  PlaceEntrance();
  MakeInitial();
  intro->Continue();
  intro->Continue();
  intro->ShowPlayerNameInput();
  Type("Robin");
  for (int i = 0; i < 3; ++i) intro->Continue();
  intro->ShowZooNameInput();
  Type("Fern Hollow");
  ASSERT_EQ(intro->State(), S::Dialogue4);
  testing::TutorialCalls();
  // The app closes during the ceremony and the saved game is loaded again.
  MakeInitial();
  ASSERT_EQ(manager->ActiveTutorial(), intro);
  EXPECT_EQ(intro->State(), S::Start);
  EXPECT_EQ(testing::TutorialCalls(), (Strings{"Analytics.TutorialRestarted(Introduction, IntroductionSequence, 0, 1, 1)"}));
  for (int i = 0; i < 2; ++i) intro->Continue();
  intro->ShowPlayerNameInput();
  EXPECT_EQ(NamePopup()->CurrentName(), "Robin");
  Type("");
  EXPECT_EQ(aboutYou.PlayerName(), "Robin");
  for (int i = 0; i < 3; ++i) intro->Continue();
  intro->ShowZooNameInput();
  EXPECT_EQ(NamePopup()->CurrentName(), "Fern Hollow");
}

TEST_F(InitialTutorialsTest, TheOutroFollowsTheEntranceTutorialAndEndsTheInitialTutorial) {
  MakeInitial();
  // The introduction done, the outro still waits for the entrance's tutorial.
  for (int i = 0; i < 9 && manager->HasActiveTutorial(); ++i) {
    if (intro->State() == S::EnterPlayerName) {
      intro->SetPlayerName("Robin");
    } else {
      intro->Continue();
    }
  }
  ASSERT_FALSE(manager->HasActiveTutorial());
  EXPECT_FALSE(manager->InitialTutorialFinished());
  EXPECT_EQ(outro->State(), OutroTutorial::TutorialState::Start);
  EXPECT_FALSE(outro->IsRunning());
  // Once the entrance's tutorial is done (here: in the save the game loads), the outro begins.
  Node(TutorialType::HighlightZooEntrance).Set("IsCompleted", true);
  MakeInitial();
  ASSERT_EQ(manager->ActiveTutorial(), outro);
  EXPECT_EQ(outro->State(), OutroTutorial::TutorialState::Start);
  outro->Continue();
  EXPECT_EQ(outro->State(), OutroTutorial::TutorialState::End);
  EXPECT_FALSE(manager->InitialTutorialFinished());
  outro->Continue();
  EXPECT_FALSE(manager->HasActiveTutorial());
  EXPECT_TRUE(manager->InitialTutorialFinished());
  // A continue after the end changes nothing.
  outro->Continue();
  EXPECT_TRUE(outro->IsCompleted());
}

}  // namespace
}  // namespace fernwake::tutorials
