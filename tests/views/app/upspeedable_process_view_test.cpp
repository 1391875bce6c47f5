/*
 * Drives a process view with a hand-moved clock, a purse of gold and an ad manager that holds back
 * its answer, and checks the label, price, video button and finish callback. The fixture builds
 * the element tree and wires it to the view; each test then makes a process, binds it and lets
 * time pass. Frames moves the clock along with the frame loop, while a bare ui.fx.Step plays
 * animations with the process's time standing still. Ad answers come when a test calls them, even
 * after their binding has ended.
 */
#include "views/app/upspeedable_process_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "app/records/multiplier_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "foundation/text/localization.h"
#include "ui/audio/effect_sounds.h"
#include "ui/ui_fixture.h"

namespace fernwake::views {
using namespace app;
namespace {

using foundation::CurrenciesSpentReason;
using foundation::Localization;
using foundation::TimeSpan;

// Stands in for the player's gold: a price equal to the balance is still paid, a higher one is
// refused and leaves the balance as it was. With 100 gold, a price of 2 leaves 98.
struct FakePayment final : IUpspeedPayment {
  int64_t gold = 0;
  bool SpendUpspeedCurrency(const Currency& price, CurrenciesSpentReason) override {
    if (price.Value() > gold) return false;
    gold -= price.Value();
    return true;
  }
};

// An ads budget that is ready and holds the answer of the ad it shows until the test gives it.
class HeldVideoAds final : public BaseVideoAdsManager {
 public:
  bool IsReady() const override { return true; }
  bool CanShowAd() const override { return true; }
  // Nothing is answered here: the callback is kept, so the view waits until a test calls answer. A
  // later ad overwrites the answer before it.
  void ShowAd(AdWatchedDelegate callback, VideoSource source, SecondarySource secondarySource) override {
    answer = std::move(callback);
    shownFrom = {source, secondarySource};
  }
  float RemainingSecondsUntilNextVideo() const override { return 0; }
  void ShowAdWithConfirmation(AdWatchedDelegate, VideoSource, SecondarySource, const std::shared_ptr<PopupSequence>&,
                              Currency) override {}

  AdWatchedDelegate answer;
  std::pair<VideoSource, SecondarySource> shownFrom{};
};

// Frames of 0.25 s; the trusted clock, which the game clocks follow, moves with them.
class UpspeedableProcessViewTest : public ::testing::Test {
 protected:
  UpspeedableProcessViewTest() {
    host::GameObject& object = ui.Element("ProcessView");
    view = &object.Add<UpspeedableProcessView>();
    price = &ui.Element("Price", &object).Add<ui::CurrencyView>();
    price->_amountText = &ui.Element("Amount", &price->gameObject()).Add<ui::VRNText>();
    label = &ui.Element("TimeLeft", &object).Add<ui::VRNText>();
    video = &ui.Element("Video", &object).Add<ui::buttons::WatchVideoButton>();
    view->_upspeedCostView = price;
    view->_timeLeftText = label;
    view->_watchVideoButton = video;
  }
  std::unique_ptr<NormalUpspeedableProcess> Process(double seconds) {
    return std::make_unique<NormalUpspeedableProcess>(ui.timing, payment, buckets, seconds,
                                                      CurrenciesSpentReason::SpeedupBuild);
  }
  void Bind(UpspeedableProcessBase& process, bool videoEnabled = true) {
    view->Initialize(ui.timing, process, [this] { ++finished; }, &ads, &popups, nullptr,
                     foundation::SecondarySource::Expansion, videoEnabled);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock goes first, so that the step already runs at the new time; four rounds make one
      // second.
      ui.clock.Advance(ui.fx.frameDelta);
      ui.fx.Step();
    }
  }
  std::string Price() const { return price->AmountText()->text(); }
  static std::string Gold(int64_t amount) {
    return ui::CurrencyView::FormattedAmount(foundation::CurrencyType::Gold, amount, ui::CurrencyAmountFormatting::Amount)
        ->Translate();
  }
  static std::string Span(double seconds) {
    return Localization::TimeSpan(TimeSpan::FromSeconds(seconds), true)->Translate();
  }

  ui::testing::UiFixture ui;
  // The order of these members matters: multipliers is built from the parsed dictionary and
  // buckets from multipliers, so each must come before its user.
  std::unique_ptr<PropertyDictionary> balance = PropertiesFileParser::ParsePropertyFileFormat("multipliers.none = 1\n");
  MultiplierProperties multipliers{static_cast<const IPropertyDictionaryRoot&>(*balance)};
  // 2 gold up to 5 minutes, 10 up to an hour, 30 beyond.
  GoldCostBuckets buckets{multipliers, {{5, 2}, {60, 10}, {240, 30}}};
  FakePayment payment;
  HeldVideoAds ads;
  DialogIntermediary dialogs;
  PopupManager popups{dialogs};
  UpspeedableProcessView* view = nullptr;
  ui::CurrencyView* price = nullptr;
  ui::VRNText* label = nullptr;
  ui::buttons::WatchVideoButton* video = nullptr;
  int finished = 0;
};

TEST_F(UpspeedableProcessViewTest, ShowsTheTimeLeftAndThePriceOnceASecondUntilTheProcessEnds) {
  auto process = Process(400);
  Bind(*process);
  EXPECT_EQ(label->text(), Span(400));
  EXPECT_EQ(Price(), Gold(10));
  Frames(4);
  EXPECT_EQ(label->text(), Span(399));
  // With the 4 frames before, 400 frames or 100 s have passed. Exactly 300 s left still falls in
  // the bucket up to 5 minutes, so the price drops from 10 to 2.
  Frames(4 * 99);
  EXPECT_EQ(label->text(), Span(300));
  EXPECT_EQ(Price(), Gold(2));
  EXPECT_EQ(finished, 0);
  // 301 s for the 300 left: the extra second gives the once-a-second refresh a turn after the end.
  Frames(4 * 301);
  EXPECT_EQ(finished, 1);
  Frames(20);
  EXPECT_EQ(finished, 1);
}

TEST_F(UpspeedableProcessViewTest, ASpeedUpOrACancelFromTheButtonsRunsTheCallbackOncePerBinding) {
  struct Case {
    const char* name;
    int64_t gold;
    bool cancel;
    int finishedAfterClick;
    const char* clip;
  } cases[] = {
      {"paid speed-up", 100, false, 1, "Speedup"},
      {"speed-up without the gold", 0, false, 0, nullptr},
      {"cancel", 0, true, 1, "Click"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each case, so the count of 1 below covers this case's click alone.
    ui::testing::EffectSounds sounds{ui::Clip::Speedup, ui::Clip::Click};
    finished = 0;
    payment.gold = c.gold;
    // 100 s costs 2 gold, which a purse of 100 covers and an empty one does not.
    auto process = Process(100);
    Bind(*process);
    Frames(2);
    if (c.cancel) {
      view->OnCancelClicked();
    } else {
      view->OnSpeedupClicked();
    }
    EXPECT_EQ(finished, c.finishedAfterClick);
    if (c.clip != nullptr) {
      EXPECT_EQ(sounds.Plays(c.clip), 1u);
    }
    // The timer sees the stopped process a second later and must not finish it again.
    Frames(12);
    EXPECT_EQ(finished, c.finishedAfterClick);
    EXPECT_EQ(process->IsRunning(), c.finishedAfterClick == 0);
    // Ends the binding while the process still exists; it is destroyed at the end of the
    // iteration.
    view->Deinitialize();
  }
}

TEST_F(UpspeedableProcessViewTest, AWatchedVideoHalvesTheTimeLeftAndSlidesThePriceAndTimeOverASecond) {
  auto process = Process(600);  // 10 gold for 10 minutes, 2 for 5
  Bind(*process);
  EXPECT_TRUE(video->IsShowing());
  EXPECT_EQ(Price(), Gold(10));
  video->OnClicked();
  ASSERT_TRUE(ads.answer);
  EXPECT_EQ(ads.shownFrom.first, foundation::VideoSource::SpeedupTimerButton);
  EXPECT_EQ(ads.shownFrom.second, foundation::SecondarySource::Expansion);
  // The process itself is halved at once, from 600 to 300 s; what slides afterwards is the time
  // and price shown.
  ads.answer(true);
  EXPECT_DOUBLE_EQ(process->TimeLeft(), 300);
  EXPECT_TRUE(view->IsHalvingEndTime());
  // A speed-up is ignored while the animation plays; a second video is not offered either.
  payment.gold = 100;
  view->OnSpeedupClicked();
  EXPECT_TRUE(process->IsRunning());
  // Emptied so that a new ad would show up as a filled answer.
  ads.answer = nullptr;
  video->OnClicked();
  EXPECT_FALSE(ads.answer);

  // Halfway (two frames of 0.25 s), the time and the price shown are halfway between.
  ui.fx.Step(2);
  // The time shown is 450 s and the price 10 + 0.5 * (2 - 10) = 6, although the process already
  // stands at 300 s and its clock does not move during these steps.
  EXPECT_EQ(label->text(), Span(600 + 0.5 * (300 - 600)));
  EXPECT_EQ(Price(), Gold(6));
  ui.fx.Step(2);
  EXPECT_EQ(label->text(), Span(300));
  EXPECT_EQ(Price(), Gold(2));
  // The full second has been played and the final values show, yet the flag clears only on the
  // frame after.
  EXPECT_TRUE(view->IsHalvingEndTime());
  ui.fx.Step(1);
  EXPECT_FALSE(view->IsHalvingEndTime());
  Frames(4);
  EXPECT_EQ(label->text(), Span(299));
  EXPECT_EQ(label->text(), "4m 59s");
  EXPECT_EQ(finished, 0);
}

TEST_F(UpspeedableProcessViewTest, AVideoAnswerAfterTheViewWasUnboundTouchesNothing) {
  auto process = Process(600);
  Bind(*process);
  video->OnClicked();
  ASSERT_TRUE(ads.answer);
  BaseAdsManager::AdWatchedDelegate late = ads.answer;

  view->Deinitialize();
  late(true);
  EXPECT_DOUBLE_EQ(process->TimeLeft(), 600);
  EXPECT_FALSE(view->IsHalvingEndTime());

  // Bound again to another process: the answer of the first binding still changes nothing.
  auto other = Process(1000);
  Bind(*other);
  // The view is bound again, so being bound is not enough to accept an answer: it has to belong to
  // the current binding. A wrong halving would show as 500.
  late(true);
  EXPECT_DOUBLE_EQ(other->TimeLeft(), 1000);
  EXPECT_DOUBLE_EQ(process->TimeLeft(), 600);

  // With the view destroyed, the callback has to notice that without reaching into it.
  host::DestroyNow(view->gameObject());
  late(true);
  EXPECT_DOUBLE_EQ(other->TimeLeft(), 1000);
}

TEST_F(UpspeedableProcessViewTest, WithTheFlagOffOrNoBudgetTheVideoButtonStaysHidden) {
  auto process = Process(600);
  Bind(*process, false);
  EXPECT_FALSE(video->IsShowing());
  // Binds again without a Deinitialize between. The flag is on this time, so the null ad manager
  // alone has to keep the button hidden.
  view->Initialize(ui.timing, *process, nullptr, nullptr, &popups, nullptr, foundation::SecondarySource::Building, true);
  EXPECT_FALSE(video->IsShowing());
}

}  // namespace
}  // namespace fernwake::views
