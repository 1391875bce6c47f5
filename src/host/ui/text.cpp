/*
 * Holds the string and its layout settings, and passes them to a text generator for drawing and
 * for measuring. Setters ignore an equal value, so repeated assignments cause no rebuild. The
 * generator works in pixels: the canvas scale goes in with the settings, and sizes and positions
 * are divided by it on the way out. Measuring has its own generator, so it does not overwrite the
 * glyphs of the last mesh.
 */
#include "host/ui/text.h"

#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"

namespace host {

void Text::Changed() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  SetAllDirty();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void Text::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetFontStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  Changed();
}

void Text::SetAlignment(TextAnchor anchor) {
  if (anchor == alignment_) return;
  alignment_ = anchor;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

void Text::SetSupportRichText(bool rich) {
  if (rich == richText_) return;
  richText_ = rich;
  Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontalOverflow_) return;
  horizontalOverflow_ = mode;
  Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == verticalOverflow_) return;
  verticalOverflow_ = mode;
  Changed();
}

float Text::pixelsPerUnit() const {
  const Canvas* c = canvas();
  return c != nullptr ? c->scaleFactor() : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  TextGenerationSettings s;
  s.font = font_;
  s.color = color();
  s.fontSize = fontSize_;
  s.lineSpacing = lineSpacing_;
  s.richText = richText_;
  s.scaleFactor = pixelsPerUnit();
  s.fontStyle = fontStyle_;
  s.textAnchor = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.generationExtents = extents;
  s.pivot = rectTransform().pivot();
  return s;
}

float Text::preferredWidth() const {
  // The zero extents do no harm here, because the measurement switches wrapping and truncation
  // off.
  return layoutGenerator_.GetPreferredWidth(text_, GetGenerationSettings({0, 0})) / pixelsPerUnit();
}

float Text::preferredHeight() const {
  // The height depends on the width the rectangle has now, so the width must be settled before
  // this is asked.
  const float width = GetPixelAdjustedRect().width;
  return layoutGenerator_.GetPreferredHeight(text_, GetGenerationSettings({width, 0})) / pixelsPerUnit();
}

void Text::OnPopulateMesh(VertexBuffer& vb) {
  if (!font_ || !font_->HasFace()) return;
  const Rect r = rectTransform().rect();
  const TextGenerationSettings settings = GetGenerationSettings({r.width, r.height});
  generator_.Populate(text_, settings);
  // At a scale factor of 2, a rectangle 200 units wide is laid out as 400 pixels, and a vertex at
  // pixel 100 ends up at unit 50.
  const float unitsPerPixel = 1.0f / settings.scaleFactor;
  const auto& verts = generator_.verts();
  // The generator emits four vertices per drawn glyph, in the corner order that is passed on to
  // AddQuad.
  for (size_t i = 0; i + 3 < verts.size(); i += 4) {
    UiVertex q[4];
    for (int k = 0; k < 4; ++k) {
      q[k] = verts[i + static_cast<size_t>(k)];
      q[k].position = q[k].position * unitsPerPixel;
    }
    vb.AddQuad(q[0], q[1], q[2], q[3]);
  }
}

}  // namespace host
