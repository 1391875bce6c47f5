/*
 * Runs the quest popup through the popup manager, with fake quests behind the model and a
 * recording list where the scroll list belongs. Opening sorts the quests, fills the list and may
 * scroll it; a quest's change of state sorts and fills again, and closing releases the list. The
 * tests set up the fakes before Open and then read the list's call log, which Take empties between
 * phases.
 */
#include "views/quests/quest_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/feature_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "support/minimal_balance.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/hud/hud_fakes.h"

namespace fernwake::views {
namespace {

using testing::FakeQuest;
using testing::RecordingQuestList;
using ui::QuestState;
using ui::UncollectedQuestsTutorialType;

// The shipped popup with a list double in the place the quests subsystem fills.
popups::PopupTemplate WithList() {
  // The popup is made by a factory, and the double is put in before the popup is handed over, so
  // the caller never receives one without it.
  return popups::PopupTemplate::Of<QuestPopup>(std::function<QuestPopup&()>([]() -> QuestPopup& {
    QuestPopup& popup = QuestPopup::Build();
    popup._ongoingQuestsRecyclerScrollRect =
        &host::GameObject::Create("List", &popup.gameObject()).Add<RecordingQuestList>();
    return popup;
  }));
}

class QuestPopupTest : public testing::EconomyPopupTest {
 protected:
  QuestPopupTest() {
    fx.model.Balance = &properties;
    fx.model.Quests = &quests;
    fx.Initialize({WithList()});
    // The fixture owns the quests and the fake manager holds plain pointers to them in the same
    // order, so owned[5] is also the list's entry 5 until a sort changes the order.
    for (int i = 0; i < 10; ++i) owned.push_back(std::make_unique<FakeQuest>("q" + std::to_string(i)));
    for (const auto& quest : owned) quests.Ongoing.Quests.push_back(quest.get());
  }

  // The step lets the manager act on the request before a test looks at the view. Keep the
  // returned request, since closing the popup takes it.
  std::shared_ptr<app::QuestPopupRequest> Open() {
    auto request = std::make_shared<app::QuestPopupRequest>();
    fx.Manager().RequestSinglePopup(request);
    fx.Step();
    return request;
  }
  // Null until a first request has created the popup. A closed popup is still found, which lets
  // the tests read what its list was told on closing.
  QuestPopup* View() const {
    auto it = fx.view.CreatedPopups().find(std::string(QuestPopup::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<QuestPopup*>(it->second.get());
  }
  // Needs a created popup, as View is dereferenced unchecked. The cast to a reference throws if
  // the list is not the recording one.
  RecordingQuestList& List() const {
    return dynamic_cast<RecordingQuestList&>(*View()->_ongoingQuestsRecyclerScrollRect);
  }
  // What the popup asked of its list, without the fills.
  std::vector<std::string> Scrolls() const {
    std::vector<std::string> scrolls;
    for (const std::string& call : List().Calls) {
      // Searching backwards from position 0 can match at the start alone, so this is a prefix
      // test: "scroll 5 over 1.5" is kept and an "init" entry is dropped.
      if (call.rfind("scroll", 0) == 0) scrolls.push_back(call);
    }
    return scrolls;
  }

  // The model holds the addresses of the balance and the fakes, so they are members and last as
  // long as the test.
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()),
                             "test"};
  testing::FakeQuests quests;
  std::vector<std::unique_ptr<FakeQuest>> owned;
};

TEST_F(QuestPopupTest, ScrollsToTheFirstQuestWaitingToBeCollectedAsTheBalanceSays) {
  struct Case {
    const char* what;
    UncollectedQuestsTutorialType type;
    int achieved;  // -1: none
    std::vector<std::string> scrolls;
  };
  // A log entry names the target index and, after "over", the length of the scroll: quest 5 is
  // reached over 1.5, quest 0 at once. SortList asks for index 0 although the achieved quest is
  // number 5.
  const Case cases[] = {
      {"scroll, none achieved", UncollectedQuestsTutorialType::ScrollToFirstUncollected, -1, {}},
      {"scroll to the middle", UncollectedQuestsTutorialType::ScrollToFirstUncollected, 5, {"scroll 5 over 1.5"}},
      {"tutorial, the first at once", UncollectedQuestsTutorialType::ShowTutorial, 0, {"scroll 0 over 0"}},
      {"sorted list jumps to the top", UncollectedQuestsTutorialType::SortList, 5, {"scroll 0"}},
      {"default does not scroll", UncollectedQuestsTutorialType::Default, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same ten quests serve all the cases, so the state left by the case before is wiped
    // first. Writing StateNow sets up the state before the popup opens.
    for (const auto& quest : owned) quest->StateNow = QuestState::InProgress;
    if (c.achieved >= 0) owned[c.achieved]->StateNow = QuestState::Achieved;
    quests.Ongoing.TutorialType = c.type;
    auto request = Open();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->FirstCollectableQuestIndex(), c.achieved);
    EXPECT_EQ(Scrolls(), c.scrolls);
    fx.Manager().ClosePopup(request, true);
    fx.Step();
    // The view and its list are used again by the next case, whose scrolls would otherwise be
    // mixed with the ones from this one.
    List().Take();
  }
}

TEST_F(QuestPopupTest, AQuestChangingStateWhileOpenResortsAndRefillsTheListUntilClosed) {
  quests.Ongoing.Collected = 4;
  auto request = Open();
  EXPECT_EQ(fx.FrameRate(), 60);
  EXPECT_EQ(quests.Ongoing.Sorts, 1);
  // Four collected fill 0.4 of the bar and five fill 0.5, so each collected quest adds a tenth.
  EXPECT_FLOAT_EQ(View()->_cardpackProgressBar->_fillImage->fillAmount(), 0.4f);
  List().Take();

  // Both values must be set before SetState, because the popup sorts and refills within that call,
  // with no frame stepped.
  quests.Ongoing.SortOnNextCall = true;
  quests.Ongoing.Collected = 5;
  owned[9]->SetState(QuestState::Achieved);
  EXPECT_EQ(quests.Ongoing.Sorts, 2);
  const std::vector<std::string> refill = List().Take();
  ASSERT_EQ(refill.size(), 1u);
  // The names run from q9 down to q0, which shows that the list is filled after the sort and not
  // before it. Being the sole entry, it also shows that a refill doesn't scroll.
  EXPECT_EQ(refill.front(), "init q9,q8,q7,q6,q5,q4,q3,q2,q1,q0 seq");
  EXPECT_FLOAT_EQ(View()->_cardpackProgressBar->_fillImage->fillAmount(), 0.5f);

  fx.Manager().ClosePopup(request, true);
  fx.Step();
  EXPECT_EQ(List().Take(), (std::vector<std::string>{"deinit"}));
  EXPECT_EQ(fx.FrameRate(), 30);
  // The quest outlives the closed popup and still changes state, so a listener left behind would
  // show up as a new list call or a third sort.
  owned[3]->SetState(QuestState::Achieved);
  EXPECT_TRUE(List().Calls.empty()) << "a closed popup follows no quest";
  EXPECT_EQ(quests.Ongoing.Sorts, 2);
}

TEST_F(QuestPopupTest, TheRowsHoldThePopupsOwnSequenceAndTheCardPackDrawsAboveIt) {
  auto request = Open();
  ASSERT_NE(request->ParentPopupSequence(), nullptr);
  EXPECT_EQ(List().Sequence, request->ParentPopupSequence());
  EXPECT_EQ(List().Take().front().substr(0, 4), "init");
  owned[0]->SetState(QuestState::Achieved);
  EXPECT_EQ(List().Sequence, request->ParentPopupSequence()) << "the refill keeps the sequence";
  // Compared with the popup's own order, not with a fixed number, so the card pack has to sit
  // exactly one above it.
  EXPECT_EQ(View()->_cardpackCanvas->sortingOrder(), View()->_canvas->sortingOrder() + 1);
  EXPECT_EQ(View()->AnalyticsScreenName(), "quests_ongoing");
}

TEST_F(QuestPopupTest, AnEmptyQuestListPaintsAnEmptyListAndDoesNotScroll) {
  quests.Ongoing.Quests.clear();
  // A type that does scroll when a quest is achieved, so the missing scroll comes from the empty
  // list and not from the balance.
  quests.Ongoing.TutorialType = UncollectedQuestsTutorialType::ScrollToFirstUncollected;
  auto request = Open();
  EXPECT_EQ(View()->FirstCollectableQuestIndex(), -1);
  // The two spaces are the empty list of names between "init" and "seq": the list is still filled
  // once, with nothing in it.
  EXPECT_EQ(List().Take(), (std::vector<std::string>{"init  seq"}));
  fx.Manager().ClosePopup(request, true);
  fx.Step();
}

TEST_F(QuestPopupTest, WithoutAQuestsManagerTheListStaysEmpty) {
  // The view reads the model when it is made, at the first request.
  fx.model.Quests = nullptr;
  auto request = Open();
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(View()->IsOpen());
  // Unlike an empty quest list, a missing manager means that the list is not filled at all.
  EXPECT_TRUE(List().Calls.empty());
  EXPECT_FLOAT_EQ(View()->_cardpackProgressBar->_fillImage->fillAmount(), 0.0f);
  fx.Manager().ClosePopup(request, true);
  fx.Step();
  // Closing releases the list even though it was never filled, and the frame rate drops back as
  // after any other close.
  EXPECT_EQ(List().Take(), (std::vector<std::string>{"deinit"}));
  EXPECT_EQ(fx.FrameRate(), 30);
}

}  // namespace
}  // namespace fernwake::views
