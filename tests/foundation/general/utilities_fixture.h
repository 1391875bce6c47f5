/*
 * Puts the process-wide state that the utilities read into a known condition around each test.
 * SetUp installs a culture list, a string table and a default language, then resets localization,
 * application, screen and build settings; TearDown takes all of it back. Because this state is
 * global, whatever a test changes would otherwise reach the next one.
 */
#pragma once
// A small English table for the utilities' texts, and the app facts and build settings put back
// after each test.

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/localization.h"
#include "foundation/build/game_constants.h"
#include "host/core/log.h"
#include "host/loop/app.h"
#include "host/loop/screen.h"
#include "host/storage/resources.h"

namespace fernwake::foundation::testing {

// A derived fixture that overrides SetUp or TearDown has to call the version here, or its tests
// run without the table and the resets.
class UtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Resources::ClearOverridesForTesting();
    SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    // The TextAsset path in this entry must match the name under which the string table is
    // installed below.
    host::Resources::SetOverrideForTesting(
        "Localization/Cultures",
        "<Cultures><Culture><Name>en-US</Name><Identifier>English</Identifier><NativeName>English</NativeName>"
        "<TextAsset>T/English</TextAsset><ISOCode>en</ISOCode><LocalizationKey>language.english</LocalizationKey>"
        "</Culture></Cultures>");
    host::Resources::SetOverrideForTesting("T/English",
                                           "cash = Cash\n"
                                           "gold = Gold\n"
                                           "wild_token$n = Wild Tokens\n"
                                           "experience = Experience\n"
                                           "appeal = Appeal\n"
                                           "your_account = Your account\n"
                                           "social_login = Sign in\n"
                                           "unknown = Unknown\n"
                                           "your_game_version = Version {0}\n"
                                           "loading_screen.social_your_player_id = Player ID: {0}\n"
                                           "dear_customer_support = Dear support,\n"
                                           "describe_issue = Describe the issue\n"
                                           "dont_remove_support_ids = Keep these ids\n");
    // Reset after the overrides and the language are in place, so that nothing localization read
    // earlier survives into the test.
    Localization::ResetForTesting();
    host::Application::ResetForTesting();
    host::Screen::ResetForTesting();
    VRNGameConstants::ResetSettingsForTesting();
  }
  void TearDown() override {
    Localization::ResetForTesting();
    host::Resources::ClearOverridesForTesting();
    SystemLocale::SetDefaultLanguagesForTesting(std::nullopt);
    host::Application::ResetForTesting();
    host::Screen::ResetForTesting();
    VRNGameConstants::ResetSettingsForTesting();
  }

  // As a member it exists before SetUp runs and until after TearDown, so messages logged during
  // the setup are captured too.
  host::LogCapture log;
};

}  // namespace fernwake::foundation::testing
