/*
 * Checks three effects on text: a glow that adds shifted copies to a mesh, a wave that lifts
 * letters one after another, and a scroller for content wider than its view. The wave tests
 * compare the label's vertices with the per-character data the wave keeps, so geometry is rebuilt
 * before it is read. The scrolling tests step frames and follow the content's position and the
 * mask. Expected times count in frames of 0.1 s.
 */
#include "ui/effects/text_effects.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/ui/font.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using testing::Linear;

class TextEffectsTest : public ::testing::Test {
 protected:
  host::Text& Label(const std::string& text, host::Vector2 size = {400, 100}) {
    host::GameObject& object = ui.Element("Label");
    host::RectTransform::Ensure(object).SetSizeDelta(size);
    auto& label = object.Add<host::Text>();
    label.SetFont(host::Font::CreateInstalled("DejaVu Sans"));
    label.SetFontSize(20);
    label.SetText(text);
    return label;
  }
  // Initializes the wave, which Play requires. With the linear curve a letter's progress equals
  // the share of its movement time that has passed, so expected values can be worked out by hand.
  TextWaveAnimation& Wave(host::Text& label) {
    auto& wave = label.gameObject().Add<TextWaveAnimation>(TextWaveSettings{.textElement = &label, .curve = Linear()});
    wave.Initialize(ui.timing);
    return wave;
  }

  testing::UiFixture ui{0.1f};
  host::LogCapture log;
};

TEST_F(TextEffectsTest, OuterGlowDrawsFourCopiesBeneathTheText) {
  host::GameObject& object = ui.Element("Glow");
  host::RectTransform::Ensure(object).SetSizeDelta({10, 10});
  auto& graphic = object.Add<host::Graphic>();
  auto& glow = object.Add<VRNTextOuterGlow>();
  glow.SetEffectDistance({2, 3});
  graphic.UpdateGeometry();
  const auto& v = graphic.mesh().vertices();
  // Five quads of six vertices: four shifted copies and the original.
  ASSERT_EQ(v.size(), 30u);
  // Vertex 0 of the quad sits at (-5, -5); each pass shifts the copy the one before added.
  const host::Vector2 copies[] = {{-3, -2}, {-3, -8}, {-7, -2}, {-7, -8}, {-5, -5}};
  // Measured from (-5, -5), the copies lie at (2, 3), (2, -3), (-2, 3) and (-2, -3). The unshifted
  // quad comes last, so it is drawn over them.
  for (size_t pass = 0; pass < 5; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_FLOAT_EQ(v[pass * 6].position.x, copies[pass].x);
    EXPECT_FLOAT_EQ(v[pass * 6].position.y, copies[pass].y);
  }
  EXPECT_EQ(v[29].color, static_cast<host::Color32>(graphic.color()));
}

TEST_F(TextEffectsTest, WaveGivesSpacesATimeSlotButNoVertices) {
  host::Text& label = Label("a b");
  TextWaveAnimation& wave = Wave(label);
  label.UpdateGeometry();
  // A copy, not a reference, because the mesh is rebuilt once the wave moves.
  const auto rest = label.mesh().vertices();
  wave.Play();
  const auto& data = wave.charactersData();
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[1].VertexCount, 0);
  // Each character, the space included, adds a 0.1 s slot, and the last movement takes 1 s: 1.3 s
  // in all.
  EXPECT_FLOAT_EQ(wave.totalAnimationDuration(), 0.1f * 3 + 1);
  ui.fx.Step(3);  // 0.4 s of animation time
  label.UpdateGeometry();
  const auto& moved = label.mesh().vertices();
  ASSERT_EQ(moved.size(), 8u);
  // The first letter is 0.4 into its movement, the second (two slots later) 0.2.
  EXPECT_NEAR(moved[0].position.y - rest[0].position.y, 100 * data[0].Progress, 1e-3);
  // The space has no quad, so the mesh's second quad, starting at vertex 4, belongs to character
  // 2. Mesh and character indices drift apart after each character without vertices.
  EXPECT_NEAR(moved[4].position.y - rest[4].position.y, 100 * data[2].Progress, 1e-3);
  EXPECT_NEAR(data[0].Progress - data[2].Progress, 0.2f, 1e-4);
}

TEST_F(TextEffectsTest, WaveOverATruncatedTextEndsWithTheMesh) {
  // Three lines, of which only the first fits the height: far fewer quads than characters.
  host::Text& label = Label("abc\ndef\nghi", {400, 25});
  TextWaveAnimation& wave = Wave(label);
  wave.Play();
  ui.fx.Step(2);
  label.UpdateGeometry();
  // Three visible letters of four vertices each, while the wave still tracks all eleven
  // characters, two line breaks included. It has to stop at the mesh's end and not index by
  // character.
  EXPECT_EQ(label.mesh().vertexCount(), 12u);
  EXPECT_EQ(wave.charactersData().size(), 11u);
}

TEST_F(TextEffectsTest, WaveNeedsInitializing) {
  host::Text& label = Label("ab");
  // Built by hand because the Wave helper would initialize it.
  auto& wave = label.gameObject().Add<TextWaveAnimation>(TextWaveSettings{.textElement = &label, .curve = Linear()});
  wave.Play();
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "TextWaveAnimation was not Initialized before Play was called."));
  EXPECT_FALSE(wave.isPlaying());
}

TEST_F(TextEffectsTest, StopLetsTheWaveAndItsPauseFinish) {
  host::Text& label = Label("ab");
  TextWaveAnimation& wave = Wave(label);
  wave.Play();
  ui.fx.Step(5);
  wave.Stop();
  // 0.6 s in; the wave lasts 1.2 s and pauses 3 s.
  ui.fx.Step(30);
  EXPECT_TRUE(wave.isPlaying());
  // The wave and its pause end at 4.2 s. The check before falls at about 3.6 s, this one at about
  // 5.1 s.
  ui.fx.Step(15);
  EXPECT_FALSE(wave.isPlaying());
  EXPECT_TRUE(wave.charactersData().empty());
  EXPECT_FLOAT_EQ(wave.totalAnimatedTime(), 0);
}

TEST_F(TextEffectsTest, ChangingTheTextRestartsTheWave) {
  host::Text& label = Label("ab");
  TextWaveAnimation& wave = Wave(label);
  wave.Play();
  ui.fx.Step(5);
  label.SetText("abcd");
  ui.fx.Step();
  ASSERT_EQ(wave.charactersData().size(), 4u);
  // Without a restart the time would be about 0.7 s by now.
  EXPECT_LT(wave.totalAnimatedTime(), 0.25f);
  EXPECT_FLOAT_EQ(wave.totalAnimationDuration(), 0.1f * 4 + 1);
}

class ScrollingTextTest : public TextEffectsTest {
 protected:
  // The pivot sits on the content's left edge, so X is 0 at rest and goes negative as the text
  // moves left.
  void Build(float contentWidth, float viewWidth) {
    host::GameObject& viewObject = ui.Element("View");
    view = &host::RectTransform::Ensure(viewObject);
    view->SetSizeDelta({viewWidth, 20});
    mask = &viewObject.Add<host::RectMask>();
    host::GameObject& contentObject = ui.Element("Content", &viewObject);
    content = &host::RectTransform::Ensure(contentObject);
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({contentWidth, 20});
    scroll = &viewObject.Add<ScrollingText>(ScrollingTextSettings{.view = view, .content = content, .textMask = mask});
  }
  float X() const { return content->anchoredPosition().x; }

  host::RectTransform* view = nullptr;
  host::RectTransform* content = nullptr;
  host::RectMask* mask = nullptr;
  ScrollingText* scroll = nullptr;
};

TEST_F(ScrollingTextTest, LongTextScrollsBackAndForthWithPauses) {
  Build(150, 100);
  ui.fx.Step();
  ASSERT_TRUE(scroll->isScrolling());
  EXPECT_TRUE(mask->enabled());
  ui.fx.Run(5.0);
  // The content is 150 wide in a view of 100, so it travels 50 until its right end shows.
  EXPECT_NEAR(X(), -50, 1e-3);
  ui.fx.Run(1.9);  // pausing at the end
  EXPECT_NEAR(X(), -50, 1e-3);
  ui.fx.Run(2.6);  // back halfway
  EXPECT_NEAR(X(), -25, 1.5);
}

TEST_F(ScrollingTextTest, FittingTextNeverMasksAndFrameChangesSwitchScrolling) {
  Build(80, 100);
  ui.fx.Step(3);
  EXPECT_FALSE(scroll->isScrolling());
  EXPECT_FALSE(mask->enabled());
  EXPECT_FLOAT_EQ(X(), 0);
  view->SetSizeDelta({50, 20});
  ui.fx.Step();
  EXPECT_TRUE(scroll->isScrolling());
  ui.fx.Run(1);
  EXPECT_LT(X(), 0);
  // The text fits again, so its position must return to 0; left shifted, it would stick out of the
  // view with the mask off.
  view->SetSizeDelta({100, 20});
  ui.fx.Step();
  EXPECT_FALSE(scroll->isScrolling());
  EXPECT_FALSE(mask->enabled());
  EXPECT_FLOAT_EQ(X(), 0);
}

}  // namespace
}  // namespace fernwake::ui
