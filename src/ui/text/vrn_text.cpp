/*
 * Shows localized text in two stages. ApplyLocalizedText translates the value, reshapes it for
 * Arabic or Persian and sets font and alignment for the current culture; it starts from the stored
 * value, alignment and font, so repeated calls do not build on each other. OnPopulateMesh then
 * picks a font size for the rectangle, lays the text out and writes its quads. The size it picks
 * stays in _actualFontSize, which the preferred width and height use. OnCreate sets up the design
 * that both stages start from.
 */
#include "ui/text/vrn_text.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/ui/rect_transform.h"
#include "ui/collections/presentation_collections.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/text/arabic_fixer.h"

namespace fernwake::ui {

using foundation::Localization;

namespace {

// Swaps left and right within the same row; any other anchor comes back as it is.
host::TextAnchor Mirrored(host::TextAnchor anchor) {
  switch (anchor) {
    case host::TextAnchor::UpperLeft: return host::TextAnchor::UpperRight;
    case host::TextAnchor::UpperRight: return host::TextAnchor::UpperLeft;
    case host::TextAnchor::MiddleLeft: return host::TextAnchor::MiddleRight;
    case host::TextAnchor::MiddleRight: return host::TextAnchor::MiddleLeft;
    case host::TextAnchor::LowerLeft: return host::TextAnchor::LowerRight;
    case host::TextAnchor::LowerRight: return host::TextAnchor::LowerLeft;
    default: return anchor;
  }
}

// Gives -1 for a size that is not in the list, which ChooseFontSize handles through its loop
// bounds.
int IndexOf(FontSize size) {
  const auto& sizes = VRNText::ValidFontSizes;
  const auto it = std::find(sizes.begin(), sizes.end(), size);
  return it == sizes.end() ? -1 : static_cast<int>(it - sizes.begin());
}

}  // namespace

VRNText::VRNText(VRNTextSettings settings)
    : _localizedTextKey(settings.localizedTextKey),
      _toUpper(settings.toUpper),
      _adjustAlignment(settings.adjustAlignment),
      _dynamicFontSize(settings.dynamicFontSize),
      _fontSize(settings.fontSize),
      _minFontSize(settings.minFontSize),
      _initial(std::move(settings)) {}

void VRNText::SetDesignedAlignment(host::TextAnchor anchor) {
  // Stored in the design too, so that an OnCreate still to come applies this anchor and not the
  // one from the constructor.
  _initial.alignment = anchor;
  _originalAlignment = anchor;
  SetAlignment(anchor);
  if (_localizedStringSet) ApplyLocalizedText();
}

void VRNText::OnCreate() {
  host::Text::OnCreate();
  // The text as designed.
  SetFont(_initial.font);
  SetAlignment(_initial.alignment);
  if (_fontSize != FontSize::None) SetFontSize(static_cast<int>(_fontSize));
  _initial.font.reset();
  _originalAlignment = alignment();
  // Without a size step the text keeps the size it was made with, never a size of 0.
  _actualFontSize = _fontSize == FontSize::None ? fontSize() : static_cast<int>(_fontSize);
  // Must be taken before ApplyLocalizedText runs, which may replace the current font with one for
  // the culture.
  _defaultFont = font();
  // A value code gave while the text slept (made under an inactive popup) was applied before the
  // design above replaced its font and alignment: apply it again over the design.
  if (_localizedStringSet) ApplyLocalizedText();
}

void VRNText::OnFirstFrame() {
  host::Text::OnFirstFrame();
  // A value given by code before now wins over the key.
  if (_localizedTextKey.empty() || _localizedStringSet) return;
  _localizedString = Localization::Key(_localizedTextKey);
  _localizedStringSet = true;
  ApplyLocalizedText();
}

void VRNText::SetLocalizedString(foundation::LocalizedString value) {
  _localizedString = std::move(value);
  // Set for a null value as well, so a text cleared by code before its first frame is not filled
  // from the key.
  _localizedStringSet = true;
  ApplyLocalizedText();
}

void VRNText::ApplyLocalizedText() {
  if (!_localizedString) {
    SetText("");
    return;
  }
  foundation::LocalizedString value = _localizedString;
  if (_toUpper) value = Localization::ToUpper(value);
  std::string text = value->Translate();
  const auto culture = Localization::CurrentCulture();
  // Comes after translation and upper-casing because it leaves the text in visual order. A culture
  // that passes this test with another language code keeps its text as translated.
  if (Localization::IsCurrentCultureArabic() && culture) {
    const std::string& language = culture->Info().twoLetterIsoLanguageName;
    if (language == Localization::ArabicTwoLetterISOIdentifier) {
      text = ArabicFixer::Fix(text, supportRichText());
    } else if (language == Localization::FarsiTwoLetterISOIdentifier) {
      text = PersianFixer::Fix(text, supportRichText());
    }
  }
  if (_adjustAlignment) {
    if (!_originalAlignment) _originalAlignment = alignment();
    const bool rightToLeft = culture && culture->Info().isRightToLeft;
    // Mirrors the stored anchor, not the current one, which may be mirrored already: UpperLeft
    // gives UpperRight on each call instead of flipping back on the second. The test is the
    // culture's direction, so a right-to-left language that is not reshaped above is still
    // mirrored.
    SetAlignment(rightToLeft ? Mirrored(*_originalAlignment) : *_originalAlignment);
  }
  SetFont(FontAssetCollection::GetSupportedFont(_defaultFont));
  SetText(std::move(text));
}

// A type without settings in the collection leaves both the look and _textStyleType as they were.
void VRNText::ApplyStyle(TextStyleType type) {
  if (type == TextStyleType::None) return;
  const TextStylePtr settings = TextStyleAssetCollection::GetAsset(type);
  if (!settings) return;
  _textStyleType = type;
  ApplyStyle(*settings);
}

void VRNText::ApplyStyle(const TextStyleSettings& style) {
  SetColor(style.textColor);
  // Any difference in the set of effects removes all three, and the blocks below add them again as
  // gradient, outline, shadow. Adding just a missing gradient would place it after an outline
  // already there. With the same set, the effects are kept and only their values change.
  if (style.hasShadow != static_cast<bool>(_shadow) || style.hasOutline != static_cast<bool>(_outline) ||
      style.hasGradient != static_cast<bool>(_gradient)) {
    // Destroyed at once: the new effects must follow on the object in order.
    if (_gradient) host::DestroyNow(*_gradient);
    if (_outline) host::DestroyNow(*_outline);
    if (_shadow) host::DestroyNow(*_shadow);
    _gradient = nullptr;
    _outline = nullptr;
    _shadow = nullptr;
  }
  if (style.hasGradient) {
    if (!_gradient) _gradient = &gameObject().Add<UITextGradient>();
    _gradient->ChangeGradient(style.gradientTopColor, style.gradientBottomColor, style.gradientColorFadeOffset);
  }
  if (style.hasOutline) {
    if (!_outline) _outline = &gameObject().Add<host::Outline>();
    _outline->SetEffectColor(style.outlineColor);
    _outline->SetEffectDistance(style.outlineSize);
  }
  if (style.hasShadow) {
    if (!_shadow) _shadow = &gameObject().Add<host::Shadow>();
    _shadow->SetEffectColor(style.shadowColor);
    _shadow->SetEffectDistance(style.shadowSize);
  }
}

void VRNText::ApplyFontSize(FontSize size) {
  if (size == FontSize::None) return;
  _fontSize = size;
  SetFontSize(static_cast<int>(size));
  // Updated at once, so that the preferred sizes are measured with the new size before the next
  // mesh is built.
  _actualFontSize = fontSize();
}

// Null without the effect. A pointer kept from here or the next two does not outlive an ApplyStyle
// that changes the set of effects.
UITextGradient* VRNText::gradient() const { return _gradient.get(); }
host::Outline* VRNText::outline() const { return _outline.get(); }
host::Shadow* VRNText::shadow() const { return _shadow.get(); }

// Steps down the list from _fontSize to _minFontSize and returns the first size that fits, or the
// last one tried. With indices 5 and 2 it tries 5, 4, 3 and 2. A minimum not in the list stops at
// index 1; a start not in the list tries nothing and keeps _actualFontSize.
int VRNText::ChooseFontSize(const host::TextGenerationSettings& base, host::Rect rect) {
  if (!_dynamicFontSize) return _fontSize == FontSize::None ? _actualFontSize : static_cast<int>(_fontSize);
  const int from = IndexOf(_fontSize);
  const int to = IndexOf(_minFontSize);
  int chosen = _actualFontSize;
  host::TextGenerator& generator = cachedTextGenerator();
  const float ppu = base.scaleFactor;
  // None is no size to lay out at.
  for (int i = from; i >= std::max(to, 1); --i) {
    host::TextGenerationSettings settings = base;
    settings.fontSize = static_cast<int>(ValidFontSizes[static_cast<size_t>(i)]);
    chosen = settings.fontSize;
    generator.Populate(text(), settings);
    // Extents are in scaled pixels and the rectangle in units: a width of 300 at scale 2 is 150
    // and fits a rectangle 160 wide.
    const host::Rect extents = generator.rectExtents();
    // Either dimension fitting is enough.
    if (extents.width / ppu <= rect.width || extents.height / ppu <= rect.height) break;
  }
  return chosen;
}

void VRNText::OnPopulateMesh(host::VertexBuffer& vb) {
  if (!font() || !font()->HasFace()) return;
  const host::Rect rect = rectTransform().rect();
  host::TextGenerationSettings settings = GetGenerationSettings({rect.width, rect.height});
  _actualFontSize = ChooseFontSize(settings, rect);
  settings.fontSize = _actualFontSize;
  host::TextGenerator& generator = cachedTextGenerator();
  // Needed even after the size search, which lays out nothing when the size is fixed.
  generator.Populate(text(), settings);
  const auto& verts = generator.verts();
  if (verts.empty()) return;
  const float unitsPerPixel = 1.0f / settings.scaleFactor;
  // Glyphs start on the pixel grid: one rounding offset for the whole text keeps their spacing.
  const host::Vector3 first = verts[0].position;
  // Rounded before the division by the scale, while positions are still pixels: a first x of 10.3
  // gives -0.3, and a vertex at 17.8 moves to 17.5.
  const float dx = std::round(first.x) - first.x;
  const float dy = std::round(first.y) - first.y;
  // Takes four vertices per quad; an incomplete group at the end is skipped.
  for (size_t i = 0; i + 3 < verts.size(); i += 4) {
    host::UiVertex q[4];
    for (size_t k = 0; k < 4; ++k) {
      q[k] = verts[i + k];
      q[k].position.x = (q[k].position.x + dx) * unitsPerPixel;
      q[k].position.y = (q[k].position.y + dy) * unitsPerPixel;
      q[k].position.z *= unitsPerPixel;
    }
    vb.AddQuad(q[0], q[1], q[2], q[3]);
  }
}

float VRNText::preferredWidth() const {
  host::TextGenerationSettings settings = GetGenerationSettings({0, 0});
  // Measures at the size last chosen, so with a dynamic size the result follows the latest mesh.
  settings.fontSize = _actualFontSize;
  return _layoutGenerator.GetPreferredWidth(text(), settings) / pixelsPerUnit();
}

float VRNText::preferredHeight() const {
  // Passes the real width, since the height depends on where lines wrap.
  host::TextGenerationSettings settings = GetGenerationSettings({GetPixelAdjustedRect().width, 0});
  settings.fontSize = _actualFontSize;
  return _layoutGenerator.GetPreferredHeight(text(), settings) / pixelsPerUnit();
}

}  // namespace fernwake::ui
