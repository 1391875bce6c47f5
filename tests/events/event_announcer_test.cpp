/*
 * Checks when an announcer shows its popup: the stored seen flag, the finished content download
 * and an explicit request decide it together. The fixture gives the announcer a popup builder and
 * a raise handler that merely count, so a test compares built and raised instead of inspecting a
 * popup. Both tests first ask with TryShowAnnouncementPopup and then complete the fake download by
 * hand, which fixes the exact moment at which a popup may appear.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/state/game_state_fixture.h"
#include "events/announcers/event_announcer.h"
#include "events/requests/simple_announcement_popup_request.h"
#include "events/test_event.h"

namespace fernwake::events::announcer_testing {
namespace {

class AnnouncerTest : public economy::testing::GameStateTest {
 protected:
  EventAnnouncer::GetPopupRequestDelegate Builder() {
    return [this](EventAnnouncer&) -> app::PopupManager::RequestPtr {
      ++built;
      return std::make_shared<SimpleAnnouncementPopupRequest>(
          SimpleAnnouncementPopupRequest::AnnouncementType::EventStartAnnouncement, AnnouncementButtonType::PlayNow,
          nullptr, nullptr, owner, true, false, nullptr);
    };
  }
  // The list of conditions is empty, so the content download is what holds a new announcement
  // back. The default storage holds no answer, which makes the announcement count as not seen.
  std::unique_ptr<RequestableAssetsAnnouncer> WithContent(std::optional<persistence::StorageDictionary> storage = {}) {
    auto announcer = std::make_unique<RequestableAssetsAnnouncer>(std::move(storage), "MunchingMadness R-1", "art",
                                                                  std::nullopt, Builder(), &popups, &assets,
                                                                  std::vector<ConditionUtilityConstructor>{});
    announcer->AnnouncementShownEvent.Subscribe([this](EventAnnouncer&) { ++raised; });
    return announcer;
  }

  testing::FakeRequestableAssets assets;
  std::shared_ptr<int> owner = std::make_shared<int>(0);
  int built = 0;
  int raised = 0;
};

TEST_F(AnnouncerTest, AStoredAnswerDecidesWhetherItIsAskedAgain) {
  struct Case {
    const char* name;
    std::optional<bool> seen;
    bool wrongKind;
    bool answeredAtOnce;
  };
  const Case cases[] = {
      {"new", std::nullopt, false, false},
      {"seen in an earlier run", true, false, true},
      {"not seen yet", false, false, false},
      {"damaged", std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    built = raised = 0;
    persistence::StorageDictionary node;
    if (c.seen) node.Set(EventAnnouncer::AnnouncementSeenKey, *c.seen);
    // The key is meant to hold a bool. A number under it logs one error and then counts as not
    // seen, so the damaged row goes on to show its popup.
    if (c.wrongKind) node.Set(EventAnnouncer::AnnouncementSeenKey, 5);
    logs.Clear();
    auto announcer = WithContent(node);
    EXPECT_EQ(logs.Count(host::LogLevel::Error), c.wrongKind ? 1u : 0u);
    // A seen announcement answers at once: nothing built, nothing raised, no download waited for.
    EXPECT_EQ(announcer->TryShowAnnouncementPopup(), c.answeredAtOnce);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(raised, 0);
    if (c.answeredAtOnce) continue;
    // The refused request above is still pending, so completing the download shows the popup
    // without a second call.
    assets.Newest("art")->Complete();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(announcer->AnnouncementSeen());
    EXPECT_EQ(announcer->Serialize().Get<bool>(EventAnnouncer::AnnouncementSeenKey, false), true);
    announcer->Release();
  }
}

TEST_F(AnnouncerTest, ACancelledAnnouncementNoLongerShowsByItself) {
  auto announcer = WithContent();
  EXPECT_EQ(assets.Newest("art")->downloadsAsked, 1);  // at once, before anyone asks
  EXPECT_FALSE(announcer->TryShowAnnouncementPopup());
  announcer->CancelAnnouncement();
  assets.Newest("art")->Complete();
  // The cancel withdrew the pending request, so the finished download builds nothing by itself and
  // the announcement stays unseen.
  EXPECT_EQ(built, 0);
  EXPECT_FALSE(announcer->AnnouncementSeen());
  // Asked again, it shows: the content is there now.
  EXPECT_TRUE(announcer->TryShowAnnouncementPopup());
  EXPECT_EQ(built, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(popups.IsPopupRequested<SimpleAnnouncementPopupRequest>());
  // Release gives up the content before the checkers go.
  announcer->Release();
  EXPECT_EQ(assets.disposed, (std::vector<std::string>{"art"}));
  EXPECT_EQ(announcer->GetLoadedAsset(), nullptr);
}

}  // namespace
}  // namespace fernwake::events::announcer_testing
