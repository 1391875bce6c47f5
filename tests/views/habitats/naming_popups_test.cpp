#include "views/habitats/naming_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/zoo_entrance_building.h"
#include "family_popups_fixture.h"
#include "host/testing/pointer_actions.h"
#include "support/scripted_random.h"

namespace fernwake::views {
namespace {

class NamingPopupsTest : public testing::FamilyPopupsTest {
 protected:
  NameSelectionPopup* OpenSelection(const std::string& current, size_t level) {
    fx.Manager().RequestSinglePopup(std::make_shared<habitats::NameSelectionPopupRequest>(
        current, Slot(level), [this](const std::string& name) { confirmed.push_back(name); }));
    fx.Step();
    return View<NameSelectionPopup>();
  }
  NameInputPopup* OpenInput(const std::string& current, int32_t maximum, const std::string& header, bool allowCancel) {
    fx.Manager().RequestSinglePopup(std::make_shared<app::NameInputPopupRequest>(
        current, [this](const std::string& name) { confirmed.push_back(name); }, maximum, header, allowCancel));
    fx.Step();
    return View<NameInputPopup>();
  }
  std::vector<std::string> confirmed;
};

// Randomising never offers the current name again: two suggestions alternate, a single one equal
// to the current name leaves none, and none gives none.
TEST_F(NamingPopupsTest, RandomisingPicksAnotherSuggestionOrNone) {
  struct Case {
    const char* name;
    size_t level;
    std::string current;
    std::vector<std::string> shown;  // after each randomise
  } cases[] = {
      {"two alternate", Father, "Rocky", {"Bruno", "Rocky", "Bruno"}},
      {"one equal to the current name", Mother, "Daisy", {"", "Daisy"}},
      {"none", Son, "Nugget", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fernwake::testing::ScriptedRandom random;
    random.Ints({0, 0, 0});
    fernwake::testing::ScopedGlobalRandom scope(random);
    NameSelectionPopup* popup = OpenSelection(c.current, c.level);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(Shown(popup->_nameText), c.current);
    for (const std::string& expected : c.shown) {
      host::Click(popup->_randomizeButton->gameObject());
      fx.Step();
      EXPECT_EQ(Shown(popup->_nameText), expected);
    }
    confirmed.clear();
    host::Click(popup->_confirmButton->gameObject());
    fx.Step(10);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(confirmed, std::vector<std::string>{c.shown.back()});
  }
}

TEST_F(NamingPopupsTest, TheNameInputShowsItsRequestAndCancelsOnlyWhenAllowed) {
  struct Case {
    std::string current;
    int32_t maximum;
    std::string header;
    bool allowCancel;
    std::string placeholder, headerShown, hint;
  } cases[] = {
      {"", 12, "what_is_your_name", false, "Enter a name", "What is your name?", "At most 12 characters"},
      {"Fern Park", 24, "edit_your_park_name", true, "Fern Park", "Edit your park's name", "At most 24 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    NameInputPopup* popup = OpenInput(c.current, c.maximum, c.header, c.allowCancel);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->_inputField->characterLimit(), c.maximum);
    EXPECT_EQ(popup->_inputField->text(), c.current);
    EXPECT_EQ(Shown(popup->_placeholderText), c.placeholder);
    EXPECT_EQ(Shown(popup->_headerText), c.headerShown);
    EXPECT_EQ(Shown(popup->_nameText), c.current);
    EXPECT_EQ(Shown(popup->_hintText), c.hint);
    EXPECT_EQ(popup->_subtitle->activeSelf(), !c.allowCancel);
    EXPECT_EQ(popup->_cancelButton->gameObject().activeSelf(), c.allowCancel);
    ASSERT_FALSE(fx.ScreenViews().empty());
    EXPECT_NE(fx.ScreenViews().back().find("name_input"), std::string::npos);
    // The back key and the background close it only when cancelling is allowed; nothing is set then.
    popup->OnBackButtonPressed();
    popup->OnModalBackgroundClicked();
    fx.Step(10);
    EXPECT_EQ(popup->IsOpen(), !c.allowCancel);
    EXPECT_TRUE(confirmed.empty());
    if (popup->IsOpen()) {
      popup->OnConfirmClicked();
      fx.Step(10);
      EXPECT_EQ(confirmed, std::vector<std::string>{c.current});
      confirmed.clear();
    }
  }
}

// Typed text stops at the limit in UTF-16 units: a 2-unit emoji that would cross it is refused.
// Whatever fits is handed over unjudged (the callers decide what a valid name is), also an empty one.
TEST_F(NamingPopupsTest, ANameLongerThanTheLimitCannotBeTyped) {
  struct Case {
    const char* name;
    int32_t maximum;
    std::string typed;
    std::string confirmed;
  } cases[] = {
      {"player name", 12, "Bartholomew the Great", "Bartholomew "},
      {"park name with an emoji at the end", 24, "Jurassic Fern Gardens 12\xF0\x9F\xA6\x95", "Jurassic Fern Gardens 12"},
      {"emoji across the limit", 12, "Fern Garden\xF0\x9F\xA6\x95", "Fern Garden"},
      {"park name ending in an emoji on the limit", 24, "Jurassic Fern Gardens \xF0\x9F\xA6\x95!",
       "Jurassic Fern Gardens \xF0\x9F\xA6\x95"},
      {"nothing typed", 12, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameInputPopup* popup = OpenInput("", c.maximum, "edit_your_name", true);
    ASSERT_TRUE(popup->IsOpen());
    popup->_inputField->ActivateInputField();
    popup->_inputField->Type(c.typed);
    host::Click(popup->_confirmButton->gameObject());
    fx.Step(10);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(confirmed, std::vector<std::string>{c.confirmed});
    // The entrance counts its park name the same way, so a name that fit here is kept whole there.
    EXPECT_EQ(buildings::ZooEntranceBuilding::CutName(c.confirmed), c.confirmed);
    confirmed.clear();
  }
}

}  // namespace
}  // namespace fernwake::views
