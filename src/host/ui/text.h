#pragma once
// A UI text: a string laid out by the text generator in the rectangle and drawn as glyph quads.
// Without a font, or with a font whose face is missing, it draws nothing.
//
// Changing the string, the font or a setting that moves glyphs marks the vertices and the layout
// dirty; the layout-dirty callbacks are the text's layout-changed notification. Sizes measured
// for the layout (preferred width and height) are in canvas units.

#include <memory>
#include <string>

#include "host/math/text_anchor.h"
#include "host/ui/font.h"
#include "host/ui/graphic.h"
#include "host/ui/layout_element.h"
#include "host/ui/text_generator.h"

namespace host {

class Text : public Graphic, public ILayoutElement {
 public:
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool rich);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);

  // Generation pixels per canvas unit: the canvas's scale factor (1 without a canvas).
  float pixelsPerUnit() const;
  // The settings for laying the text out in a rectangle of `extents` units.
  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
  // The generator of the last mesh, and the one layout measurements use.
  TextGenerator& cachedTextGenerator() { return generator_; }
  TextGenerator& cachedTextGeneratorForLayout() { return layoutGenerator_; }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  // The widest line unwrapped, and the height wrapped to the current width.
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  // The glyph atlas the glyph quads point into (its pending glyphs are rendered on this call).
  std::shared_ptr<Texture> mainTexture() const override { return Font::GlyphAtlas(); }

 protected:
  // Generates the glyphs for the rectangle and adds them as quads, scaled to units.
  void OnPopulateMesh(VertexBuffer& vertices) override;

 private:
  // A change that moves glyphs: new mesh and new layout.
  void Changed();

  std::shared_ptr<Font> font_;
  std::string text_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  bool richText_ = true;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  TextGenerator generator_;
  mutable TextGenerator layoutGenerator_;
};

}  // namespace host
