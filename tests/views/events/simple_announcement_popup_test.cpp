/*
 * Drives the announcement popup through a popup manager, from a request with downloaded content to
 * the texts, banner and timer on screen. Announce queues a request and steps the frames, Popup
 * finds the view created for it, and Shows tells whether that request is still on top. One view
 * serves successive requests, so state left by an earlier one is part of what is checked.
 */
#include "views/events/simple_announcement_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/routines/routine_action.h"
#include "foundation/routines/routine_runner.h"
#include "host/testing/pointer_actions.h"
#include "backend/content/loaded_asset.h"
#include "ui/collections/template_sprites.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using Request = events::SimpleAnnouncementPopupRequest;

// Downloaded content as the content client loads it: its manifest's texts and its images.
std::shared_ptr<backend::LoadedAsset> Content(bool withTextsAndBanner) {
  // The bare manifest still has both maps, only empty, so it parses and the lookups miss.
  const char* texts = withTextsAndBanner ? R"({"Texts": {"Title": {"Text": "Summer Fair"},
                                                         "Subtitle": {"Text": "Starts soon"},
                                                         "Description": {"Text": "Collect tickets all week"}},
                                                         "Images": {}})"
                                         : R"({"Texts": {}, "Images": {}})";
  OrderedMap<std::string, backend::SpriteArray> images;
  if (withTextsAndBanner) images["AnnouncementBanner"] = {std::make_shared<host::Sprite>()};
  return std::make_shared<backend::LoadedAsset>(backend::AssetManifest::ParseFromJson(texts), std::move(images));
}

class SimpleAnnouncementPopupTest : public testing::EconomyPopupTest {
 protected:
  SimpleAnnouncementPopupTest() {
    fx.Initialize({SimpleAnnouncementPopup::Template()});
    Logs().Clear();
  }
  // A destructor body runs before the members go, so the popups are closed while the countdown
  // that requests point to still exists.
  ~SimpleAnnouncementPopupTest() override {
    fx.Manager().CloseAllPopups(true);
    fx.Step(2);
  }

  static std::shared_ptr<backend::LoadedAsset> FullContent() { return Content(true); }
  // Returns the request even when it is no longer on top after the three frames, so callers check
  // it with Shows.
  std::shared_ptr<Request> Announce(std::shared_ptr<const events::LoadedAsset> content,
                                    events::AnnouncementButtonType button, std::function<void()> click) {
    auto request = std::make_shared<Request>(Request::AnnouncementType::EventStartAnnouncement, button, std::move(content),
                                             &countdown, owner, true, false, std::move(click));
    fx.Manager().RequestSinglePopup(request);
    fx.Step(3);
    return request;
  }
  // Null until a view of this type has been created. The view stays in the map after closing, so a
  // non-null result does not mean an open popup.
  SimpleAnnouncementPopup* Popup() {
    auto it = fx.view.CreatedPopups().find(std::string(SimpleAnnouncementPopup::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<SimpleAnnouncementPopup*>(it->second.get());
  }
  bool Shows(const std::shared_ptr<Request>& request) { return fx.Manager().TopPopupRequest() == request; }

  foundation::RoutineRunner runner{"GameRoutineRunner"};
  // Takes a pointer to the runner, so the runner is declared first and destroyed after it.
  foundation::RoutineAction countdown{&runner, 2 * 3600.0, [] {}};
  std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(SimpleAnnouncementPopupTest, ShowsTheContentsTextsBannerAndCountdown) {
  auto content = FullContent();
  auto request = Announce(content, events::AnnouncementButtonType::PlayNow, nullptr);
  ASSERT_TRUE(Shows(request));
  SimpleAnnouncementPopup& popup = *Popup();
  EXPECT_EQ(popup.AnalyticsScreenName(), "simple_event_announcement");
  EXPECT_EQ(Shown(popup._titleText), "Summer Fair");
  EXPECT_EQ(Shown(popup._subtitleText), "Starts soon");
  EXPECT_EQ(Shown(popup._descriptionText), "Collect tickets all week");
  EXPECT_EQ(popup._bannerImage->sprite(), content->GetImage("AnnouncementBanner"));
  EXPECT_EQ(Shown(popup._startButtonText), "Play now");
  EXPECT_TRUE(popup._timerView->gameObject().activeInHierarchy());
  EXPECT_NE(Shown(popup._timerView->gameObject().Get<ui::VRNText>()), "");
  EXPECT_TRUE(Logs().Texts(host::LogLevel::Warning).empty());
}

TEST_F(SimpleAnnouncementPopupTest, ContentWithoutTextsOrBannerShowsTheKeysAndTheStandInAndSaysSoOnce) {
  // A first announcement leaves its banner in the view; the next one, without a banner, must not
  // show it.
  auto first = Announce(FullContent(), events::AnnouncementButtonType::ShowMe, nullptr);
  SimpleAnnouncementPopup& popup = *Popup();
  const std::shared_ptr<host::Sprite> standIn = ui::TemplateSpriteCollection::Get("SpecialDealBanner");
  ASSERT_NE(standIn, nullptr);
  fx.Manager().ClosePopup(first, true);
  fx.Step(2);
  // The first announcement's log is dropped so that the count below belongs to the second alone.
  Logs().Clear();

  auto request = Announce(Content(false), events::AnnouncementButtonType::ShowMe, nullptr);
  ASSERT_TRUE(Shows(request));
  EXPECT_EQ(Shown(popup._titleText), "Title");
  EXPECT_EQ(Shown(popup._subtitleText), "Subtitle");
  EXPECT_EQ(Shown(popup._descriptionText), "Description");
  ASSERT_NE(popup._bannerImage->sprite(), nullptr);
  EXPECT_EQ(popup._bannerImage->sprite()->name, standIn->name);
  EXPECT_EQ(Shown(popup._startButtonText), "Show me");
  // Three missing texts and a missing banner are reported together in a single warning.
  EXPECT_EQ(Logs().Texts(host::LogLevel::Warning).size(), 1u);
}

TEST_F(SimpleAnnouncementPopupTest, TheStartButtonRunsItsActionOnceThenCloses) {
  int clicks = 0;
  auto request = Announce(FullContent(), events::AnnouncementButtonType::PlayNow, [&] { ++clicks; });
  SimpleAnnouncementPopup& popup = *Popup();
  // Waits for the opening to finish, for at most 40 frames, so a popup that never opens cannot
  // hang the test.
  for (int i = 0; i < 40 && !popup.IsOpened(); ++i) fx.Step();
  host::Click(popup._startButton->gameObject());
  // No frame passes between the two clicks, so the popup is still there for the second, which must
  // not run the action again.
  host::Click(popup._startButton->gameObject());
  fx.Step(20);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Shows(request));
  EXPECT_FALSE(popup.IsOpen());
}

TEST_F(SimpleAnnouncementPopupTest, ContentGivenUpWhileShownClosesThePopupAndAWaitingOneClosesAtOnce) {
  auto content = FullContent();
  auto request = Announce(content, events::AnnouncementButtonType::ShowMe, nullptr);
  ASSERT_TRUE(Shows(request));
  // The test shares this object with the request, so disposing it here takes the content from
  // under the open popup.
  content->Dispose();
  fx.Step(20);
  EXPECT_FALSE(Shows(request));
  EXPECT_FALSE(Popup()->IsOpen());
  EXPECT_EQ(Popup()->ShownContent(), nullptr);

  // The content went before the turn of its request came.
  auto again = Announce(content, events::AnnouncementButtonType::ShowMe, nullptr);
  EXPECT_FALSE(Shows(again));
  EXPECT_FALSE(Popup()->IsOpen());
}

}  // namespace
}  // namespace fernwake::views
