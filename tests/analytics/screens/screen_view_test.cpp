/*
 * Drives a ScreenView through stack changes and checks three results: the current screen, the
 * breadcrumb trail, and the copy of that trail in the crash metadata. The fixture installs a
 * LogMetadata for the length of each test, and the trail reaches the host's crash metadata under
 * "breadcrumbs". That metadata is static, so it is reset before and after each test.
 */
#include "analytics/screens/screen_view.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/sdk/crash_metadata.h"

namespace fernwake::analytics {
namespace {

using Trail = std::vector<std::string>;

class ScreenViewTest : public ::testing::Test {
 protected:
  ScreenViewTest() {
    host::sdk::CrashMetadata::ResetForTesting();
    previous = app::LogMetadata::Install(&metadata);
  }
  ~ScreenViewTest() override {
    // The earlier metadata is put back before the fixture's own `metadata` member is destroyed, so
    // the installed pointer does not dangle.
    app::LogMetadata::Install(previous);
    host::sdk::CrashMetadata::ResetForTesting();
  }
  static std::string Breadcrumbs() { return host::sdk::CrashMetadata::UserMetadata("breadcrumbs").value_or("(unset)"); }
  host::LogCapture logs;
  LogMetadata metadata;
  app::ILogMetadata* previous = nullptr;
  ScreenView screens;
};

TEST_F(ScreenViewTest, TheStackWithItsBottomScreenGivesTheCurrentScreen) {
  screens.PushScreenView("settings");
  screens.PopScreenView("settings");
  EXPECT_EQ(screens.ScreenBreadcrumbTrail(), (Trail{"settings", "none"}));

  screens.SetBottomScreenView("welcome_scene");
  screens.PushScreenView("settings");
  screens.PushScreenView("settings");  // the same screen twice: no new entry
  // Both pushes are on the stack although the trail took one entry, so the first pop still leaves
  // "settings" on top.
  screens.PopScreenView("settings");
  EXPECT_EQ(screens.CurrentScreenView(), "settings");
  screens.PopScreenView("level_up");  // not on the stack: nothing
  screens.PopScreenView("settings");
  EXPECT_EQ(screens.CurrentScreenView(), "welcome_scene");
  // Removing the bottom screen leaves the current one until the next change.
  screens.RemoveBottomScreenView("other");
  screens.RemoveBottomScreenView("welcome_scene");
  EXPECT_EQ(screens.CurrentScreenView(), "welcome_scene");
  screens.PushScreenView("vip");
  // With the bottom screen removed, emptying the stack falls back to "none" instead of
  // "welcome_scene".
  screens.PopScreenView("vip");
  EXPECT_EQ(screens.CurrentScreenView(), "none");
  EXPECT_EQ(screens.ScreenBreadcrumbTrail(),
            (Trail{"settings", "none", "welcome_scene", "settings", "welcome_scene", "vip", "none"}));

  // A popup replaced by another in place.
  screens.PushScreenView("quests_daily");
  screens.UpdateScreenView(std::string("quests_daily"), "quests_story");
  // With no old name there is nothing to replace: "card_pack" goes on top, and popping it uncovers
  // "quests_story".
  screens.UpdateScreenView(std::nullopt, "card_pack");
  screens.PopScreenView("card_pack");
  EXPECT_EQ(screens.CurrentScreenView(), "quests_story");
  EXPECT_TRUE(logs.Contains(host::LogLevel::Log, "[ScreenView]: UpdateScreenView((none), card_pack)"));
}

TEST_F(ScreenViewTest, TheTrailKeepsTheLastTenOldestFirstInTheMetadataAndNewestFirstInTheText) {
  for (int i = 0; i < 6; ++i) screens.PushScreenView(i % 2 == 0 ? "a" : "b");  // back and forth counts each time
  // Six and six pushes make twelve entries, so the two oldest, the first "a" and "b", drop out.
  for (const char* name : {"c", "d", "e", "f", "g", "h"}) screens.PushScreenView(name);
  EXPECT_EQ(screens.ScreenBreadcrumbTrail(), (Trail{"a", "b", "a", "b", "c", "d", "e", "f", "g", "h"}));
  EXPECT_EQ(Breadcrumbs(), "a, b, a, b, c, d, e, f, g, h");
  const std::string text = screens.GetScreenBreadcrumbTrailText("\\n");
  EXPECT_EQ(text.substr(0, 12), "1. h\\n2. g\\n");
  EXPECT_EQ(text.substr(text.size() - 5), "10. a");
  EXPECT_EQ(ScreenView().GetScreenBreadcrumbTrailText("\n"), "");
}

}  // namespace
}  // namespace fernwake::analytics
