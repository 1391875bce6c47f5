/*
 * Checks how VRNText turns a localized value, the current culture and its settings into the text,
 * font, alignment, size and mesh that are shown. Label makes a fresh text for a case,
 * SetLocalizedString gives it a value, and the result is read at once, after a frame, or after
 * UpdateGeometry where the mesh or the chosen size matters. The current culture and the font
 * collection are shared beyond a single text, so tests that change them set them up before the
 * text is made and put them back afterwards.
 */
#include "ui/text/vrn_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/text/localization.h"
#include "host/ui/font.h"
#include "localized_cultures.h"
#include "ui/collections/presentation_collections.h"
#include "ui/text/arabic_fixer.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using foundation::Localization;
using host::TextAnchor;
using testing::LocalizedCultures;

class VRNTextTest : public ::testing::Test {
 protected:
  // Fills in the fixture's font when the settings name none, so a test about a missing font has to
  // remove it or build its own object. The rect gets its size before the text is added.
  VRNText& Label(VRNTextSettings settings = {}, host::Vector2 size = {400, 100}) {
    if (!settings.font) settings.font = font;
    host::GameObject& object = ui.Element("Label");
    host::RectTransform::Ensure(object).SetSizeDelta(size);
    return object.Add<VRNText>(std::move(settings));
  }

  // Declared first, so the test cultures are in place before the fixture is built and are taken
  // down only after it has gone.
  LocalizedCultures cultures;
  testing::UiFixture ui;
  std::shared_ptr<host::Font> font = host::Font::CreateInstalled("DejaVu Sans");
};

TEST_F(VRNTextTest, KeyShowsAtTheFirstFrameUnlessCodeGaveAValue) {
  struct Case {
    const char* name;
    bool setBefore;
    bool setAfter;
    const char* shown;
  } cases[] = {
      {"key only", false, false, "Shop"},
      {"value before the first frame wins", true, false, "code"},
      {"value after the first frame replaces the key's text", false, true, "code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRNText& text = Label({.localizedTextKey = "title"});
    if (c.setBefore) text.SetLocalizedString(Localization::Literal("code"));
    // The first frame is where the key's text appears, and a value set earlier has to survive it.
    ui.fx.Step();
    if (c.setAfter) {
      // Without seeing the key's text first, the case could not tell a replacement from a value
      // that was there all along.
      EXPECT_EQ(text.text(), "Shop");
      text.SetLocalizedString(Localization::Literal("code"));
    }
    // One more frame shows that the key is not applied again over the value.
    ui.fx.Step();
    EXPECT_EQ(text.text(), c.shown);
  }
}

TEST_F(VRNTextTest, NullValueShowsNothing) {
  VRNText& text = Label();
  // Gives the text something to lose, so the empty result below comes from the null value.
  text.SetLocalizedString(Localization::Literal("x"));
  text.SetLocalizedString(nullptr);
  EXPECT_EQ(text.text(), "");
}

TEST_F(VRNTextTest, CultureDecidesShapingAndAlignment) {
  const std::string arabic = "\xD9\x85\xD8\xAA\xD8\xAC\xD8\xB1";
  const std::string persian = "\xD9\xBE\xD8\xA7\xDA\xA9";
  const std::string hebrew = "\xD7\x97\xD7\xA0\xD7\x95\xD7\xAA";
  struct Case {
    const char* culture;
    // Right-to-left cultures swap left and right and keep the vertical part: UpperRight shows as
    // UpperLeft, while a centred text stays centred.
    TextAnchor designed;
    TextAnchor shown;
    std::string text;
  } cases[] = {
      {"Arabic", TextAnchor::MiddleLeft, TextAnchor::MiddleRight, ArabicFixer::Fix(arabic)},
      {"Persian", TextAnchor::UpperRight, TextAnchor::UpperLeft, PersianFixer::Fix(persian)},
      // Right to left but not Arabic script: mirrored, not reshaped.
      {"Hebrew", TextAnchor::LowerLeft, TextAnchor::LowerRight, hebrew},
      {"Arabic", TextAnchor::MiddleCenter, TextAnchor::MiddleCenter, ArabicFixer::Fix(arabic)},
      {"English", TextAnchor::MiddleLeft, TextAnchor::MiddleLeft, "Shop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.culture);
    // Set again in each pass, because the pass before ended in English.
    LocalizedCultures::Use(c.culture);
    VRNText& text = Label({.alignment = c.designed});
    text.SetLocalizedString(Localization::Key("title"));
    EXPECT_EQ(text.alignment(), c.shown);
    EXPECT_EQ(text.text(), c.text);
    // Switching back and applying again restores the design.
    LocalizedCultures::Use("English");
    text.ApplyLocalizedText();
    // Getting the designed side back means the mirrored alignment must not replace the design for
    // good.
    EXPECT_EQ(text.alignment(), c.designed);
    EXPECT_EQ(text.text(), "Shop");
  }
}

TEST_F(VRNTextTest, ArabicIsShapedAndInVisualOrder) {
  // meem teh jeem reh: shaped into joining forms, the last letter (final reh) drawn first.
  const std::string fixed = ArabicFixer::Fix("\xD9\x85\xD8\xAA\xD8\xAC\xD8\xB1");
  EXPECT_EQ(fixed, "\xEF\xBA\xAE\xEF\xBA\xA0\xEF\xBA\x98\xEF\xBB\xA3");
  // Lines keep their order; each is reordered on its own.
  EXPECT_EQ(ArabicFixer::Fix("ab\n12"), "ab\n12");
  EXPECT_EQ(ArabicFixer::Fix(""), "");
  // A lone 0xFF byte is not valid UTF-8; it comes out as the replacement character U+FFFD instead
  // of failing.
  EXPECT_EQ(ArabicFixer::Fix("\xFF"), "\xEF\xBF\xBD");
}

TEST_F(VRNTextTest, TagsInRightToLeftTextsDrawNothing) {
  // <b>salam</b> marhaba: 3 letters once lam and alef join, and 5.
  const std::string tagged =
      "<b>\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85</b> \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
  struct Case {
    const char* culture;
    bool richText;
    // Letters that draw a quad of four vertices. The two words give 3 + 5 = 8, so 32 vertices, and
    // the space adds none. With the tags as text, <b> adds 3 and </b> adds 4: 15 letters, 60
    // vertices.
    size_t glyphs;
  } cases[] = {
      {"Arabic", true, 8},
      {"Persian", true, 8},
      {"Arabic", false, 8 + 7},  // without rich text the tags are letters too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.culture) + (c.richText ? " rich" : " plain"));
    LocalizedCultures::Use(c.culture);
    VRNText& text = Label({}, {1000, 100});
    // Set before the value, so that the value is applied with this setting.
    text.SetSupportRichText(c.richText);
    text.SetLocalizedString(Localization::Literal(tagged));
    // Builds the mesh now, without waiting for a frame.
    text.UpdateGeometry();
    EXPECT_EQ(text.mesh().vertexCount(), 4 * c.glyphs);
  }
}

TEST_F(VRNTextTest, UpperCaseUsesTheCulture) {
  // The table holds Hello, so the capitals must come from toUpper, after the key is looked up.
  VRNText& text = Label({.toUpper = true});
  text.SetLocalizedString(Localization::Key("hello"));
  EXPECT_EQ(text.text(), "HELLO");
}

TEST_F(VRNTextTest, MissingDefaultFontIsReplacedOnApply) {
  VRNText& text = Label();
  auto bold = host::Font::CreateInstalled("DejaVu Sans Bold");
  // Label has already given the text the fixture's font, so this shows that the default font takes
  // the place of one that is set.
  text.SetDefaultFont(bold);
  text.SetLocalizedString(Localization::Literal("a"));
  EXPECT_EQ(text.font(), bold);
}

TEST_F(VRNTextTest, AValueGivenWhileTheTextSleepsKeepsItsFontAndAlignmentWhenItWakes) {
  // Texts of a view made under an inactive popup get their values before they wake.
  FontAssetCollection::ResetForTesting();
  FontAssetCollection fonts;
  fonts.Assets() = {{FontType::Default, font}};
  fonts.Initialize();
  LocalizedCultures::Use("Arabic");
  host::GameObject& popup = ui.Element("Popup");
  popup.SetActive(false);
  host::GameObject& object = ui.Element("Name", &popup);
  host::RectTransform::Ensure(object).SetSizeDelta({400, 100});
  // Built without Label, which would fill in a font: here the font can only come from the
  // collection.
  auto& text = object.Add<VRNText>(VRNTextSettings{.alignment = TextAnchor::MiddleLeft});
  text.SetLocalizedString(Localization::Literal("Jungle"));
  popup.SetActive(true);
  ui.fx.Step();
  EXPECT_EQ(text.font(), font) << "a text without a font draws nothing";
  // The value is in Latin letters, yet the text is mirrored: the culture decides the side, not the
  // script of the value.
  EXPECT_EQ(text.alignment(), TextAnchor::MiddleRight);
  EXPECT_EQ(text.text(), "Jungle");
  // The checks above are EXPECTs, which let the test go on after a failure, so this clean-up is
  // still reached.
  LocalizedCultures::Use("English");
  FontAssetCollection::ResetForTesting();
}

TEST_F(VRNTextTest, FontSizeSteps) {
  VRNText& text = Label({.fontSize = FontSize::Size30});
  EXPECT_EQ(text.fontSize(), 30);
  // None stands for no step, so applying it leaves the earlier step and size alone.
  text.ApplyFontSize(FontSize::None);
  EXPECT_EQ(text.fontSizeStep(), FontSize::Size30);
  text.ApplyFontSize(FontSize::Size50);
  EXPECT_EQ(text.fontSize(), 50);
  EXPECT_EQ(text.actualFontSize(), 50);
  EXPECT_EQ(VRNText::ValidFontSizes.front(), FontSize::None);
  // No step: the text keeps the size it was made with.
  VRNText& unsized = Label();
  unsized.SetLocalizedString(Localization::Literal("a"));
  unsized.UpdateGeometry();
  EXPECT_EQ(unsized.actualFontSize(), 14);
  // With None checked to be in front, this makes it the lowest value, followed by the sizes in
  // ascending order.
  EXPECT_TRUE(std::is_sorted(VRNText::ValidFontSizes.begin(), VRNText::ValidFontSizes.end()));
}

// The size goes down from fontSize towards minFontSize and stops at the first step whose width or
// height fits; one of the two is enough. In the first case the height is half of what 30 needs, so
// only the width counts: it lies between the widths at 40 and 50, which rules out 60 and 50 and
// gives 40.
TEST_F(VRNTextTest, DynamicSizeTakesTheFirstStepThatFitsEitherWay) {
  const std::string words = "Fernwake Park";
  // Widths and heights on the real font, unwrapped.
  auto measure = [&](int size) {
    host::TextGenerationSettings s;
    s.font = font;
    s.fontSize = size;
    s.horizontalOverflow = host::HorizontalWrapMode::Overflow;
    s.verticalOverflow = host::VerticalWrapMode::Overflow;
    host::TextGenerator g;
    g.Populate(words, s);
    return host::Vector2{g.rectExtents().width, g.rectExtents().height};
  };
  const host::Vector2 at60 = measure(60), at50 = measure(50), at40 = measure(40), at30 = measure(30);
  // The first case needs a width between these two; if they were equal it would prove nothing.
  ASSERT_GT(at50.x, at40.x);
  struct Case {
    const char* name;
    host::Vector2 rect;
    FontSize min;
    int chosen;
  } cases[] = {
      {"fits the width at 40", {(at40.x + at50.x) / 2, at30.y / 2}, FontSize::Size30, 40},
      {"fits the height at 60 though too wide", {at30.x / 2, at60.y + 1}, FontSize::Size30, 60},
      {"nothing fits: the minimum", {1, 1}, FontSize::Size30, 30},
      {"fits at 60 in both", {at60.x + 1, at60.y + 1}, FontSize::Size30, 60},
      {"minimum above the size: the last size stays", {1, 1}, FontSize::Size80, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRNText& text = Label({.dynamicFontSize = true, .fontSize = FontSize::Size60, .minFontSize = c.min}, c.rect);
    // Overflows both ways as measure does, so the words stay on one line and the widths can be
    // compared.
    text.SetHorizontalOverflow(host::HorizontalWrapMode::Overflow);
    text.SetVerticalOverflow(host::VerticalWrapMode::Overflow);
    text.SetLocalizedString(Localization::Literal(words));
    text.UpdateGeometry();
    EXPECT_EQ(text.actualFontSize(), c.chosen);
    // Layout measures what the mesh used.
    EXPECT_NEAR(text.preferredWidth(), measure(c.chosen).x, 1e-3);
  }
}

TEST_F(VRNTextTest, MeshStartsOnThePixelGrid) {
  // Centre pivot on an odd width puts the left edge half a unit off the grid.
  VRNText& text = Label({.fontSize = FontSize::Size30}, {301, 101});
  text.SetLocalizedString(Localization::Literal("Park"));
  text.UpdateGeometry();
  const auto& verts = text.mesh().vertices();
  // Four letters with four vertices each. An ASSERT, because the code below indexes the vertices.
  ASSERT_EQ(verts.size(), 16u);
  const float x = verts[0].position.x, y = verts[0].position.y;
  EXPECT_FLOAT_EQ(x, std::round(x));
  EXPECT_FLOAT_EQ(y, std::round(y));
  // The quads keep their shapes: the same offset moved every vertex.
  host::TextGenerator g;
  // A separate generator with the text's own settings and the same rect gives the quads as they
  // were before the shift.
  g.Populate("Park", text.GetGenerationSettings({301, 101}));
  const float dx = x - g.verts()[0].position.x;
  for (size_t i = 0; i < verts.size(); ++i) EXPECT_NEAR(verts[i].position.x - g.verts()[i].position.x, dx, 1e-4);
}

TEST_F(VRNTextTest, StylesRebuildEffectsOnlyWhenTheirSetChanges) {
  TextStyleAssetCollection styles;
  TextStyleSettings outlined{.textColor = {1, 0, 0, 1}, .hasOutline = true, .outlineSize = {2, 2}};
  TextStyleSettings shadowed{.hasShadow = true};
  TextStyleSettings all{.hasShadow = true, .hasOutline = true, .hasGradient = true};
  // Only RedDefault is registered, which makes GoldSh below a type that the collection lacks.
  styles.Assets().emplace_back(TextStyleType::RedDefault, std::make_shared<const TextStyleSettings>(outlined));
  styles.Initialize();

  VRNText& text = Label();
  text.ApplyStyle(shadowed);
  ASSERT_NE(text.shadow(), nullptr);
  text.ApplyStyle(TextStyleType::RedDefault);
  EXPECT_EQ(text.textStyleType(), TextStyleType::RedDefault);
  EXPECT_EQ(text.color(), (host::Color{1, 0, 0, 1}));
  EXPECT_EQ(text.shadow(), nullptr);
  // An outline is also found as a Shadow, so shadow() has to tell the two apart: it is null above
  // while this lookup still finds the outline.
  EXPECT_EQ(text.gameObject().Get<host::Shadow>()->effectDistance(), (host::Vector2{2, 2}));  // the outline
  host::Outline* outline = text.outline();
  ASSERT_NE(outline, nullptr);
  text.ApplyStyle(TextStyleType::RedDefault);
  // The same pointer as before: applying a style with the same set of effects keeps the component.
  EXPECT_EQ(text.outline(), outline);
  // None, and a type the collection lacks, change nothing.
  text.ApplyStyle(TextStyleType::None);
  text.ApplyStyle(TextStyleType::GoldSh);
  EXPECT_EQ(text.textStyleType(), TextStyleType::RedDefault);

  // Rebuilt in the order gradient, outline, shadow after the text.
  text.ApplyStyle(all);
  // The text already had an outline, so the gradient comes before it only when the effects are
  // built anew rather than added to.
  const auto modifiers = text.gameObject().GetAll<host::IMeshModifier>();
  ASSERT_EQ(modifiers.size(), 3u);
  EXPECT_EQ(modifiers[0], static_cast<host::IMeshModifier*>(text.gradient()));
  EXPECT_EQ(modifiers[1], static_cast<host::IMeshModifier*>(text.outline()));
  EXPECT_EQ(modifiers[2], static_cast<host::IMeshModifier*>(text.shadow()));
}

TEST_F(VRNTextTest, NoFontDrawsNothing) {
  VRNText& text = Label({}, {100, 100});
  // Label has filled in a font, so the null default has to take that away.
  text.SetDefaultFont(nullptr);
  text.SetLocalizedString(Localization::Literal("a"));
  text.UpdateGeometry();
  EXPECT_EQ(text.mesh().vertexCount(), 0u);
}

}  // namespace
}  // namespace fernwake::ui
