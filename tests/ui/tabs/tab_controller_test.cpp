/*
 * Drives a TabController over three small tabs and checks which tabs a request selects, what is
 * reported and how buttons, tweeners and visibility follow. Make builds the objects, wires each
 * tab and calls Initialize last; the tests then act through SelectTab, clicks, Show, Hide and
 * ToggleVisibility. Reports from the controller land in the shared events vector, while States
 * reads the tabs themselves, so both sides of a change can be compared. The tweeners need frames
 * to finish, which is why some tests run the fixture between steps.
 */
#include "ui/tabs/tab_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/testing/pointer_actions.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::tabs {
namespace {

using host::GameObject;
using testing::Linear;

enum class Tab : int32_t { A = 1, B = 2, C = 6 };
using View = TabView<Tab>;
using Controller = TabController<View, Tab>;

// A controller over tabs A = 1, B = 2 and C = 6, each with a button and a half-second selection
// tweener; frames of 0.25 s.
class TabControllerTest : public ::testing::Test {
 protected:
  // Each tab gets its id, mode, button and tweener before the controller initializes. Controllers
  // made in the same test report into the same events vector, so a test with several steps has to
  // clear it between them.
  Controller& Make(bool allowFlags) {
    GameObject& object = ui.Element("Tabs");
    Controller& controller = object.Add<Controller>();
    for (Tab id : {Tab::A, Tab::B, Tab::C}) {
      GameObject& tabObject = ui.Element("Tab" + std::to_string(static_cast<int>(id)), &object);
      auto& track = tabObject.Add<tweening::TransformLocalPositionYTweenerTrack>(
          tweening::TransformLocalPositionYTweenerTrack::Settings{
              .component = &tabObject.transform(), .from = 0, .to = 10, .timing = {.duration = 0.5f, .curve = Linear()}});
      View& tab = tabObject.Add<View>();
      tab._tabId = id;
      tab._allowFlags = allowFlags;
      tab._button = &tabObject.Add<buttons::VRNButton>();
      tab._selectedTweener = &tabObject.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&track}});
      controller._tabs.emplace_back(&tab);
    }
    // Subscribed before Initialize, so a report made during setup would be recorded too. The click
    // test expects exactly one event without clearing first, which also shows that setup reports
    // nothing.
    controller.TabChangedEvent.Subscribe([this](Tab id) { events.push_back(static_cast<int>(id)); });
    controller.Initialize();
    return controller;
  }
  // Per tab: 'S' became selected and plays forwards, 'D' became deselected and plays backwards,
  // 's' and 'd' kept that state and play nothing.
  static std::string States(const Controller& controller) {
    std::string states;
    for (const auto& tab : controller._tabs) {
      const bool playing = tab->_selectedTweener->IsPlaying();
      // A selected tab's button must be off, so the tab can't be clicked a second time.
      EXPECT_EQ(tab->_button->interactable(), !tab->IsSelected());
      if (playing) {
        EXPECT_EQ(tab->_selectedTweener->IsPlaybackReversed(), !tab->IsSelected());
      }
      states += tab->IsSelected() ? (playing ? 'S' : 's') : (playing ? 'D' : 'd');
    }
    return states;
  }

  testing::UiFixture ui;
  std::vector<int> events;
};

TEST_F(TabControllerTest, SelectingMatchesTabsAndReportsTheLastMatch) {
  struct Step {
    int select;
    std::optional<int> event;
    const char* states;
  };
  struct Case {
    const char* name;
    bool allowFlags;
    // Steps run in order on one controller, so each expected string depends on the step before.
    // With A selected by 1, selecting 4 as flags turns A off (1 & 4 is 0), leaves B off (2 & 4 is
    // 0) and turns C on (6 & 4 is 4): DdS.
    std::vector<Step> steps;
  } cases[] = {
      {"flags",
       true,
       {
           {2, 6, "dSS"},              // B and C hold bit 2; C, the last, names the selection
           {6, std::nullopt, "dss"},   // already selected: nothing
           {1, 1, "SDD"},
           {1, std::nullopt, "sdd"},
           {4, 6, "DdS"},
           {8, 8, "ddD"},              // no tab: all deselected, the request reported
       }},
      {"equality",
       false,
       {
           {2, 2, "dSd"},
           {6, 6, "dDS"},
           {4, 4, "ddD"},
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Controller& controller = Make(c.allowFlags);
    EXPECT_FALSE(controller.SelectedTabId().has_value());
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.select);
      events.clear();
      controller.SelectTab(static_cast<Tab>(s.select));
      EXPECT_EQ(States(controller), s.states);
      // The id kept by the controller must be the one it reported: after a request for 2 as flags
      // that is 6, not 2.
      if (s.event) {
        EXPECT_EQ(events, std::vector<int>{*s.event});
        EXPECT_EQ(controller.SelectedTabId(), static_cast<Tab>(*s.event));
      } else {
        EXPECT_TRUE(events.empty());
      }
      // States takes its capital letters from running tweeners, so one still playing from this
      // step would make an unchanged tab look changed in the next.
      ui.fx.Run(1);  // the tweeners come to rest
    }
    host::DestroyNow(controller.gameObject());
  }
}

TEST_F(TabControllerTest, AClickedTabSelectsItselfThroughTheController) {
  Controller& controller = Make(false);
  ui.fx.Step();
  host::Click(controller._tabs[1]->gameObject());
  EXPECT_EQ(events, std::vector<int>{2});
  EXPECT_EQ(States(controller), "dSd");
  host::Click(controller._tabs[1]->gameObject());  // now not interactable
  ui.fx.Step();
  host::Click(controller._tabs[1]->gameObject());
  // The vector was not cleared, so a single entry proves that neither the click in the same frame
  // nor the one a frame later selected again.
  EXPECT_EQ(events, std::vector<int>{2});
}

TEST_F(TabControllerTest, ShowingAndHidingTheControllerShowsAndHidesEveryTab) {
  Controller& controller = Make(false);
  // No frame runs in this test: the tabs show right after Initialize, and Hide and Show take
  // effect within the call.
  for (const auto& tab : controller._tabs) EXPECT_TRUE(tab->IsShowing());
  controller.Hide();
  for (const auto& tab : controller._tabs) EXPECT_FALSE(tab->IsShowing());
  controller.Show();
  for (const auto& tab : controller._tabs) EXPECT_TRUE(tab->IsShowing());
}

TEST_F(TabControllerTest, AHiddenTabKeepsItsSelectionAndReappearsInIt) {
  Controller& controller = Make(true);
  // Selects both B and C in flag mode, as 6 & 2 is 2, so C is selected when it gets hidden.
  controller.SelectTab(Tab::B);
  ui.fx.Run(1);
  controller.ToggleVisibility(static_cast<Tab>(4), false);  // only C holds bit 4
  EXPECT_TRUE(controller._tabs[0]->IsVisible());
  EXPECT_TRUE(controller._tabs[1]->IsVisible());
  EXPECT_FALSE(controller._tabs[2]->IsVisible());
  ui.fx.Step();
  controller.ToggleVisibility(static_cast<Tab>(4), true);
  ui.fx.Step();
  EXPECT_TRUE(controller._tabs[2]->IsVisible());
  EXPECT_TRUE(controller._tabs[2]->IsSelected());
  EXPECT_FALSE(controller._tabs[2]->_button->interactable());
  // The frame since C came back is 0.25 s and the tween lasts 0.5 s, so a tween replayed from its
  // start could not be at its end yet.
  EXPECT_TRUE(controller._tabs[2]->_selectedTweener->IsAtEnd());
}

TEST_F(TabControllerTest, GetTabFindsTheFirstMatch) {
  // The tabs are made without flags, yet the cases below match by bits when isFlag is set: the
  // argument decides here, not the tab's own mode. For 2 as flags both B and C match and B at
  // index 1 is returned, whereas SelectTab reports the last match.
  Controller& controller = Make(false);
  struct Case {
    int id;
    bool isFlag;
    int found;  // index in the controller, -1 for none
  } cases[] = {
      {2, true, 1}, {4, true, 2}, {6, false, 2}, {4, false, -1}, {8, true, -1}, {0, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.id << (c.isFlag ? " as flags" : ""));
    View* found = controller.GetTab(static_cast<Tab>(c.id), c.isFlag);
    EXPECT_EQ(found, c.found < 0 ? nullptr : controller._tabs[static_cast<size_t>(c.found)].get());
  }
}

}  // namespace
}  // namespace fernwake::ui::tabs
