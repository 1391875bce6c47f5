/*
 * Checks what a stat row shows after each way of filling it: the list form and the single-value
 * form of Initialize, the icon switches, the lock dimming and the direct text overrides. A fixture
 * builds one row under a root object, and the tests call it and then read its text, icon and
 * container members directly. The row keeps its state between calls, so the table tests run their
 * cases on the same row and the order of calls matters.
 */
#include "views/buildings/building_stat.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "host/render/sprite.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using foundation::Localization;
using foundation::LocalizedString;
using IconType = BuildingStat::IconType;

// An absent value stays absent instead of turning into zero, so a case can tell "no value" from a
// real 0, which the row shows as "0".
std::optional<LocalizedString> Number(std::optional<int> value) {
  if (!value) return std::nullopt;
  return Localization::Integer(int32_t{*value});
}

// Each test gets a freshly built row, because the test framework constructs the fixture anew for
// every test.
class BuildingStatTest : public testing::EconomyPopupTest {
 protected:
  BuildingStatTest() {
    auto style = std::make_shared<BuildingStatStyle>();
    style->LocalizationKey = "stat.appeal";
    // Takes effect in the list form with several values: {4, 9} reads "4 of 9". The single form
    // with a maximum ignores it and reads "3/5".
    style->CustomCurrentValueFormat = "{0} of {1}";
    stat = &BuildingStat::Build("Stat", root, style);
    // Three separate sprite objects, so that comparing pointers shows which icon was picked and a
    // null result can only mean no icon.
    stat->_infiniteValueCurrentSprite = std::make_shared<host::Sprite>();
    stat->_infiniteValueNextLevelSprite = std::make_shared<host::Sprite>();
    stat->_checkmarkSprite = std::make_shared<host::Sprite>();
  }
  std::string Text(const host::Ref<ui::VRNText>& text) const { return text ? text->text() : "<none>"; }
  bool Warned() const { return stat->_currentValueText->textStyleType() == BuildingStat::WarningTextStyle; }

  host::GameObject& root = host::GameObject::Create("Root");
  BuildingStat* stat = nullptr;
};

// Both forms over the same rows: what the caller hands in and what the row then shows. Each case
// runs after a warned, valued row, so that nothing of the earlier showing survives where it must not.
TEST_F(BuildingStatTest, BothFormsShowTheirValuesNameAndWarning) {
  struct Case {
    const char* name;
    bool listForm;
    std::optional<int> upgrade;
    std::vector<int> current;  // list form: all values; single form: current, then maximum
    bool tooLow;
    // Passed on in the single form only. There -4 with this flag shows "-4", while an unflagged 1
    // shows "+1".
    bool negative;
    std::optional<std::string> nameOverride;
    std::string shownName, shownUpgrade, shownCurrent;
    bool upgradeEnabled;
  } cases[] = {
      {"list, no upgrade value", true, std::nullopt, {12}, false, false, std::nullopt, "Appeal", "", "12", false},
      {"list, upgrade value", true, 3, {12}, false, false, std::nullopt, "Appeal", "+3", "12", true},
      {"list, several values use the custom format", true, 3, {4, 9}, false, false, std::nullopt, "Appeal", "+3",
       "4 of 9", true},
      {"list, too low", true, std::nullopt, {1}, true, false, std::nullopt, "Appeal", "", "1", false},
      {"list, no values keeps the old value", true, 2, {}, false, false, std::nullopt, "Appeal", "+2", "99", true},
      {"single, no upgrade value", false, std::nullopt, {12}, false, false, std::nullopt, "Appeal", "", "12", true},
      {"single, negative upgrade value keeps its sign", false, -4, {12}, false, true, std::nullopt, "Appeal", "-4",
       "12", true},
      {"single, with a maximum", false, 1, {3, 5}, false, false, std::nullopt, "Appeal", "+1", "3/5", true},
      {"single, too low with a name override", false, std::nullopt, {0}, true, false, "Pebbles", "Pebbles", "", "0",
       true},
      {"single, no current value keeps the old one", false, 5, {}, false, false, std::nullopt, "Appeal", "+5", "99",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the row into a known state of 99 with the warning style. Cases without current values
    // expect that 99 to remain, and the others prove that it is replaced.
    stat->Initialize(std::optional<LocalizedString>(Localization::Integer(int32_t{7})), nullptr, true,
                     std::vector<LocalizedString>{Localization::Integer(int32_t{99})});
    ASSERT_TRUE(Warned());
    // An earlier list case without an upgrade value leaves this text disabled. Enabling it here
    // means that a disabled text afterwards comes from the call under test.
    stat->_upgradeValueText->SetEnabled(true);
    if (c.listForm) {
      std::vector<LocalizedString> values;
      for (int v : c.current) values.push_back(Localization::Integer(int32_t{v}));
      stat->Initialize(Number(c.upgrade), nullptr, c.tooLow, std::move(values));
    } else {
      // The vector is read by position: {3, 5} gives current 3 and maximum 5, {12} leaves the
      // maximum absent, and {} leaves both absent.
      std::optional<int> current, maximum;
      if (!c.current.empty()) current = c.current[0];
      if (c.current.size() > 1) maximum = c.current[1];
      std::optional<LocalizedString> nameOverride;
      if (c.nameOverride) nameOverride = Localization::Literal(*c.nameOverride);
      stat->Initialize(Number(c.upgrade), Number(current), Number(maximum), nullptr, c.tooLow, nameOverride, c.negative);
    }
    EXPECT_EQ(Text(stat->_nameText), c.shownName);
    EXPECT_EQ(Text(stat->_upgradeValueText), c.shownUpgrade);
    // The forms differ without an upgrade value: the list form disables the text, while the single
    // form leaves it enabled but empty.
    EXPECT_EQ(stat->_upgradeValueText->enabled(), c.upgradeEnabled);
    EXPECT_EQ(Text(stat->_currentValueText), c.shownCurrent);
    // Without current values the row stops before the style: the warning of the earlier showing stays.
    EXPECT_EQ(Warned(), c.current.empty() || c.tooLow);
  }
}

TEST_F(BuildingStatTest, AnIconOverrideReplacesTheIconAndNoneKeepsIt) {
  // The expected value is whatever the row holds after being built, so the checks rest on identity
  // and not on a particular image.
  const std::shared_ptr<host::Sprite> configured = stat->_icon->sprite();
  stat->Initialize(Number(1));
  EXPECT_EQ(stat->_icon->sprite(), configured);
  auto food = std::make_shared<host::Sprite>();
  stat->Initialize(Number(1), nullptr, false, std::vector<LocalizedString>{Localization::Integer(int32_t{2})});
  EXPECT_EQ(stat->_icon->sprite(), configured);
  // The override has to come last: a call without an icon keeps the present one, so the earlier
  // comparisons with the configured sprite would fail after it.
  stat->Initialize(Number(1), Number(2), std::nullopt, food);
  EXPECT_EQ(stat->_icon->sprite(), food);
}

// The icon switches hide the value they stand for, and hand the row back for chaining.
TEST_F(BuildingStatTest, IconsReplaceTheirValueTextsAndDimmingFollowsTheLock) {
  struct Case {
    IconType type;
    bool showText;
    bool iconShown, currentTextShown, upgradeTextShown;
  } cases[] = {
      {IconType::None, false, false, true, true},
      {IconType::InfinitValueCurrent, false, true, false, false},
      {IconType::InfinitValueNextLevel, false, true, false, false},
      {IconType::Checkmark, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Only the current value's switch takes a flag to keep its text beside the icon. With
    // Checkmark and true, the current text shows again after the previous case hid it, while the
    // upgrade text stays hidden.
    BuildingStat& chained = stat->SetUpgradeValueIcon(c.type).SetCurrentValueIcon(c.type, c.showText);
    EXPECT_EQ(&chained, stat);
    EXPECT_EQ(stat->_upgradeValueIcon->sprite(), stat->GetIconSprite(c.type));
    EXPECT_EQ(stat->_currentValueIcon->sprite(), stat->GetIconSprite(c.type));
    EXPECT_EQ(stat->GetIconSprite(c.type) != nullptr, c.type != IconType::None);
    // The container's active state decides whether the icon is seen, so None must switch it off as
    // well as yield a null sprite.
    EXPECT_EQ(stat->_upgradeValueIconContainer->activeSelf(), c.iconShown);
    EXPECT_EQ(stat->_currentValueIconContainer->activeSelf(), c.iconShown);
    EXPECT_EQ(stat->_upgradeValueText->gameObject().activeSelf(), c.upgradeTextShown);
    EXPECT_EQ(stat->_currentValueText->gameObject().activeSelf(), c.currentTextShown);
  }
  EXPECT_NE(stat->GetIconSprite(IconType::Checkmark), stat->GetIconSprite(IconType::InfinitValueCurrent));

  stat->SetCurrentValueUnlocked(false);
  EXPECT_FLOAT_EQ(stat->_currentValueGroup->alpha, BuildingStat::LockedAlpha);
  stat->SetCurrentValueUnlocked(true);
  EXPECT_FLOAT_EQ(stat->_currentValueGroup->alpha, 1.0f);
  // A row without a dimming group is left alone.
  stat->_currentValueGroup = nullptr;
  // There is nothing left to compare, so this passes by returning without touching the null group.
  // It follows the alpha checks because they read through that pointer.
  stat->SetCurrentValueUnlocked(false);

  // Both setters replace the text directly, with no further Initialize call.
  stat->OverrideStatName(Localization::Literal("Range"));
  stat->UpdateCurrentValueText(Localization::Literal("full"));
  EXPECT_EQ(Text(stat->_nameText), "Range");
  EXPECT_EQ(Text(stat->_currentValueText), "full");
}

}  // namespace
}  // namespace fernwake::views
