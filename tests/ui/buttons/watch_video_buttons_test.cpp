/*
 * Checks the buttons that offer a video ad: how they look while the ad budget is loading, ready or
 * waiting, and what a click does in each state. Fake budgets stand in for the ad managers; a test
 * sets their values and raises the availability event, which a shown button answers by updating
 * its icon, spinner, timer and style. Buttons are initialised with a budget, a popup manager and a
 * callback, and then shown. The timer view reads time from the fixture's clock, so clock and
 * frames have to advance together. The last test releases budget and popups first to check that
 * the buttons outlive them.
 */
#include "ui/buttons/watch_video_buttons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/popups/generic_popup_request.h"
#include "app/tutorial/dialog_intermediary.h"
#include "ui/ports/ad_consent.h"
#include "ui/text/localized_cultures.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::buttons {
namespace {

using foundation::ButtonStyleType;

// One fake serves both kinds of ad manager by deriving from whichever base it is given, so the
// event that a button subscribes to is the real base's own.
template <class Budget>
class FakeBudget : public Budget {
 public:
  bool IsReady() const override { return ready; }
  bool CanShowAd() const override { return true; }
  // Does nothing: the tests observe clicks through the callback handed to the button.
  void ShowAd(app::BaseAdsManager::AdWatchedDelegate, app::VideoSource, app::SecondarySource) override {}
  float RemainingSecondsUntilNextVideo() const override { return remaining; }
  // Both values are stored before the event is raised, so a listener that reads the budget at once
  // sees them together.
  void Set(bool isReady, float wait) {
    ready = isReady;
    remaining = wait;
    // The base depends on the template parameter, so the inherited event is found only through
    // `this->`.
    this->AvailabilityChangedEvent.Raise();
  }
  // Public so that a test can also change the budget silently, without the event that Set raises.
  bool ready = false;
  float remaining = 0;
};

class FakeVideoAds final : public FakeBudget<app::BaseVideoAdsManager> {
 public:
  void ShowAdWithConfirmation(AdWatchedDelegate, app::VideoSource, app::SecondarySource,
                              const std::shared_ptr<app::PopupSequence>&, app::Currency) override {}
};

class FakeInterstitialAds final : public FakeBudget<app::RewardedInterstitialAdsManager> {
 public:
  int32_t CountdownSeconds() const override { return 5; }
};

class FakeConsent final : public IAdConsentManager {
 public:
  bool CanManageConsent() const override { return true; }
  void ManageConsent(app::PopupManager&) override { ++managed; }
  int managed = 0;
};

// Gives text such as "[KeyString=ok]", which lets the tests compare the string's key and not its
// translation.
std::string Debug(const foundation::LocalizedString& s) { return foundation::DebugTextOf(s); }

class WatchVideoButtonTest : public ::testing::Test {
 protected:
  WatchVideoButtonTest() {
    for (auto [type, sprite] : {std::pair{ButtonStyleType::RectangleGreen, green}, {ButtonStyleType::RectangleGrey, grey}}) {
      // With no text style and no font size, the two styles differ only in their sprite.
      styles.Assets().emplace_back(type, std::make_shared<const ButtonStyleSettings>(sprite, TextStyleType::None,
                                                                                     FontSize::None));
    }
    styles.Initialize();
  }

  // Adds the VRNButton and its child objects before the component under test, which receives
  // pointers to them. The fixture's pointers follow the latest button built.
  template <class T>
  T& Button() {
    host::GameObject& object = ui.Element("WatchVideo");
    background = &object.Add<host::Image>();
    vrnButton = &object.Add<VRNButton>(VRNButtonSettings{
        .interactableSettings = ButtonSettings(ButtonStyleType::RectangleGreen, MaterialType::None),
        .uninteratableSettings = ButtonSettings(ButtonStyleType::RectangleGrey, MaterialType::None),
        .buttonImage = background});
    icon = &ui.Element("Icon", &object);
    spinner = &ui.Element("Spinner", &object);
    defaultText = &ui.Element("Text", &object);
    host::GameObject& timerObject = ui.Element("Timer", &object);
    timer = &timerObject.Add<timers::DateTimeTimerView>(
        timers::TimerViewSettings{.timerLabel = &ui.Element("Label", &timerObject).Add<VRNText>()});
    return object.Add<T>(WatchVideoButtonSettings{vrnButton, icon, spinner, timer, defaultText});
  }
  // The clock moves before each step, so the frame already sees the new time. A frame is a quarter
  // of a second: eight of them make 2 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ui.clock.Advance(ui.fx.frameDelta);
      ui.fx.Step();
    }
  }
  // Null both when there is no top request and when the top request is of another type.
  std::shared_ptr<app::GenericPopupRequest> TopPopup() const {
    return std::dynamic_pointer_cast<app::GenericPopupRequest>(popups.TopPopupRequest());
  }

  testing::LocalizedCultures cultures;
  testing::UiFixture ui;
  app::DialogIntermediary dialogs;
  // Built from dialogs, so dialogs has to be declared before it.
  app::PopupManager popups{dialogs};
  FakeVideoAds ads;
  ButtonStyleAssetCollection styles;
  std::shared_ptr<host::Sprite> green = host::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 100);
  std::shared_ptr<host::Sprite> grey = host::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 100);
  host::Image* background = nullptr;
  VRNButton* vrnButton = nullptr;
  host::GameObject *icon = nullptr, *spinner = nullptr, *defaultText = nullptr;
  timers::DateTimeTimerView* timer = nullptr;
  int clicks = 0;
};

TEST_F(WatchVideoButtonTest, TheLookFollowsTheBudgetWhileShown) {
  auto& button = Button<WatchVideoButton>();
  button.Initialize(ads, popups, [this] { ++clicks; });
  button.Show();
  // Not ready with no wait means loading: the style is grey, yet the button stays interactable and
  // shows its spinner. Not ready with 30 s to wait turns it off and swaps the default text for the
  // timer.
  struct Step {
    const char* name;
    bool ready;
    float wait;
    bool icon, spinner, interactable, text, timerShown;
    std::shared_ptr<host::Sprite> style;
  } steps[] = {
      {"loading", false, 0, false, true, true, true, false, grey},
      {"ready", true, 0, true, false, true, true, false, green},
      {"waiting", false, 30, false, false, false, false, true, grey},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    ads.Set(s.ready, s.wait);
    EXPECT_EQ(icon->activeSelf(), s.icon);
    EXPECT_EQ(spinner->activeSelf(), s.spinner);
    EXPECT_EQ(vrnButton->interactable(), s.interactable);
    EXPECT_EQ(defaultText->activeSelf(), s.text);
    EXPECT_EQ(timer->gameObject().activeSelf(), s.timerShown);
    EXPECT_EQ(timer->IsTicking(), s.timerShown);
    EXPECT_EQ(background->sprite(), s.style);
  }
  // The last step's wait of 30 s has become the timer's time. The tolerance allows for rounding.
  EXPECT_NEAR(timer->TimeLeftSeconds(), 30, 0.01);

  // Hidden, it follows nothing.
  button.Hide();
  // Hide has to drop the subscriptions to the budget and to the VRNButton alike.
  EXPECT_EQ(ads.AvailabilityChangedEvent.Count(), 0u);
  EXPECT_EQ(vrnButton->InteractableChangedEvent.Count(), 0u);
}

TEST_F(WatchVideoButtonTest, TheEndOfTheWaitReevaluatesTheButton) {
  auto& button = Button<WatchVideoButton>();
  button.Initialize(ads, popups, nullptr);
  button.Show();
  ads.Set(false, 2);
  // The budget's own wait outlasts the timer by a little: the timer starts again.
  ads.remaining = 0.001f;
  // Changed without raising the event, so only the end of the timer can make the button read the
  // budget again.
  ads.ready = false;
  // Nine frames are 2.25 s, past the 2 s wait. The budget still reports 0.001 s left, so the timer
  // must be running again and not stopped.
  Frames(9);
  EXPECT_TRUE(timer->IsTicking());
  ads.remaining = 0;
  ads.ready = true;
  // The short wait ends within these frames, and this time the button finds the budget ready.
  Frames(2);
  EXPECT_FALSE(timer->gameObject().activeSelf());
  EXPECT_TRUE(vrnButton->interactable());
  EXPECT_EQ(background->sprite(), green);
}

TEST_F(WatchVideoButtonTest, AClickWithoutAReadyAdRequestsTheNoticeInsteadOfTheCallback) {
  struct Case {
    const char* name;
    bool ready;
    bool consent;
    std::string greenButton;  // empty: no popup
  } cases[] = {
      {"ready: the callback", true, false, ""},
      {"not ready, no consent management: OK", false, false, "[KeyString=ok]"},
      {"not ready, consent can be managed", false, true, "[KeyString=manage_consent]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeConsent consent;
    // The manager is installed globally, so the previous one is kept and put back straight after
    // the click.
    IAdConsentManager* previous = AdConsentManager::Install(c.consent ? &consent : nullptr);
    // Removes the popup of the case before, which would otherwise be found by TopPopup.
    popups.CloseAllOpenPopups(true);
    clicks = 0;
    auto& button = Button<WatchVideoButton>();
    button.Initialize(ads, popups, [this] { ++clicks; });
    // The button is never shown and no event is raised, so OnClicked has to ask the budget at the
    // moment of the click.
    ads.ready = c.ready;
    button.OnClicked();
    AdConsentManager::Install(previous);
    EXPECT_EQ(clicks, c.ready ? 1 : 0);
    auto popup = TopPopup();
    if (c.greenButton.empty()) {
      EXPECT_EQ(popup, nullptr);
      continue;
    }
    // Stops the test here if there is no popup, as the lines below dereference it.
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->AnalyticsScreenName, "video_not_available");
    EXPECT_FALSE(popup->Enqueue());
    EXPECT_EQ(Debug(popup->Title), "[KeyString=please_wait]");
    EXPECT_EQ(Debug(popup->Body), "[KeyString=no_video_ad_available]");
    ASSERT_TRUE(popup->GreenButton);
    EXPECT_EQ(Debug(popup->GreenButton->Text()), c.greenButton);
    EXPECT_EQ(popup->GreenButton->TextAnchor(), host::TextAnchor::MiddleCenter);
    if (c.consent) {
      // The fake was uninstalled after the click, so it is installed again for as long as the
      // button's action runs.
      AdConsentManager::Install(&consent);
      popup->GreenButton->GetAction()();
      AdConsentManager::Install(previous);
      EXPECT_EQ(consent.managed, 1);
    }
  }
}

TEST_F(WatchVideoButtonTest, CooldownWaitsForTheLongerOfItselfAndTheBudget) {
  auto& button = Button<WatchCooldownVideoButton>();
  // Nothing listens yet, so this only stores the values that Initialize and Show will find.
  ads.Set(true, 10);
  // Watched 30 s ago with a minute of cooldown: 30 s left, the budget wants 10 s.
  button.Initialize(ads, popups, nullptr, ui.clock.UtcNow().AddSeconds(-30), 60);
  button.Show();
  EXPECT_NEAR(timer->TimeLeftSeconds(), 30, 0.01);
  // The budget is ready, but the cooldown's remaining time alone keeps the button off.
  EXPECT_FALSE(vrnButton->interactable());

  Frames(8);  // 2 s
  // Starts a full minute from now. It does not add to the 28 s that were left of the first
  // cooldown.
  button.StartCooldown();
  EXPECT_NEAR(button.GetSecondsRemainingUntilNextVideo(), 60, 0.01);
  EXPECT_NEAR(timer->TimeLeftSeconds(), 60, 0.01);

  // The cooldown still has 60 s, so the budget's 90 s is now the longer wait and the event moves
  // the timer to it.
  ads.Set(true, 90);
  EXPECT_NEAR(timer->TimeLeftSeconds(), 90, 0.01);
}

TEST_F(WatchVideoButtonTest, CountdownButtonFollowsTheBudgetAndItsPopup) {
  host::GameObject& object = ui.Element("Countdown");
  auto& vrn = object.Add<VRNButton>();
  host::GameObject& iconObject = ui.Element("Icon", &object);
  host::GameObject& spinnerObject = ui.Element("Spinner", &object);
  auto& text = ui.Element("Text", &object).Add<VRNText>();
  auto& bar = ui.Element("Bar", &object).Add<host::Image>();
  auto& button = object.Add<WatchCountdownVideoButton>(
      WatchCountdownVideoButtonSettings{&vrn, &iconObject, &spinnerObject, &text, &bar});
  FakeInterstitialAds interstitials;
  button.Initialize(interstitials, popups, [this] { ++clicks; });
  // Initialize alone already sets the look from the budget, which starts as not ready.
  EXPECT_FALSE(vrn.interactable());
  EXPECT_TRUE(spinnerObject.activeSelf());

  // The popup starts its countdown.
  button.UpdateButton(false);
  button.StartProgressBarAnimation(2);
  button.UpdateTimer(2);
  EXPECT_EQ(text.text(), "2");
  // From empty to full over the 2 s: half way after 1 s.
  ui.fx.Step(4);
  // Four frames of a quarter second are 1 s of the 2 s. Frames alone move the bar here, as the
  // test does not advance the clock.
  EXPECT_NEAR(bar.fillAmount(), 0.5f, 1e-4);
  ui.fx.Step(4);
  EXPECT_NEAR(bar.fillAmount(), 1.0f, 1e-4);

  interstitials.Set(true, 0);
  EXPECT_TRUE(vrn.interactable());
  EXPECT_TRUE(iconObject.activeSelf());
  EXPECT_FALSE(spinnerObject.activeSelf());
  button.OnClicked();
  EXPECT_EQ(clicks, 1);

  button.Deinitialize();
  EXPECT_EQ(interstitials.AvailabilityChangedEvent.Count(), 0u);
}

// The game, which owns the budget and the popup queue, is released before the scene's objects are
// destroyed: the buttons let go of both unseen, act as without a budget, and are destroyed cleanly.
TEST_F(WatchVideoButtonTest, TheGameReleasedBeforeTheButtonsAreDestroyed) {
  struct Game {
    app::DialogIntermediary dialogs;
    app::PopupManager popups{dialogs};
    FakeVideoAds videos;
    FakeInterstitialAds interstitials;
  };
  // Held by pointer so that the test can end the game's life while both buttons still exist.
  auto game = std::make_unique<Game>();
  auto& watch = Button<WatchVideoButton>();
  watch.Initialize(game->videos, game->popups, [this] { ++clicks; });
  watch.Show();
  host::GameObject& countdownObject = ui.Element("Countdown");
  auto& countdownButton = countdownObject.Add<VRNButton>();
  // The icon, spinner, text and bar are left at their defaults, so this button has to work with
  // its VRNButton alone.
  auto& countdown = countdownObject.Add<WatchCountdownVideoButton>(WatchCountdownVideoButtonSettings{&countdownButton});
  countdown.Initialize(game->interstitials, game->popups, [this] { ++clicks; });
  countdown.Show();
  // Both budgets become ready, so a click would run the callback if the game were still there.
  // That gives the zero clicks below their meaning.
  game->videos.Set(true, 0);
  game->interstitials.Set(true, 0);
  ASSERT_EQ(game->videos.AvailabilityChangedEvent.Count(), 1u);
  ASSERT_EQ(game->interstitials.AvailabilityChangedEvent.Count(), 1u);

  game.reset();
  EXPECT_EQ(watch.VideoAdsManager(), nullptr);
  watch.OnClicked();
  countdown.OnClicked();
  EXPECT_EQ(clicks, 0) << "no budget: no ad to show, and no queue for the notice";
  // The last state shown was ready, with the icon on. Without a budget the icon has to go.
  watch.UpdateLook();
  EXPECT_FALSE(icon->activeSelf());
  // Destroyed here and not left to the fixture, so that any reach for the released game happens
  // inside this test.
  host::DestroyNow(watch.gameObject());
  host::DestroyNow(countdownObject);
}

}  // namespace
}  // namespace fernwake::ui::buttons
