/*
 * Drives progress bars frame by frame and checks the fill of their mask and background mask,
 * together with the variant that adds a current/maximum label. Bar builds a fresh bar for a test
 * or case and records each percentage it reports in a list shared by the whole fixture. An
 * animation puts the background on its target at once while the mask travels there, and setting a
 * progress directly ends a running animation.
 */
#include "ui/progress/progress_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "host/ui/image.h"
#include "ui/collections/ui_sprite_collection.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using foundation::Localization;

// A bar with a mask and a background mask, and a label for the text kind; frames of 0.25 s.
class ProgressBarTest : public foundation::testing::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    // de-DE is what gives the second language the dots in 1.234.567, which the text bar test
    // expects.
    TwoLanguages("", "", "de-DE");
    ui.fx.Step();
  }
  // The masks are children of the bar's object. The handler captures the fixture, and its
  // parameter hides the member of the same name, hence this->shown.
  template <class TBar = ProgressBar>
  TBar& Bar() {
    host::GameObject& object = ui.Element("Bar");
    TBar& bar = object.Add<TBar>();
    bar._mask = &ui.Element("Mask", &object).Add<host::Image>();
    bar._backgroundMask = &ui.Element("BackgroundMask", &object).Add<host::Image>();
    bar.AnimationPercentageShownEvent.Subscribe([this](float shown) { this->shown.push_back(shown); });
    return bar;
  }

  testing::UiFixture ui;
  std::vector<float> shown;
};

TEST_F(ProgressBarTest, AnAnimationTakesTheSpeedTimesTheDistance) {
  struct Case {
    float from, to;
    int frames;  // of 0.25 s until the bar rests on `to`
  } cases[] = {
      {0.2f, 0.7f, 10},  // 5 x 0.5 = 2.5 s
      {0.9f, 0.5f, 8},   // backwards: 2 s
      {0.7f, 0.7f, 0},   // no way to go: ends at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    ProgressBar& bar = Bar();
    // Values from the previous case's bar would otherwise stand at the front of the list.
    shown.clear();
    bar.AnimateProgress(c.from, c.to);
    ASSERT_FALSE(shown.empty());
    // No frame has run yet, so the start value has to be reported inside AnimateProgress itself.
    EXPECT_FLOAT_EQ(shown.front(), c.from);
    EXPECT_FLOAT_EQ(bar._backgroundMask->fillAmount(), c.to) << "the background shows the target at once";
    if (c.frames > 0) {
      // Stopping one frame short pins the duration from both sides: for 0.2 to 0.7 the bar still
      // moves after 9 frames (2.25 s) and rests after the tenth (2.5 s).
      ui.fx.Step(c.frames - 1);
      EXPECT_TRUE(bar.IsAnimating());
      EXPECT_NE(bar._mask->fillAmount(), c.to);
      ui.fx.Step();
    }
    EXPECT_FALSE(bar.IsAnimating());
    EXPECT_FLOAT_EQ(bar._mask->fillAmount(), c.to);
    EXPECT_FLOAT_EQ(shown.back(), c.to);
    // A step times the whole distance is negative only when the bar moves the wrong way. From 0.9
    // to 0.5 the steps and the distance are both negative, so the product is positive.
    for (size_t i = 1; i < shown.size(); ++i) {
      EXPECT_GE((shown[i] - shown[i - 1]) * (c.to - c.from), 0.0f) << "moves one way only, at " << i;
    }
    host::DestroyNow(bar.gameObject());
  }
}

TEST_F(ProgressBarTest, SettingTheProgressStopsAnAnimationAndSetsTheBackground) {
  ProgressBar& bar = Bar();
  // The third argument sets the background apart from the target: it shows 0.8, not 1.
  bar.AnimateProgress(0, 1, 0.8f);
  EXPECT_FLOAT_EQ(bar._backgroundMask->fillAmount(), 0.8f);
  // 1 s of the 5 s this distance takes, so SetProgress below cuts into a running animation.
  ui.fx.Step(4);
  bar.SetProgress(0.1f);
  EXPECT_FALSE(bar.IsAnimating());
  // An animation that was still alive would move the mask off 0.1 in these frames.
  ui.fx.Step(4);
  EXPECT_FLOAT_EQ(bar._mask->fillAmount(), 0.1f);
  EXPECT_FLOAT_EQ(bar._backgroundMask->fillAmount(), 0.1f) << "no background given: it follows the bar";
  bar.SetProgress(0.1f, 0.4f);
  EXPECT_FLOAT_EQ(bar._backgroundMask->fillAmount(), 0.4f);

  // Without a background mask the bar works alone.
  bar._backgroundMask = nullptr;
  // 5 x 0.1 = 0.5 s, which is two frames.
  bar.AnimateProgress(0.5f, 0.6f);
  ui.fx.Step(2);
  EXPECT_FLOAT_EQ(bar._mask->fillAmount(), 0.6f);
}

TEST_F(ProgressBarTest, TheTextBarShowsCurrentOverMaximumInTheCulturesDigits) {
  struct Case {
    const char* culture;
    int64_t current, maximum;
    // Current divided by maximum: 1234567 / 2000000 = 0.6172835. A maximum of 0 gives 0 instead of
    // a division, while the label still prints both numbers.
    float fraction;
    const char* label;
  } cases[] = {
      {"English", 3, 10, 0.3f, "3/10"},
      {"English", 1234567, 2000000, 0.6172835f, "1,234,567/2,000,000"},
      {"Other", 1234567, 2000000, 0.6172835f, "1.234.567/2.000.000"},
      {"English", 5, 0, 0.0f, "5/0"},  // no fraction: an empty bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Localization::SetCurrentCulture(CultureNamed(c.culture));
    ProgressBarWithText& bar = Bar<ProgressBarWithText>();
    bar._label = &ui.Element("Label", &bar.gameObject()).Add<VRNText>();
    bar.SetProgress(c.current, c.maximum);
    EXPECT_FLOAT_EQ(bar._mask->fillAmount(), c.fraction);
    EXPECT_FLOAT_EQ(bar._backgroundMask->fillAmount(), c.fraction);
    EXPECT_EQ(bar._label->text(), c.label);
    host::DestroyNow(bar.gameObject());
  }
}

TEST_F(ProgressBarTest, TheTextBarAnimatesWhileItsLabelJumpsToTheEnd) {
  ProgressBarWithText& bar = Bar<ProgressBarWithText>();
  bar._label = &ui.Element("Label", &bar.gameObject()).Add<VRNText>();
  // Starts at the fraction 0.2 and ends at 7 / 10 = 0.7, so it takes 2.5 s, or ten frames: still
  // moving after five, at rest after ten.
  bar.AnimateProgress(0.2f, 7, 10);
  EXPECT_EQ(bar._label->text(), "7/10");
  EXPECT_FLOAT_EQ(bar._mask->fillAmount(), 0.2f);
  EXPECT_FLOAT_EQ(bar._backgroundMask->fillAmount(), 0.7f);
  ui.fx.Step(5);
  EXPECT_TRUE(bar.IsAnimating());
  ui.fx.Step(5);
  EXPECT_FLOAT_EQ(bar._mask->fillAmount(), 0.7f);
}

TEST_F(ProgressBarTest, FillSpritesAndTheRarityBar) {
  // The collection keeps static state, so it is reset before and after to keep sprites from
  // passing between tests.
  UISpriteAssetCollection::ResetForTesting();
  UISpriteAssetCollection sprites;
  auto rare = std::make_shared<host::Sprite>();
  sprites.Assets().emplace_back(UISpriteType::FillBarRare, rare);
  sprites.Initialize();
  ProgressBar& bar = Bar();
  bar._fill = &ui.Element("Fill", &bar.gameObject()).Add<host::Image>();
  bar._backgroundFill = &ui.Element("BackgroundFill", &bar.gameObject()).Add<host::Image>();
  bar._fillBar = &ui.Element("FillBar", &bar.gameObject()).Add<host::Image>();
  auto sprite = std::make_shared<host::Sprite>();
  // One call sets the fill and its background alike.
  bar.SetFillSprite(sprite);
  EXPECT_EQ(bar._fill->sprite(), sprite);
  EXPECT_EQ(bar._backgroundFill->sprite(), sprite);
  // The rarity is turned into a sprite through the collection, here the one registered as
  // FillBarRare, and lands on _fillBar.
  bar.SetFillBarRarity(foundation::AnimalRarity::Rare);
  EXPECT_EQ(bar._fillBar->sprite(), rare);
  UISpriteAssetCollection::ResetForTesting();
}

}  // namespace
}  // namespace fernwake::ui
