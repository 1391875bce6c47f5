// The small screens the settings popup opens (notification channels, about) and the
// cross-promotion popup.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/settings_popup_requests.h"
#include "settings_screens_fixture.h"
#include "views/app/about_popups.h"
#include "views/app/notification_channel_popup.h"

namespace fernwake::views {
namespace {

using testing::FakeChannel;
using testing::FakeCrossPromoAd;

class SmallScreensTest : public testing::SettingsScreensTest {};

TEST_F(SmallScreensTest, OnlyChannelsShownInSettingsGetARowAndEachToggleFlipsItsFlagAndStyles) {
  testing::FakeDeviceBindings bindings;
  auto on = std::make_shared<FakeChannel>("General", true, true);
  auto hiddenOn = std::make_shared<FakeChannel>("Hidden on", false, true);
  auto off = std::make_shared<FakeChannel>("Animals", true, false);
  auto hiddenOff = std::make_shared<FakeChannel>("Hidden off", false, false);
  // The four channels cover each pairing of shown and enabled. Only the first and third are shown,
  // so they become rows 0 and 1, and "Hidden on" proves that being enabled is not enough for a
  // row.
  bindings.Channels = {on, hiddenOn, off, hiddenOff};
  app::NativeBindings::Install(&bindings);
  fx.Initialize({NotificationChannelPopup::Template()});
  fx.Manager().RequestSinglePopup(std::make_shared<app::NotificationChannelPopupRequest>());
  auto* popup = fx.view.GetPopup<NotificationChannelPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->ItemViews().size(), 2u);
  // The open popup holds the frame rate at 60; after closing, the end of this test expects 30
  // again.
  EXPECT_EQ(fx.FrameRate(), 60);

  struct Case {
    size_t row;
    std::shared_ptr<FakeChannel> channel;
    bool enabled;
  } cases[] = {{0, on, true}, {1, off, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    NotificationChannelPopupItemView& row = *popup->ItemViews()[c.row];
    EXPECT_EQ(row.NotificationChannel(), c.channel);
    // Checks that the channel's flag, the check mark and the styles of both texts agree, so a row
    // that flips one but forgets another fails.
    const auto expect = [&](bool enabled) {
      EXPECT_EQ(c.channel->IsEnabled(), enabled);
      EXPECT_EQ(row._checkMarkObject->activeSelf(), enabled);
      const ui::TextStyleType style = enabled ? ui::TextStyleType::BlackShSt : ui::TextStyleType::DarkBeigeGr;
      EXPECT_EQ(row._titleText->textStyleType(), style);
      EXPECT_EQ(row._descriptionText->textStyleType(), style);
    };
    EXPECT_EQ(row._titleText->text(), c.channel->Settings().Name->Translate());
    EXPECT_EQ(row._descriptionText->text(), c.channel->Settings().Action->Translate());
    expect(c.enabled);
    // Two clicks take each row through both directions: row 0 goes on, off, on and row 1 goes off,
    // on, off.
    row.OnCheckboxClicked();
    expect(!c.enabled);
    row.OnCheckboxClicked();
    expect(c.enabled);
  }
  popup->OnCloseClicked();
  // Closing takes some frames, so the frame rate is read only after ten steps.
  fx.Step(10);
  EXPECT_EQ(fx.FrameRate(), 30);
}

TEST_F(SmallScreensTest, WithoutDeviceIntegrationTheChannelListIsEmpty) {
  // No bindings are installed here. The popup must still open, with no rows, rather than fail.
  fx.Initialize({NotificationChannelPopup::Template()});
  fx.Manager().RequestSinglePopup(std::make_shared<app::NotificationChannelPopupRequest>());
  auto* popup = fx.view.GetPopup<NotificationChannelPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->ItemViews().empty());
}

TEST_F(SmallScreensTest, TheAboutScreenNamesTheGameAndItsMakerAndOpensOnlyConfiguredAddresses) {
  fx.Initialize({AboutBrevantPopup::Template()});
  fx.Manager().RequestSinglePopup(std::make_shared<app::AboutBrevantPopupRequest>());
  auto* popup = fx.view.GetPopup<AboutBrevantPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_descriptionText->text(), "Fernwake is made by Brevanta.");
  EXPECT_EQ(fx.ScreenViews().back(), "ScreenView.UpdateScreenView((none), about_brevant)");

  // This build was given no addresses: each press warns and opens nothing.
  popup->OnTermsOfServiceClicked();
  popup->OnPrivacyPolicyClicked();
  EXPECT_TRUE(host::Application::OpenedUrls().empty());
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Warning, "no address for the terms of service"));
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Warning, "no address for the privacy policy"));

  // The popup is already open when the addresses are set, so they have to be read at each press
  // and not kept from opening. The fixture resets these constants afterwards.
  foundation::VRNGameConstants::Settings().TermsOfServiceUrl = "https://example.org/terms";
  foundation::VRNGameConstants::Settings().PrivacyPolicyUrl = "https://example.org/privacy";
  popup->OnTermsOfServiceClicked();
  popup->OnPrivacyPolicyClicked();
  EXPECT_EQ(host::Application::OpenedUrls(),
            (std::vector<std::string>{"https://example.org/terms", "https://example.org/privacy"}));
}

TEST_F(SmallScreensTest, TheCrossPromotionPopupCountsAViewAtOpeningAndTellsTheSchedulerOnceClosed) {
  testing::FakeCrossPromoPopupScheduler scheduler;
  // The scheduler is put into the model before the popup is set up and requested.
  fx.model.PromoScheduler = &scheduler;
  fx.Initialize({CrossPromoPopup::Template()});
  auto ad = std::make_shared<FakeCrossPromoAd>();
  fx.Manager().RequestSinglePopup(std::make_shared<app::CrossPromoPopupRequest>(ad));
  fx.Step();
  auto* popup = fx.view.GetPopup<CrossPromoPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  // Opening alone counts the view; no click is needed.
  EXPECT_EQ(ad->Views, 1);
  // The picture grows by the smaller of 800 / 400 = 2 and 1000 / 200 = 5, so the size checked next
  // is 800 × 400.
  EXPECT_EQ(popup->_image->sprite(), ad->Sprite());
  // 400 × 200 fitted into 800 × 1000 keeps its shape.
  EXPECT_EQ(popup->_image->rectTransform().sizeDelta(), (host::Vector2{800, 400}));
  popup->OnPromoClicked();
  EXPECT_EQ(ad->Clicks, 1);
  // A click on the promotion does not count as having shown it; the scheduler hears of it only
  // once the popup has closed.
  EXPECT_EQ(scheduler.Showed, 0);
  popup->OnCloseClicked();
  fx.Step(10);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(scheduler.Showed, 1);
}

TEST_F(SmallScreensTest, ACrossPromotionWhosePictureIsNotLoadedIsDroppedByTheQueue) {
  testing::FakeCrossPromoPopupScheduler scheduler;
  fx.model.PromoScheduler = &scheduler;
  fx.Initialize({CrossPromoPopup::Template()});
  auto ad = std::make_shared<FakeCrossPromoAd>(false);
  auto request = std::make_shared<app::CrossPromoPopupRequest>(ad);
  // The request takes its validity from the ad, which has no sprite here. A request without an ad
  // is invalid too.
  EXPECT_FALSE(request->IsValid());
  EXPECT_FALSE(app::CrossPromoPopupRequest(nullptr).IsValid());
  fx.Manager().RequestSinglePopup(request);
  // Steps two frames, so a popup that opened late would be noticed.
  fx.Step(2);
  EXPECT_FALSE(fx.Manager().IsShowingPopup());
  // A dropped promotion leaves no trace: no view is counted and the scheduler is not told it was
  // shown.
  EXPECT_EQ(ad->Views, 0);
  EXPECT_EQ(scheduler.Showed, 0);
}

}  // namespace
}  // namespace fernwake::views
