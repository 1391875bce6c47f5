/*
 * Checks that the fetcher writes the configured store address into its label when the screenshot
 * event is raised, and that it stops listening once it is destroyed. The sharing view is set up
 * through static calls, so it is reset before and after the test.
 */
#include "views/app/native_sharing_store_url_fetcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/properties/properties_file_parser.h"
#include "app/sharing/native_sharing.h"
#include "app/tutorial/dialog_intermediary.h"
#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "support/minimal_balance.h"
#include "ui/ui_fixture.h"

namespace fernwake::views {
using namespace app;
namespace {

TEST(NativeSharingStoreURLFetcher, ShowsTheStoreAddressFromTheNextScreenshotOnUntilItGoes) {
  ui::testing::UiFixture ui;
  NativeSharingView::ResetForTesting();
  // The key is removed before the test's own line is appended, so that the address comes from a
  // single entry.
  std::string text = fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "photoMode.downloadURL");
  text += "photoMode.downloadURL = https://store.example/fernwake\n";
  auto root = PropertiesFileParser::ParsePropertyFileFormat(text);
  auto flags = root->GetPropertyDictionary(FeatureFlagProperties::PropertiesBaseKey,
                                           [](const IPropertyDictionary& d) { return FeatureFlagProperties(d); });
  auto buttons = root->GetPropertyDictionary(NativeSharingButtonProperties::PropertiesBaseKey,
                                             [](const IPropertyDictionary& d) { return NativeSharingButtonProperties(d); });
  auto photo = root->GetPropertyDictionary(PhotoModeProperties::PropertiesBaseKey,
                                           [](const IPropertyDictionary& d) { return PhotoModeProperties(d); });
  DialogIntermediary intermediary;
  PopupManager popups{intermediary};
  NativeSharingView::Initialize(flags, buttons, photo, popups);

  host::GameObject& object = ui.Element("StoreUrl");
  auto& label = object.Add<ui::VRNText>();
  auto& fetcher = object.Add<NativeSharingStoreURLFetcher>();
  fetcher._urlText = &label;
  label.SetLocalizedString(foundation::Localization::Literal("authored"));
  // Adding the fetcher and assigning its label write nothing; the authored text stays until the
  // event.
  EXPECT_EQ(label.text(), "authored");
  NativeSharingView::BeforeScreenshotEvent().Raise();
  EXPECT_EQ(label.text(), "https://store.example/fernwake");

  // Putting the authored text back makes a further write by the fetcher visible.
  label.SetLocalizedString(foundation::Localization::Literal("authored"));
  // Only the component is destroyed. The label lives on the same object and can still be read
  // after the event.
  host::DestroyNow(fetcher);
  NativeSharingView::BeforeScreenshotEvent().Raise();
  EXPECT_EQ(label.text(), "authored");
  // The popup manager and its intermediary are locals of this test, so the static view must not
  // keep them beyond it.
  NativeSharingView::ResetForTesting();
}

}  // namespace
}  // namespace fernwake::views
