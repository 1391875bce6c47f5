#include "host/ui/text_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/ui/font.h"

namespace host {
namespace {

std::shared_ptr<Font> Sans() {
  auto font = Font::CreateInstalled("DejaVu Sans");
  EXPECT_TRUE(font && font->HasFace() && font->HasBoldFace());
  return font;
}

float Advance(char32_t c, int size = 20, bool bold = false) { return Sans()->Glyph(c, size, bold).advance; }

// A 20-pixel upper-left text in a rectangle with its pivot at the upper left, so x starts at 0 and
// the first line's top is at y = 0.
TextGenerationSettings Settings(float width, float height = 1000) {
  TextGenerationSettings s;
  s.font = Sans();
  s.fontSize = 20;
  s.textAnchor = TextAnchor::UpperLeft;
  s.generationExtents = {width, height};
  s.pivot = {0, 1};
  return s;
}

struct Quad {
  float x, y;  // the glyph's pen position on its baseline
  char32_t c;
  bool bold;
  int size;
};

// The upper-left vertex of a glyph drawn at (pen x, baseline), from the font's own metrics.
Vector3 UpperLeft(const Quad& q) {
  const GlyphInfo& g = Sans()->Glyph(q.c, q.size, q.bold);
  return {q.x + g.minX, q.y + g.maxY, 0};
}

TEST(TextGenerator, QuadsFollowTheMeasuredAdvancesThroughSpacesTagsAndWraps) {
  const float ascent = Sans()->Metrics(20, false).ascender;
  const float line = Sans()->Metrics(20, false).lineHeight;
  const float wide = 1000;
  const float a = Advance('a'), b = Advance('b'), space = Advance(' ');
  struct Case {
    const char* text;
    float width;
    std::vector<Quad> quads;
  } cases[] = {
      {"ab c", wide, {{0, -ascent, 'a', false, 20}, {a, -ascent, 'b', false, 20}, {a + b + space, -ascent, 'c', false, 20}}},
      // The tag draws nothing and the bold glyph advances by the bold face.
      {"a<b>b</b>c",
       wide,
       {{0, -ascent, 'a', false, 20}, {a, -ascent, 'b', true, 20}, {a + Advance('b', 20, true), -ascent, 'c', false, 20}}},
      // Room for "ab" only: "c" goes to the next line and the space draws nowhere.
      {"ab c", a + b + space, {{0, -ascent, 'a', false, 20}, {a, -ascent, 'b', false, 20}, {0, -ascent - line, 'c', false, 20}}},
      // A word longer than the line breaks between its characters.
      {"abc", a + b, {{0, -ascent, 'a', false, 20}, {a, -ascent, 'b', false, 20}, {0, -ascent - line, 'c', false, 20}}},
      {"a\n\nb", wide, {{0, -ascent, 'a', false, 20}, {0, -ascent - 2 * line, 'b', false, 20}}},
      {"a\tb", wide, {{0, -ascent, 'a', false, 20}, {a + space, -ascent, 'b', false, 20}}},
  };
  for (const auto& c : cases) {
    TextGenerator gen;
    ASSERT_TRUE(gen.Populate(c.text, Settings(c.width)));
    ASSERT_EQ(gen.vertexCount(), 4 * c.quads.size()) << c.text;
    for (size_t i = 0; i < c.quads.size(); ++i) {
      const Vector3 expected = UpperLeft(c.quads[i]);
      EXPECT_NEAR(gen.verts()[4 * i].position.x, expected.x, 1e-3) << c.text << " glyph " << i;
      EXPECT_NEAR(gen.verts()[4 * i].position.y, expected.y, 1e-3) << c.text << " glyph " << i;
    }
  }
}

TEST(TextGenerator, AQuadGoesAroundTheGlyphsInkFromTheUpperLeft) {
  TextGenerator gen;
  ASSERT_TRUE(gen.Populate("H", Settings(1000)));
  ASSERT_EQ(gen.vertexCount(), 4u);
  const GlyphInfo& g = Sans()->Glyph('H', 20, false);
  const float base = -Sans()->Metrics(20, false).ascender;
  const Vector3 expected[] = {
      {g.minX, base + g.maxY, 0}, {g.maxX, base + g.maxY, 0}, {g.maxX, base + g.minY, 0}, {g.minX, base + g.minY, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(gen.verts()[i].position.x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(gen.verts()[i].position.y, expected[i].y, 1e-4) << i;
  }
}

TEST(TextGenerator, RichTextHonoursOnlyItsFourTagsProperlyClosed) {
  struct Case {
    const char* text;
    size_t glyphs;  // quads drawn
  } cases[] = {
      {"<b>x</b>", 1},
      {"<i>x</i>", 1},
      {"<color=FF0000>x</color>", 1},
      {"<color=#00ff0080>x</color>", 1},
      {"<size=40>x</size>", 1},
      {"<b><i>x</i></b>", 1},
      {"<u>x</u>", 8},               // another tag name: as written
      {"<b>x", 4},                   // never closed
      {"x</b>", 5},                  // closed without opening
      {"<size=-5>x</size>", 17},     // a bad value
      {"<color=red>x</color>", 20},  // names are not colours here
      {"<b><i>x</b>", 4},            // the inner tag left open inside a closed one stays text
      {"<<b>x</b>", 2},
      {"a < b > c", 5},
  };
  for (const auto& c : cases) {
    TextGenerator gen;
    ASSERT_TRUE(gen.Populate(c.text, Settings(1000)));
    EXPECT_EQ(gen.vertexCount(), 4 * c.glyphs) << c.text;
  }
  TextGenerator plain;
  auto s = Settings(1000);
  s.richText = false;
  plain.Populate("<b>x</b>", s);
  EXPECT_EQ(plain.vertexCount(), 4u * 8) << "without rich text every tag is text";
}

TEST(TextGenerator, TagsSetColourSizeAndSlant) {
  TextGenerator gen;
  auto s = Settings(1000);
  s.color = {0, 0, 1, 1};
  ASSERT_TRUE(gen.Populate("a<color=ff000080>b</color><size=40>c</size><i>d</i>", s));
  ASSERT_EQ(gen.vertexCount(), 16u);
  EXPECT_EQ(gen.verts()[0].color, (Color32{0, 0, 255, 255}));
  EXPECT_EQ(gen.verts()[4].color, (Color32{255, 0, 0, 128}));
  // The 40-pixel "c" sets the line's ascent, so every glyph sits lower.
  const float ascent40 = Sans()->Metrics(40, false).ascender;
  const GlyphInfo& c40 = Sans()->Glyph('c', 40, false);
  EXPECT_NEAR(gen.verts()[8].position.y, -ascent40 + c40.maxY, 1e-3);
  // Italic leans the top edge right and keeps the face's advance.
  const GlyphInfo& d = Sans()->Glyph('d', 20, false);
  const float penD = Advance('a') + Advance('b') + Sans()->Glyph('c', 40, false).advance;
  EXPECT_NEAR(gen.verts()[12].position.x, penD + d.minX + d.maxY * TextGenerator::kItalicShear, 1e-3);
  EXPECT_NEAR(gen.verts()[15].position.x, penD + d.minX + d.minY * TextGenerator::kItalicShear, 1e-3);
}

TEST(TextGenerator, MalformedUtf8ShowsTheReplacementCharacter) {
  TextGenerator bad, replacement;
  ASSERT_TRUE(bad.Populate("a\xFF\xC3", Settings(1000)));
  ASSERT_TRUE(replacement.Populate("a\xEF\xBF\xBD\xEF\xBF\xBD", Settings(1000)));
  EXPECT_EQ(bad.verts(), replacement.verts());
  EXPECT_EQ(bad.vertexCount(), 12u);
}

TEST(TextGenerator, AlignsLinesAndTheBlockInTheRectangle) {
  const float w = Advance('a') + Advance('b');
  const float lineH = Sans()->Metrics(20, false).lineHeight;
  struct Case {
    TextAnchor anchor;
    float left, top;  // the line's start and the block's top, rectangle 200 x 100 around its centre
  } cases[] = {
      {TextAnchor::UpperLeft, -100, 50},
      {TextAnchor::MiddleCenter, -w / 2, lineH / 2},
      {TextAnchor::LowerRight, 100 - w, -50 + lineH},
  };
  for (const auto& c : cases) {
    TextGenerator gen;
    TextGenerationSettings s = Settings(200, 100);
    s.pivot = {0.5f, 0.5f};
    s.textAnchor = c.anchor;
    ASSERT_TRUE(gen.Populate("ab", s));
    const Rect r = gen.rectExtents();
    EXPECT_NEAR(r.x, c.left, 1e-3) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.y + r.height, c.top, 1e-3) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.width, w, 1e-3);
    ASSERT_EQ(gen.lineCount(), 1);
    EXPECT_NEAR(gen.lines()[0].topY, c.top, 1e-3);
  }
}

TEST(TextGenerator, TruncationKeepsOnlyWholeLinesThatFit) {
  const float lineH = Sans()->Metrics(20, false).lineHeight;
  struct Case {
    float height;
    VerticalWrapMode mode;
    int lines;
  } cases[] = {
      {lineH * 3, VerticalWrapMode::Truncate, 3},
      {lineH * 2.5f, VerticalWrapMode::Truncate, 2},
      {lineH * 0.5f, VerticalWrapMode::Truncate, 0},
      {lineH * 0.5f, VerticalWrapMode::Overflow, 3},
  };
  for (const auto& c : cases) {
    TextGenerator gen;
    auto s = Settings(1000, c.height);
    s.verticalOverflow = c.mode;
    ASSERT_TRUE(gen.Populate("a\nb\nc", s));
    EXPECT_EQ(gen.lineCount(), c.lines) << c.height;
    EXPECT_EQ(gen.vertexCount(), 4u * static_cast<size_t>(c.lines)) << c.height;
  }
}

TEST(TextGenerator, LineSpacingAndStartBytesOfLines) {
  const float lineH = Sans()->Metrics(20, false).lineHeight;
  TextGenerator gen;
  auto s = Settings(1000);
  s.lineSpacing = 1.5f;
  ASSERT_TRUE(gen.Populate("ab\n<b>c</b>\n", s));
  ASSERT_EQ(gen.lineCount(), 3);
  EXPECT_EQ(gen.lines()[1].startByte, 3u);
  EXPECT_EQ(gen.lines()[2].startByte, 12u);
  EXPECT_NEAR(gen.lines()[1].topY, -1.5f * lineH, 1e-3);
  EXPECT_NEAR(gen.rectExtents().height, 1.5f * lineH * 2 + lineH, 1e-3);
}

TEST(TextGenerator, PreferredSizesAndScaleFactor) {
  TextGenerator gen;
  auto s = Settings(0, 0);
  const float ab = Advance('a') + Advance('b');
  EXPECT_NEAR(gen.GetPreferredWidth("ab ab", s), ab * 2 + Advance(' '), 1e-3);
  const float lineH = Sans()->Metrics(20, false).lineHeight;
  s.generationExtents = {ab + 1, 0};
  EXPECT_NEAR(gen.GetPreferredHeight("ab ab", s), 2 * lineH, 1e-3);
  EXPECT_EQ(gen.lineCount(), 2);
  // A scale factor of 2 lays out at 40 pixels in a rectangle twice as wide.
  s.scaleFactor = 2;
  s.generationExtents = {ab + 1, 0};
  EXPECT_NEAR(gen.GetPreferredHeight("ab ab", s), 2 * Sans()->Metrics(40, false).lineHeight, 1e-3);
  EXPECT_NEAR(gen.GetPreferredWidth("ab", s), Advance('a', 40) + Advance('b', 40), 1e-3);
}

TEST(TextGenerator, WhiteSpaceAndControlCharactersDrawNothing) {
  TextGenerator gen;
  ASSERT_TRUE(gen.Populate(" \t\r\x01\xC2\xA0\xE3\x80\x80", Settings(1000)));
  EXPECT_EQ(gen.vertexCount(), 0u);
  EXPECT_EQ(gen.lineCount(), 1);
}

TEST(TextGenerator, AMissingFontFileLogsAndDrawsNothing) {
  LogCapture logs;
  auto font = Font::Load("Gone", "/nonexistent/Gone.ttf");
  EXPECT_FALSE(font->HasFace());
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "/nonexistent/Gone.ttf"));
  TextGenerator gen;
  auto s = Settings(1000);
  s.font = font;
  EXPECT_FALSE(gen.Populate("abc", s));
  EXPECT_EQ(gen.vertexCount(), 0u);
  s.font = nullptr;
  EXPECT_FALSE(gen.Populate("abc", s));
}

// A glyph first used once the atlas exists is drawn into that same texture, white with its
// coverage as alpha, and the atlas is marked changed so that the renderer uploads it again; asking
// again with nothing new changes nothing.
TEST(Font, ANewGlyphIsDrawnIntoTheAtlasInPlaceAndMarksItChanged) {
  auto font = Sans();
  const std::shared_ptr<Texture> atlas = Font::GlyphAtlas();
  const uint64_t before = atlas->revision();
  const GlyphInfo& glyph = font->Glyph(U'Q', 97, true);
  const TextureCoords uv = font->GlyphCoords(glyph, U'Q', 97, true);
  ASSERT_GT(uv.uMax, uv.uMin);
  ASSERT_EQ(Font::GlyphAtlas(), atlas);
  const uint64_t after = atlas->revision();
  EXPECT_GT(after, before);
  constexpr float kSize = Font::kGlyphAtlasSize;
  int inked = 0, notWhite = 0;
  for (int y = static_cast<int>(std::floor(uv.vMin * kSize)); y < static_cast<int>(std::ceil(uv.vMax * kSize)); ++y) {
    for (int x = static_cast<int>(std::floor(uv.uMin * kSize)); x < static_cast<int>(std::ceil(uv.uMax * kSize)); ++x) {
      const Color32 p = atlas->GetPixel(x, y);
      inked += p.a > 0 ? 1 : 0;
      notWhite += p.r != 255 || p.g != 255 || p.b != 255 ? 1 : 0;
    }
  }
  EXPECT_GT(inked, 200) << "a 97-pixel Q covers many texels";
  EXPECT_EQ(notWhite, 0);
  EXPECT_EQ(Font::GlyphAtlas()->revision(), after);
}

// The atlas starts as clear white: glyphs only ever write alpha, so every texel stays white, and
// the far corner, where no glyph lies, stays transparent.
TEST(Font, TheGlyphAtlasIsClearWhiteWhereNoGlyphIs) {
  const std::shared_ptr<Texture> atlas = Font::GlyphAtlas();
  ASSERT_EQ(atlas->width(), Font::kGlyphAtlasSize);
  ASSERT_EQ(atlas->height(), Font::kGlyphAtlasSize);
  EXPECT_EQ(atlas->wrapMode, TextureWrapMode::Clamp);
  ASSERT_EQ(atlas->pixels().size(), static_cast<size_t>(Font::kGlyphAtlasSize) * Font::kGlyphAtlasSize);
  int notWhite = 0;
  for (const Color32& p : atlas->pixels()) notWhite += p.r != 255 || p.g != 255 || p.b != 255 ? 1 : 0;
  EXPECT_EQ(notWhite, 0);
  EXPECT_EQ(atlas->GetPixel(Font::kGlyphAtlasSize - 1, Font::kGlyphAtlasSize - 1), (Color32{255, 255, 255, 0}));
}

TEST(Font, InstalledFontsAreTheDejaVuFaces) {
  EXPECT_EQ(Font::InstalledFontNames(), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Bold"}));
  EXPECT_EQ(Font::CreateInstalled("DejaVu Sans"), Font::CreateInstalled("DejaVu Sans"));
  LogCapture logs;
  EXPECT_EQ(Font::CreateInstalled("Comic"), nullptr);
  EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
  // Real, unhinted metrics: fractional advances that grow with the size.
  const float a20 = Advance('a', 20), a40 = Advance('a', 40);
  EXPECT_NE(a20, std::round(a20));
  EXPECT_NEAR(a40, 2 * a20, 1e-3);
  EXPECT_GT(Advance('a', 20, true), a20);
  EXPECT_TRUE(Sans()->HasCharacter(0xFFFD));
  EXPECT_FALSE(Sans()->HasCharacter(0x10FFFD));
  EXPECT_TRUE(Sans()->Glyph(0x10FFFD, 20, false).HasInk()) << "a lacking code point shows the missing-glyph box";
}

}  // namespace
}  // namespace host
