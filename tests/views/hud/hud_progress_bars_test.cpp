/*
 * Checks the city bars at three levels: the sums behind happiness, population and jobs, the single
 * bar with its fill and tooltips, and the panel that joins three bars. The sums are tested as
 * plain functions over a table of island totals. The bar tests move a clock and the frames
 * together, so durations can be counted in frames. The last test feeds a panel from a real game
 * state and shows that a change of a total reaches the bar without a call from the test.
 */
#include "views/hud/hud_progress_bars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "foundation/text/localization.h"
#include "popups/template_parts.h"
#include "support/minimal_balance.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"
#include "hud_level_views_fixture.h"

namespace fernwake::views {
namespace {

// A missing label becomes a readable text, so a failed comparison prints it instead of
// dereferencing null.
std::string CityBarText(const foundation::LocalizedString& text) { return text ? text->Translate() : "<none>"; }

TEST(HUDCityProgressBarsForms, BothFormsOverTheIslandTotals) {
  struct Case {
    const char* what;
    bool alternative;
    // Filled in the order happiness, population, housing, employees, jobs: the first case is 30
    // happiness, 20 people, 40 housing, 10 employees and 40 jobs.
    CityStatistics s;
    float happiness;
    std::string happinessLabel;
    HappinessLevel icon;
    float population;
    // Empty when the form has one bar; the alternative form gives population and jobs a second
    // value.
    std::optional<float> populationTwo;
    std::string populationLabel;
    float jobs;
    std::optional<float> jobsTwo;
    std::string jobsLabel;
  };
  // In the plain form a fill need not be the quotient its label shows: 50 happiness, 10 people and
  // 40 housing give 10 / 50 = 0.2 beside "10/40". The happiness fill stops at 1 while its label
  // goes on to 125%. The alternative form sets happiness against the larger of housing and jobs,
  // population and housing against happiness, and employees and jobs against the smaller of
  // happiness and housing. So 40, 40, 20, 20, 40 gives employees 20/20 and jobs 40/20, capped at
  // 1.
  const Case cases[] = {
      {"ratio 0.75", false, {30, 20, 40, 10, 40}, 0.75f, "75%", HappinessLevel::Medium, 0.5f, {}, "20/40", 0.25f, {}, "10/40"},
      {"ratio 1", false, {40, 40, 40, 20, 10}, 1.0f, "100%", HappinessLevel::Medium, 1.0f, {}, "40/40", 0.5f, {}, "20/10"},
      {"housing 0: 100%", false, {30, 0, 0, 0, 10}, 1.0f, "100%", HappinessLevel::Medium, 0.0f, {}, "0/0", 0.0f, {}, "0/10"},
      {"all 0", false, {0, 0, 0, 0, 0}, 0.0f, "100%", HappinessLevel::Medium, 0.0f, {}, "0/0", 0.0f, {}, "0/0"},
      {"above the housing", false, {50, 10, 40, 0, 0}, 1.0f, "125%", HappinessLevel::High, 0.2f, {}, "10/40", 0.0f, {}, "0/0"},
      {"below 0.75", false, {20, 10, 40, 0, 0}, 0.5f, "50%", HappinessLevel::Low, 0.25f, {}, "10/40", 0.0f, {}, "0/0"},
      {"alternative ratio 0.75", true, {30, 20, 40, 10, 20}, 0.75f, "30 (75%)", HappinessLevel::Medium, 20.0f / 30,
       1.0f, "20/30", 10.0f / 30, 20.0f / 30, "10/30"},
      {"alternative ratio 1", true, {40, 40, 20, 20, 40}, 1.0f, "40 (100%)", HappinessLevel::High, 1.0f, 0.5f, "40/40",
       1.0f, 1.0f, "20/20"},
      {"alternative housing 0", true, {30, 10, 0, 5, 20}, 1.0f, "30 (100%)", HappinessLevel::High, 10.0f / 30, 0.0f,
       "10/30", 0.0f, 0.0f, "5/0"},
      // Both 0: no division by 0, so neither fill nor label is NaN.
      {"alternative housing and jobs 0", true, {30, 10, 0, 0, 0}, 0.0f, "30 (0%)", HappinessLevel::Low, 10.0f / 30,
       0.0f, "10/30", 0.0f, 0.0f, "0/0"},
      {"alternative happiness 0", true, {0, 10, 20, 5, 20}, 0.0f, "0 (0%)", HappinessLevel::Low, 0.0f, 0.0f, "10/0",
       0.0f, 0.0f, "5/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CityBarState happiness = HUDCityProgressBars::Happiness(c.s, c.alternative);
    EXPECT_FLOAT_EQ(happiness.one, c.happiness);
    // Happiness keeps to one bar in both forms.
    EXPECT_FALSE(happiness.two.has_value());
    EXPECT_EQ(CityBarText(happiness.label), c.happinessLabel);
    EXPECT_EQ(happiness.icon, c.icon);
    const CityBarState population = HUDCityProgressBars::Population(c.s, c.alternative);
    EXPECT_FLOAT_EQ(population.one, c.population);
    // -1 stands for the one-bar form.
    EXPECT_FLOAT_EQ(population.two.value_or(-1), c.populationTwo.value_or(-1));
    EXPECT_EQ(CityBarText(population.label), c.populationLabel);
    const CityBarState jobs = HUDCityProgressBars::Jobs(c.s, c.alternative);
    EXPECT_FLOAT_EQ(jobs.one, c.jobs);
    // -1 stands for the one-bar form.
    EXPECT_FLOAT_EQ(jobs.two.value_or(-1), c.jobsTwo.value_or(-1));
    EXPECT_EQ(CityBarText(jobs.label), c.jobsLabel);
  }
}

class HUDProgressBarTest : public ::testing::Test {
 protected:
  // Builds a bar with both fills, both value labels and both tooltips wired, as a test may touch
  // any of them.
  HUDProgressBar& Bar(const std::string& name) {
    host::GameObject& root = popups::parts::Element(name, ui.canvasObject, {200, 40});
    auto& bar = root.Add<HUDProgressBar>();
    bar._foregroundBar = &popups::parts::Element("One", root).Add<host::Image>();
    bar._backgroundBar = &popups::parts::Element("Two", root).Add<host::Image>();
    bar._barValueLabel = &popups::parts::Label("Value", root);
    bar._tooltipValueLabel = &popups::parts::Label("TooltipValue", root);
    bar._valueTooltipTweener = &Tooltip(root, "ValueTooltip");
    bar._descriptionTooltipTweener = &Tooltip(root, "DescriptionTooltip");
    // Empty fills give the animation a known start, which the expected values after a number of
    // frames rely on.
    bar._foregroundBar->SetFillAmount(0);
    bar._backgroundBar->SetFillAmount(0);
    return bar;
  }
  // The tooltip grows from nothing to full size in 0.3 seconds, which is three frames of Run. The
  // z scale stays at 1.
  ui::tweening::Tweener& Tooltip(host::GameObject& parent, const std::string& name) {
    host::GameObject& object = popups::parts::Element(name, parent);
    auto& track = object.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
        .component = &object.transform(), .from = {0, 0, 1}, .to = {1, 1, 1}, .timing = {.duration = 0.3f}});
    return object.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&track}});
  }
  // One frame is 0.1 seconds on the clock as well as in the fixture, so Run(10) is one second for
  // both. Moving only one of them would break the bars' or the tooltips' timing.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ui.clock.Advance(0.1);
      ui.fx.Step(1);
    }
  }

  ui::testing::UiFixture ui{0.1f};
};

TEST_F(HUDProgressBarTest, AFullFillTakesItsFillTimeInRealTime) {
  HUDProgressBar& bar = Bar("Bar");
  // At a quarter of the speed, scaled time would bring the bar to only 0.125 after five frames;
  // the expected 0.5 needs real time.
  ui.fx.host.SetTimeScale(0.25f);
  bar.UpdateProgress(1.0f, foundation::Localization::Literal("x"), false);
  Run(5);
  EXPECT_NEAR(bar._foregroundBar->fillAmount(), 0.5f, 0.011f);
  // The call with a single value hides the second bar, and the call with two values below shows it
  // again.
  EXPECT_FALSE(bar._backgroundBar->gameObject().activeSelf());
  // Eleven frames in total, one more than the full second, so rounding cannot leave the fill just
  // short of its end.
  Run(6);
  EXPECT_FLOAT_EQ(bar._foregroundBar->fillAmount(), 1.0f);
  EXPECT_FALSE(bar.IsFilling());
  ui.fx.host.SetTimeScale(1);
  // Two bars: both move at the same pace, each to its own target.
  bar.UpdateProgress(0.5f, 0.2f, foundation::Localization::Literal("y"), false);
  EXPECT_TRUE(bar._backgroundBar->gameObject().activeSelf());
  // At one full bar per second, three frames take the first from 1 down to 0.7. The second needs
  // only two to climb from 0 to 0.2 and then has to stay there.
  Run(3);
  EXPECT_NEAR(bar._foregroundBar->fillAmount(), 0.7f, 0.011f);
  EXPECT_NEAR(bar._backgroundBar->fillAmount(), 0.2f, 0.011f);
  Run(3);
  EXPECT_FLOAT_EQ(bar._foregroundBar->fillAmount(), 0.5f);
  EXPECT_EQ(bar._barValueLabel->text(), "y");
  EXPECT_EQ(bar._tooltipValueLabel->text(), "y");
}

TEST_F(HUDProgressBarTest, AnInactiveBarShowsItsTargetsWithoutAnimation) {
  HUDProgressBar& bar = Bar("Bar");
  bar.UpdateProgress(0.4f, foundation::Localization::Literal("x"), false);
  Run(2);
  // Two frames bring the fill to about 0.2, so deactivating has to jump it to the target, as an
  // inactive bar gets no more frames.
  bar.gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(bar._foregroundBar->fillAmount(), 0.4f);
  bar.UpdateProgress(0.9f, foundation::Localization::Literal("x"), false);
  bar.gameObject().SetActive(true);
  // The new target was set while the bar was inactive and shows as soon as it is back, with no
  // frame stepped.
  EXPECT_FLOAT_EQ(bar._foregroundBar->fillAmount(), 0.9f);
  EXPECT_FALSE(bar.IsFilling());
}

TEST_F(HUDProgressBarTest, TapsOpenTheTooltipsInTurnAndAnUntouchedOneClosesAfterTenSeconds) {
  HUDProgressBar& bar = Bar("Bar");
  // The first flag enables the description tooltip and the second the value tooltip, as the last
  // part of this test shows by turning the second off.
  bar.Initialize(true, true);
  // The value shows in its tooltip instead.
  EXPECT_FALSE(bar._barValueLabel->gameObject().activeSelf());
  bar.OnOpenNextTooltipClicked(false);
  EXPECT_EQ(bar.ActiveTooltip(), bar._valueTooltipTweener.get());
  Run(5);
  bar.OnOpenNextTooltipClicked(false);
  EXPECT_EQ(bar.ActiveTooltip(), bar._descriptionTooltipTweener.get());
  // The old tooltip closes by playing its opening backwards while the next one opens.
  EXPECT_TRUE(bar._valueTooltipTweener->IsPlaybackReversed());
  // After the last tooltip a tap leaves none open, so the round starts again at the value.
  bar.OnOpenNextTooltipClicked(false);
  EXPECT_EQ(bar.ActiveTooltip(), nullptr);

  bar.OnOpenNextTooltipClicked(true);
  // With true the tooltip is fully open at once; no frame has run since the tap.
  EXPECT_TRUE(bar._valueTooltipTweener->IsAtEnd());
  // 99 frames are 9.9 seconds, just under the limit, and two more make 10.1. Checking both sides
  // pins the ten seconds down.
  Run(99);
  EXPECT_EQ(bar.ActiveTooltip(), bar._valueTooltipTweener.get());
  Run(2);
  EXPECT_EQ(bar.ActiveTooltip(), nullptr);
  // Half a second is enough for the 0.3 seconds of closing.
  Run(5);
  EXPECT_TRUE(bar._valueTooltipTweener->IsAtStart());

  // Only the description tooltip enabled: the label stays on the bar.
  bar.Initialize(true, false);
  EXPECT_TRUE(bar._barValueLabel->gameObject().activeSelf());
  bar.OnOpenNextTooltipClicked(true);
  // A disabled tooltip is left out of the round, so the first tap goes straight to the
  // description.
  EXPECT_EQ(bar.ActiveTooltip(), bar._descriptionTooltipTweener.get());
}

// Supplies the totals from a plain struct. Changing it notifies nobody, so a test calls the update
// itself afterwards.
class TestCityBars final : public HUDCityProgressBars {
 public:
  CityStatistics s;

 protected:
  int32_t Happiness() const override { return s.happiness; }
  int32_t Population() const override { return s.population; }
  int32_t Housing() const override { return s.housing; }
  int32_t Employees() const override { return s.employees; }
  int32_t Jobs() const override { return s.jobs; }
};

TEST_F(HUDProgressBarTest, OpeningATooltipOnOneBarClosesTheOthersAndFlagsShapeThePanel) {
  std::string text = fernwake::testing::MinimalBalanceText();
  for (const char* flag : {"hudBarsCompactView", "hudBarsEnableTooltips"}) {
    // The key is removed before it is added again, so the text holds each flag once, with the
    // value true.
    text = fernwake::testing::WithoutKeys(text, std::string("featureFlags.") + flag) + "featureFlags." + flag + " = true\n";
  }
  const app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(text), "test"};
  host::GameObject& root = popups::parts::Element("Panel", ui.canvasObject);
  auto& panel = root.Add<TestCityBars>();
  panel._layoutElement = &root.Add<host::LayoutElement>();
  panel._happinessProgressBar = &Bar("Happiness");
  panel._populationProgressBar = &Bar("Population");
  panel._jobsProgressBar = &Bar("Jobs");
  panel._happinessImage = &popups::parts::Element("Icon", root).Add<host::Image>();
  panel._happinessLowSprite = std::make_shared<host::Sprite>();
  panel._happinessMediumSprite = std::make_shared<host::Sprite>();
  panel._happinessHighSprite = std::make_shared<host::Sprite>();
  panel.Initialize(properties.FeatureFlagProperties());
  // The compact view flag is what sets this width.
  EXPECT_FLOAT_EQ(panel._layoutElement->preferredWidth(), 150);

  panel._happinessProgressBar->OnOpenNextTooltipClicked(true);
  // The tap goes to the jobs bar alone. The panel has to pass it on, since a bar knows nothing of
  // its neighbours.
  panel._jobsProgressBar->OnOpenNextTooltipClicked(false);
  EXPECT_EQ(panel._happinessProgressBar->ActiveTooltip(), nullptr);
  EXPECT_NE(panel._jobsProgressBar->ActiveTooltip(), nullptr);

  panel.s = {30, 10, 40, 0, 0};
  panel.UpdateHappiness(true);
  // 30 happiness over 40 housing is 0.75, the lowest ratio the table above shows with the medium
  // picture.
  EXPECT_EQ(panel._happinessImage->sprite(), panel._happinessMediumSprite);
  EXPECT_EQ(panel._happinessProgressBar->_tooltipValueLabel->text(), "75%");
}

// Borrows the level views' fixture for its real game state and properties.
class HUDGameStateCityProgressBarsTest : public testing::HudLevelViewsTest {};

TEST_F(HUDGameStateCityProgressBarsTest, FollowsTheIslandTotalsAndStopsWithTheDestroyedPanel) {
  host::GameObject& root = popups::parts::Element("Panel", fx.ui.canvasObject);
  auto& panel = root.Add<HUDGameStateCityProgressBars>();
  HUDProgressBar* bars[3];
  for (int i = 0; i < 3; ++i) {
    host::GameObject& object = popups::parts::Element("Bar" + std::to_string(i), root);
    bars[i] = &object.Add<HUDProgressBar>();
    // Only the first fill and the value label are wired, so the panel and its bars have to work
    // with the second bar, the tooltips and the icon unset.
    bars[i]->_foregroundBar = &popups::parts::Element("One", object).Add<host::Image>();
    bars[i]->_barValueLabel = &popups::parts::Label("Value", object);
  }
  panel._happinessProgressBar = bars[0];
  panel._populationProgressBar = bars[1];
  panel._jobsProgressBar = bars[2];
  // Changed before the panel listens, so the first values can only come from the panel reading the
  // totals itself.
  state.AddGlobalHousing(40);
  state.AddGlobalHappiness(30);
  panel.Initialize(state, properties.FeatureFlagProperties());
  // Shown at once at the start.
  EXPECT_FLOAT_EQ(bars[0]->_foregroundBar->fillAmount(), 0.75f);
  EXPECT_EQ(bars[0]->_barValueLabel->text(), "75%");
  EXPECT_EQ(bars[1]->_barValueLabel->text(), "0/40");

  state.AddGlobalPopulation(20);
  // The label jumps to the new numbers at once while the fill is still on its way to 20 / 40 =
  // 0.5.
  EXPECT_EQ(bars[1]->_barValueLabel->text(), "20/40");
  EXPECT_TRUE(bars[1]->IsFilling());
  fx.Step(10);
  EXPECT_FLOAT_EQ(bars[1]->_foregroundBar->fillAmount(), 0.5f);

  // The state outlives the panel here, so a subscription left behind would call into a destroyed
  // object on the next change.
  host::DestroyNow(root);
  state.AddGlobalJobs(5);  // nothing listens any more
}

}  // namespace
}  // namespace fernwake::views
