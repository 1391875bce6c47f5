/*
 * Checks the choice between the device's save and the cloud's, from the rules for warnings and
 * dates to the whole popup. A choice passes through follow-ups in the generic popup: a level
 * warning if the chosen side is lower, then a confirmation, and after that it goes to the callback
 * of its side. That callback receives a done function, and the popup stays open and locked until
 * done is called. The fixture records each choice with its done function, so that a test can
 * answer later, twice or at once.
 */
#include "views/backend/cloud_storage_conflict_popup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "host/testing/pointer_actions.h"
#include "popups/generic_popup.h"
#include "views/economy/economy_popup_fixture.h"

namespace fernwake::views {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::Localization;

TEST(CloudStorageConflictRulesTest, OnlyTheLowerChosenLevelIsWarnedOf) {
  struct Case {
    bool local;
    int32_t localLevel, remoteLevel;
    std::optional<std::string> key;
  };
  // The key names the side chosen, and a warning needs a strictly lower level: keeping 12 against
  // 30 warns, 30 against 30 does not.
  const Case cases[] = {
      {true, 12, 30, "conflict.keep_local_warning"}, {false, 12, 30, std::nullopt},
      {false, 30, 12, "conflict.load_remote_warning"}, {true, 30, 12, std::nullopt},
      {true, 30, 30, std::nullopt}, {false, 30, 30, std::nullopt},
      // A negative cloud level is compared as it is.
      {true, 0, -3, std::nullopt}, {false, 0, -3, "conflict.load_remote_warning"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.local ? "local " : "cloud ") + std::to_string(c.localLevel) + "/" +
                 std::to_string(c.remoteLevel));
    EXPECT_EQ(CloudStorageConflictPopup::LevelWarningKey(c.local, c.localLevel, c.remoteLevel), c.key);
  }
}

TEST(CloudStorageConflictRulesTest, ADateShowsInBracketsAndNoDateShowsNothing) {
  EXPECT_EQ(CloudStorageConflictGroupView::GetLocalizedDate(std::nullopt)->Translate(), "");
  // Given in UTC but shown in local time, so the expected text converts before it formats.
  const DateTime at(2026, 3, 4, 5, 6, 7, DateTimeKind::Utc);
  EXPECT_EQ(CloudStorageConflictGroupView::GetLocalizedDate(at)->Translate(),
            "(" + Localization::LongDateTime(at.ToLocalTime())->Translate() + ")");
  // The earliest date, whose local conversion would underflow ahead of UTC, converts clamped.
  EXPECT_NO_THROW(CloudStorageConflictGroupView::GetLocalizedDate(DateTime::MinValue())->Translate());
}

// The popup without a running game (the device's level reads 0), with the generic popup for its
// follow-ups; the choices record what they were handed.
class CloudConflictPopupTest : public testing::EconomyPopupTest {
 protected:
  CloudConflictPopupTest() { fx.Initialize({popups::GenericPopup::Template(), CloudStorageConflictPopup::Template()}); }

  CloudStorageConflictPopup* Open(int32_t cloudLevel, std::optional<int64_t> cloudMillis) {
    persistence::HavrelCloudGameState cloud;
    cloud.PlayerLevel = cloudLevel;
    cloud.SaveTimeMillis = cloudMillis;
    // Both sides are handed a done function that closes the popup; it is kept here for the test to
    // call when it likes.
    request = std::make_shared<app::CloudStorageConflictPopupRequest>(
        [this](std::function<void()> done) {
          // Copied and not moved, since the next line may still call it; a moved-from function
          // could be empty.
          choices.push_back({"local", done});
          if (answerAtOnce) done();
        },
        [this](std::function<void()> done) { choices.push_back({"cloud", std::move(done)}); }, localTime, cloud,
        [this] { ++closes; });
    fx.Manager().RequestSinglePopup(request);
    fx.Step(3);
    // Used without a check for a missing entry: the request and the frames above must have created
    // the view by now.
    auto it = fx.view.CreatedPopups().find(std::string(CloudStorageConflictPopup::Type.Key()));
    return dynamic_cast<CloudStorageConflictPopup*>(it->second.get());
  }
  std::string TopGeneric() {
    auto top = std::dynamic_pointer_cast<app::GenericPopupRequest>(fx.Manager().TopPopupRequest());
    return top ? top->AnalyticsScreenName : std::string();
  }
  popups::GenericPopup* Generic() const {
    auto it = fx.view.CreatedPopups().find(std::string(popups::GenericPopup::Type.Key()));
    return dynamic_cast<popups::GenericPopup*>(it->second.get());
  }
  void Press(popups::GenericPopupButton& button) {
    host::Click(button._button->gameObject());
    fx.Step(5);
  }
  static std::string Text(const char* key) { return Localization::Key(key)->Translate(); }

  struct Choice {
    std::string side;
    std::function<void()> done;
  };
  const DateTime localTime{2026, 2, 1, 9, 30, 0, DateTimeKind::Utc};
  std::shared_ptr<app::CloudStorageConflictPopupRequest> request;
  std::vector<Choice> choices;
  int closes = 0;
  bool answerAtOnce = false;
};

TEST_F(CloudConflictPopupTest, BothSidesShowTheirLevelAndTime) {
  CloudStorageConflictPopup* popup = Open(-3, std::nullopt);
  EXPECT_EQ(Shown(popup->_local->_level), Localization::Integer(0)->Translate());
  EXPECT_EQ(Shown(popup->_local->_date), CloudStorageConflictGroupView::GetLocalizedDate(localTime)->Translate());
  // The cloud save's level as given; without a time, no date at all.
  EXPECT_EQ(Shown(popup->_remote->_level), Localization::Integer(-3)->Translate());
  EXPECT_EQ(Shown(popup->_remote->_date), "");
  // Clears the first request, so that the next Open starts from an empty queue.
  fx.Manager().CloseAllPopups(true);
  fx.Step(3);

  const DateTime cloudTime(2026, 1, 20, 18, 0, 0, DateTimeKind::Utc);
  // A tick is 100 ns, so 10,000 of them make a millisecond, the unit of SaveTimeMillis: one second
  // is 10,000,000 ticks, or 1,000 ms.
  popup = Open(7, (cloudTime - DateTime::UnixEpoch()).Ticks() / 10'000);
  EXPECT_EQ(Shown(popup->_remote->_date), CloudStorageConflictGroupView::GetLocalizedDate(cloudTime)->Translate());
}

TEST_F(CloudConflictPopupTest, CancellingAFollowUpReturnsToTheChoiceWithBothChoicesKept) {
  // 30 in the cloud against 0 on the device: taking the cloud skips the warning, keeping the
  // device's save brings it up.
  CloudStorageConflictPopup* popup = Open(30, std::nullopt);
  // The cloud save has the higher level: straight to the confirmation.
  popup->OnRemoteClicked();
  fx.Step(3);
  ASSERT_EQ(TopGeneric(), "cloudstorage_conflict_confirm");
  // While a follow-up is open the popup takes no presses. Cancelling has to give them back, or the
  // player would be stuck in front of a choice that cannot be made.
  EXPECT_FALSE(popup->Interactable());
  EXPECT_EQ(Shown(Generic()->_titleLabel), Text("conflict_title"));
  EXPECT_EQ(Shown(Generic()->_bodyLabel), Text("confirmspend.sure") + "\n" + Text("conflict.warning"));
  // In these follow-ups red cancels and green goes on.
  Press(Generic()->_redButton);
  EXPECT_TRUE(popup->Interactable());
  EXPECT_TRUE(choices.empty());

  // The device's lower level: the warning first, then the confirmation.
  popup->OnLocalClicked();
  fx.Step(3);
  ASSERT_EQ(TopGeneric(), "cloudstorage_conflict_level_warning");
  EXPECT_EQ(Shown(Generic()->_bodyLabel),
            Localization::Format(Localization::Key("conflict.keep_local_warning"),
                                 {Localization::Integer(0), Localization::Integer(30)})
                    ->Translate() +
                "\n\n" + Text("cannot_be_undone"));
  // The back key must not count as an answer to the warning, which stays on top until one of its
  // buttons is pressed.
  Generic()->OnBackButtonPressed();
  fx.Step(3);
  EXPECT_EQ(TopGeneric(), "cloudstorage_conflict_level_warning");
  Press(Generic()->_redButton);
  EXPECT_TRUE(popup->Interactable());

  popup->OnLocalClicked();
  fx.Step(3);
  // Accepting the warning only leads on to the confirmation; the choice is handed over after the
  // second green press.
  Press(Generic()->_greenButton);
  ASSERT_EQ(TopGeneric(), "cloudstorage_conflict_confirm");
  Press(Generic()->_greenButton);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].side, "local");
}

TEST_F(CloudConflictPopupTest, AConfirmedChoiceWaitsForTheResolverWhichClosesThePopupOnce) {
  CloudStorageConflictPopup* popup = Open(5, std::nullopt);
  popup->OnRemoteClicked();
  fx.Step(3);
  Press(Generic()->_greenButton);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].side, "cloud");
  // Waiting, it cannot be closed, and nothing is chosen twice.
  popup->OnCloseClicked();
  popup->OnBackButtonPressed();
  popup->OnLocalClicked();
  fx.Step(10);
  // The conflict request itself is on top, so the ignored press on the other side opened no
  // follow-up either.
  EXPECT_EQ(fx.Manager().TopPopupRequest(), request);
  EXPECT_EQ(choices.size(), 1u);
  EXPECT_EQ(closes, 0);

  // The resolver's answer is what closes the popup and runs the close callback.
  choices[0].done();
  fx.Step(10);
  EXPECT_EQ(fx.Manager().TopPopupRequest(), nullptr);
  EXPECT_EQ(closes, 1);
  // A late second answer changes nothing.
  choices[0].done();
  fx.Step(3);
  EXPECT_EQ(closes, 1);
}

TEST_F(CloudConflictPopupTest, AChoiceAnsweredAtOnceClosesThePopup) {
  // Keeping the device's game answers inside the call.
  answerAtOnce = true;
  // 0 against 0 needs no warning, so a single green press reaches the choice.
  CloudStorageConflictPopup* popup = Open(0, std::nullopt);
  popup->OnLocalClicked();
  fx.Step(3);
  ASSERT_EQ(TopGeneric(), "cloudstorage_conflict_confirm");
  Press(Generic()->_greenButton);
  ASSERT_EQ(choices.size(), 1u);
  // done has run within the choice's own call, before the popup could settle into waiting; it and
  // the confirmation must both be gone all the same.
  fx.Step(10);
  EXPECT_TRUE(fx.Manager().OpenedPopupRequests().empty());
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace fernwake::views
