/*
 * Exercises the views that show an amount of a currency: plain, icon-only, missing, discounted,
 * event and animated ones. The fixture supplies English texts and a sprite collection that the
 * views find by themselves, while each test wires a view's text and image fields by hand before
 * initializing it. Checks then read the shown text, the sprite's name, the active objects or the
 * log. The animated tests add a tween helper writing to the same text as the view, and step frames
 * to watch the number move.
 */
#include "ui/currency/currency_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "host/core/game_object.h"
#include "ui/audio/effect_sounds.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/fake_loaded_asset.h"
#include "ui/currency/number_tween_helper.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using foundation::CurrencyType;
using host::LogLevel;

// A sprite with nothing but a name, which is how the tests tell one picture from another.
std::shared_ptr<host::Sprite> Picture(const std::string& name) {
  auto sprite = std::make_shared<host::Sprite>();
  sprite->name = name;
  return sprite;
}

// English with the view's texts, frames of 0.25 s, and pictures for Cash and Gold.
class CurrencyViewTest : public foundation::testing::LocalizationTest {
 protected:
  // The base class is set up first, then the texts, then the collection. A text key ending in $1
  // holds the singular and one ending in $n the plural, so LevelUp reads "1 level" but "2 levels".
  void SetUp() override {
    LocalizationTest::SetUp();
    SetResource("Localization/Cultures", foundation::testing::CultureXml({{"English", "en-US", "T/English"}}));
    SetResource("T/English",
                "Xtimes = {0}x\nplus = +{0}\niap.title.levels$1 = {0} level\niap.title.levels$n = {0} levels\n"
                "percentage = {0}%\n");
    // The last letter of a picture's name tells its size, so "GoldL" is Gold in Large. LevelUp
    // gets no pictures, so tests using it check texts only.
    for (const char* name : {"Cash", "Gold"}) {
      sprites.Assets().emplace_back(
          foundation::EnumExtensions::ToCurrencyType(name),
          std::make_shared<const CurrencySprites>(Picture(std::string(name) + "S"), Picture(std::string(name) + "M"),
                                                  Picture(std::string(name) + "L"), Picture(std::string(name) + "X"),
                                                  nullptr, CurrencySprites::IapVisualisations{}, nullptr, 0));
    }
    sprites.Initialize();
  }
  // The views reach the collection through shared state, not through a parameter. It is reset
  // here, while the sprites member still exists, because members are destroyed only after
  // TearDown.
  void TearDown() override {
    CurrencySpriteAssetCollection::ResetForTesting();
    LocalizationTest::TearDown();
  }

  VRNText& Text(const std::string& name, host::GameObject& parent) { return ui.Element(name, &parent).Add<VRNText>(); }
  // Adds the view with an amount text and an icon as children, but does not initialize it: the
  // caller sets the format, size or threshold first. The default name "View" appears in the
  // warning about duplicate overrides.
  template <class View>
  View& Build(const std::string& name = "View") {
    host::GameObject& object = ui.Element(name);
    auto& view = object.Add<View>();
    view._amountText = &Text("Amount", object);
    view._icon = &ui.Element("Icon", &object).Add<host::Image>();
    return view;
  }
  static std::string Shown(const host::Ref<VRNText>& text) { return text->text(); }

  testing::UiFixture ui;
  CurrencySpriteAssetCollection sprites;
};

TEST_F(CurrencyViewTest, AnAmountShowsFromItsThresholdInItsFormat) {
  using F = CurrencyAmountFormatting;
  struct Case {
    const char* name;
    CurrencyType type;
    F format;
    int32_t threshold;
    std::vector<ShouldShowAmountOverride> overrides;
    int64_t amount;
    const char* text;
    bool met;
  };
  // The threshold is inclusive: 10 shows at 10, while 5 leaves an empty text. An override replaces
  // the threshold for its own type only, so Gold at 50 hides under an override of 100, and Cash at
  // 50 stays hidden under 100 although Gold's override is 0. Of two overrides for one type the
  // first wins. LevelUp uses its plural texts in both formats tried here.
  const Case cases[] = {
      {"below the threshold", CurrencyType::Cash, F::Amount, 10, {}, 5, "", false},
      {"at the threshold", CurrencyType::Cash, F::Amount, 10, {}, 10, "10", true},
      {"grouped", CurrencyType::Cash, F::Amount, 0, {}, 1234567, "1,234,567", true},
      {"own override", CurrencyType::Gold, F::Amount, 0, {{CurrencyType::Gold, 100}}, 50, "", false},
      {"other type's override", CurrencyType::Cash, F::Amount, 100, {{CurrencyType::Gold, 0}}, 50, "", false},
      {"first of two overrides", CurrencyType::Gold, F::Amount, 0, {{CurrencyType::Gold, 1}, {CurrencyType::Gold, 100}}, 50, "50", true},
      {"times", CurrencyType::Cash, F::XAmount, 0, {}, 3, "3x", true},
      {"plus", CurrencyType::Cash, F::PlusAmount, 0, {}, 3, "+3", true},
      {"levels", CurrencyType::LevelUp, F::XAmount, 0, {}, 2, "2 levels", true},
      {"one level", CurrencyType::LevelUp, F::Amount, 0, {}, 1, "1 level", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The warning is looked for in each case, so one left from an earlier case must not be found
    // again.
    log.Clear();
    auto& view = Build<CurrencyView>();
    view._currencyAmountFormatting = c.format;
    view._showThreshold = c.threshold;
    view._showThresholdOverrides = c.overrides;
    view.Initialize(c.type, c.amount);
    EXPECT_EQ(Shown(view._amountText), c.text);
    EXPECT_EQ(view.IsShowThresholdMet(), c.met);
    // Only the case with two Gold overrides may log this; the others check that it stays out.
    EXPECT_EQ(log.Contains(LogLevel::Warning, "[CurrencyView]: Hey! There is a duplicate show threshold override for "
                                              "currency type Gold on object View!"),
              c.overrides.size() == 2);
  }
}

TEST_F(CurrencyViewTest, NothingToPayShowsTheFreeTextInsteadOfTheCurrency) {
  auto& view = Build<CurrencyView>();
  host::GameObject& coin = ui.Element("Coin", &view.gameObject());
  host::GameObject& free = ui.Element("Free", &view.gameObject());
  view._currencyObjects = {&coin};
  view._freeTextObject = &free;
  // Going from 0 to 7 and back to 0 checks that each switch undoes the one before, not just that
  // the first call sets the objects.
  for (const int64_t amount : {0, 7, 0}) {
    SCOPED_TRACE(amount);
    view.SetAmount(amount);
    EXPECT_EQ(coin.activeSelf(), amount != 0);
    EXPECT_EQ(free.activeSelf(), amount == 0);
  }
}

TEST_F(CurrencyViewTest, IconsAreTheCurrencyPicturesInTheViewsSize) {
  auto& view = Build<CurrencyView>();
  view._size = CurrencySpriteSize::Large;
  view.Initialize(app::Currency("Gold", 5));
  EXPECT_EQ(view.Icon()->sprite()->name, "GoldL");

  auto& icon = ui.Element("IconView").Add<CurrencyIconView>();
  icon._icon = &ui.Element("Image", &icon.gameObject()).Add<host::Image>();
  icon._size = CurrencySpriteSize::Smallest;
  icon.Initialize(app::Currency("Cash", 1));
  EXPECT_EQ(icon._icon->sprite()->name, "CashS");

  auto& missing = ui.Element("Missing").Add<MissingCurrencyView>();
  missing._amountText = &Text("Have", missing.gameObject());
  missing._requiredText = &Text("Need", missing.gameObject());
  missing._icon = &ui.Element("Image", &missing.gameObject()).Add<host::Image>();
  missing._size = CurrencySpriteSize::Medium;
  missing.Initialize(CurrencyType::Cash, 1200, 5000);
  EXPECT_EQ(Shown(missing._amountText), "1,200");
  EXPECT_EQ(Shown(missing._requiredText), "5,000");
  EXPECT_EQ(missing._icon->sprite()->name, "CashM");
  // Initializing the same view again replaces both texts. The icon is not checked, as the fixture
  // holds no LevelUp picture.
  missing.Initialize(CurrencyType::LevelUp, 1, 3);
  EXPECT_EQ(Shown(missing._amountText), "1 level");
  EXPECT_EQ(Shown(missing._requiredText), "3 levels");
}

TEST_F(CurrencyViewTest, ADiscountedPriceShowsItsFullPriceAndTheDifferenceAsABadge) {
  struct Case {
    const char* name;
    DiscountBadgeType badgeType;
    int64_t cost, fullPrice;
    bool forceBadgeDisabled;
    bool badge;
    const char* label;
  };
  // The percentage is the difference measured against the full price: 75 against 100 gives 25, and
  // 150 against 100 gives 50. Equal prices still show a badge with 0%. The badge is hidden when
  // the cost is 0, when the full price is 0 and so gives nothing to measure against, and when the
  // caller forces it off.
  const Case cases[] = {
      {"a quarter off", DiscountBadgeType::Discount, 75, 100, false, true, "25%\nOff"},
      {"half more", DiscountBadgeType::MoreValue, 150, 100, false, true, "50%\nMore"},
      {"no discount", DiscountBadgeType::Discount, 100, 100, false, true, "0%\nOff"},
      {"free", DiscountBadgeType::Discount, 0, 100, false, false, nullptr},
      {"forced off", DiscountBadgeType::Discount, 75, 100, true, false, nullptr},
      {"no full price", DiscountBadgeType::Discount, 50, 0, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& view = Build<DiscountedCurrencyView>();
    view._discountedAmountText = &Text("Full", view.gameObject());
    host::GameObject& badge = ui.Element("Badge", &view.gameObject());
    view._discountPercentageBadge = &badge;
    view._discountPercentageLabel = &Text("Percent", badge);
    view._badgeType = c.badgeType;
    view.Initialize(app::Currency("Gold", c.cost), app::Currency("Gold", c.fullPrice), c.forceBadgeDisabled);
    // Both prices are shown whether or not the badge is, even a full price of 0.
    EXPECT_EQ(Shown(view._amountText), std::to_string(c.cost));
    EXPECT_EQ(Shown(view._discountedAmountText), std::to_string(c.fullPrice));
    EXPECT_EQ(badge.activeSelf(), c.badge);
    if (c.label != nullptr) {
      EXPECT_EQ(Shown(view._discountPercentageLabel), c.label);
    }
  }
}

// An asset whose download the test controls: DownloadAsset does nothing, and Downloaded and
// LoadAsset both follow the loaded field. To finish a download, set loaded first and then raise
// AssetDownloadedEvent, since setting the field alone tells no listener.
struct FakeRequestable final : RequestableAsset {
  const std::string& Key() const override { return key; }
  bool Downloaded() const override { return loaded != nullptr; }
  void DownloadAsset() override {}
  void Dispose() override {}
  std::string key = "TestEvent";
  std::shared_ptr<const LoadedAsset> LoadAsset() override { return loaded; }
  std::shared_ptr<const LoadedAsset> loaded;
};

TEST_F(CurrencyViewTest, AnEventCurrencyShowsItsDownloadedMediumIconAndItsAmount) {
  auto content = std::make_shared<testing::FakeLoadedAsset>();
  // The image is found under the currency's name followed by "MediumIcon".
  content->AddImage("ZovUzidEventPointMediumIcon");
  FakeRequestable asset;
  auto& view = ui.Element("EventCurrency").Add<EventCurrencyView>();
  host::GameObject& imageObject = ui.Element("Icon", &view.gameObject());
  view._eventImage = &imageObject.Add<widgets::EventImage>(&imageObject.Add<host::Image>());
  view._valueLabel = &Text("Value", view.gameObject());

  view.Initialize(app::Currency("ZovUzidEventPoint", 12500), &asset);
  // The amount does not wait for the download; only the picture does.
  EXPECT_EQ(Shown(view._valueLabel), "12,500");
  EXPECT_FALSE(imageObject.activeSelf());  // not downloaded yet
  asset.loaded = content;
  asset.AssetDownloadedEvent.Raise(asset);
  EXPECT_TRUE(imageObject.activeSelf());
  EXPECT_EQ(imageObject.Get<host::Image>()->sprite()->name, "ZovUzidEventPointMediumIcon");

  // Updating the value changes the text and leaves the picture that is already shown.
  view.UpdateValue(app::Currency("ZovUzidEventPoint", 3));
  EXPECT_EQ(Shown(view._valueLabel), "3");
  EXPECT_TRUE(imageObject.activeSelf());

  // The asset outlives the view here, so the view has to drop its handler when destroyed;
  // otherwise a later event would call into a view that is gone.
  host::DestroyNow(view.gameObject());
  EXPECT_TRUE(asset.AssetDownloadedEvent.Empty());
}

// Adds counting to the fixture: a view whose helper animates the number, and a recorder for the
// click sound.
class AnimatedCurrencyViewTest : public CurrencyViewTest {
 protected:
  // At 0.25 s a frame, a tweenTime of 1 is a count of four frames and 2 is one of eight. The
  // helper must write to the view's own amount text, as that is the text the tests read.
  AnimatedCurrencyView& Counter(float tweenTime) {
    auto& view = Build<AnimatedCurrencyView>();
    auto& helper = view.gameObject().Add<NumberTweenHelper>(tweening::TweenHelperSettings{.tweenTime = tweenTime});
    helper._text = view._amountText;
    helper._playIncrementSound = true;
    view._numberTweenHelper = &helper;
    return view;
  }
  // The counter's text after each of `frames` frames.
  std::vector<std::string> Count(AnimatedCurrencyView& view, int frames) {
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      ui.fx.Step();
      shown.push_back(Shown(view._amountText));
    }
    return shown;
  }

  testing::EffectSounds sounds{Clip::Click};
};

TEST_F(AnimatedCurrencyViewTest, ANewValueCountsFromTheOneShownBefore) {
  struct Case {
    const char* name;
    bool instant;
    std::vector<std::string> counted;  // by frames of 0.25 s over a one-second count
  };
  // From 100 to 250 the halfway frame shows 175, and the quarter frames lie nearer the ends (123
  // and 227) than a straight line would put them.
  const Case cases[] = {
      {"counting", false, {"123", "175", "227", "250"}},  // along the default ease-in-out curve
      {"instant", true, {"250", "250", "250", "250"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimatedCurrencyView& view = Counter(1);
    view.Initialize(CurrencyType::Cash, 100, true);
    // Runs the frames of a whole count, so the second value starts from a settled 100.
    Count(view, 4);
    view.Initialize(CurrencyType::Cash, 250, c.instant);
    // CurrentValue is the target as soon as it is set, before a frame has run, even while the text
    // is still counting.
    EXPECT_EQ(view.CurrentValue(), 250);
    EXPECT_EQ(Count(view, 4), c.counted);
  }
}

TEST_F(AnimatedCurrencyViewTest, ACountClicksOncePerFrameInWhichTheRoundedNumberRises) {
  struct Case {
    const char* name;
    int64_t from, to;
    bool reduceSound;
    size_t clicks;
  };
  const Case cases[] = {
      // Eight frames from 0 to 2: the rounded number changes in two of them.
      {"small rise", 0, 2, false, 2},
      {"fall without the reduce sound", 2, 0, false, 0},
      {"fall with it", 2, 0, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimatedCurrencyView& view = Counter(2);
    view._numberTweenHelper->_playReduceSound = c.reduceSound;
    view.Initialize(CurrencyType::Cash, c.from, true);
    // The starting value gets a full count's worth of frames, and the recorder is cleared after
    // them, so only clicks of the update are counted.
    ui.fx.Step(8);
    sounds.recorder.Clear();
    view.UpdateValue(c.to);
    // Two frames more than the count needs, which would reveal a click after the number has
    // settled.
    ui.fx.Step(10);
    EXPECT_EQ(Shown(view._amountText), std::to_string(c.to));
    EXPECT_EQ(sounds.Plays("Click"), c.clicks);
  }
}

// LevelUp skips the count although instant is false: the text is complete at once and CurrentValue
// keeps its initial 0. The four frames cover a whole count, to show that the helper does not write
// a bare number over the text.
TEST_F(AnimatedCurrencyViewTest, LevelUpsShowTheirPluralAndLeaveTheCountedValue) {
  AnimatedCurrencyView& view = Counter(1);
  view.Initialize(CurrencyType::LevelUp, 2, false);
  EXPECT_EQ(Shown(view._amountText), "2 levels");
  EXPECT_EQ(view.CurrentValue(), 0);
  ui.fx.Step(4);
  EXPECT_EQ(Shown(view._amountText), "2 levels");
}

}  // namespace
}  // namespace fernwake::ui
