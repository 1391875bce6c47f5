#pragma once
// The text component of the user interface: a host text that shows a localized value it
// translates itself (or the translation of a key set on it, at its first frame), optionally in
// upper case, reshaped and reordered for Arabic and Persian, with its horizontal alignment mirrored
// for right-to-left cultures, in fixed font-size steps and, when asked, shrunk step by step until
// it fits. Callers give it values, never raw strings.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "foundation/text/localized_string.h"
#include "host/ui/mesh_effects.h"
#include "host/ui/text.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ports/content.h"
#include "ui/text/text_style.h"

namespace fernwake::ui {


// Point sizes of the size steps.
enum class FontSize : int {
  None = 0, Size18 = 18, Size22 = 22, Size30 = 30, Size40 = 40, Size50 = 50, Size60 = 60, Size80 = 80,
  Size96 = 96, Size150 = 150,
};

struct VRNTextSettings {
  // Shown when code gives no value before the first frame.
  std::string localizedTextKey{};
  bool toUpper = false;
  // Mirror the horizontal alignment for right-to-left cultures.
  bool adjustAlignment = true;
  // Shrink from fontSize down to minFontSize until the text fits.
  bool dynamicFontSize = false;
  FontSize fontSize = FontSize::None;
  FontSize minFontSize = FontSize::None;
  // The host text's own settings as designed.
  std::shared_ptr<host::Font> font{};
  host::TextAnchor alignment = host::TextAnchor::UpperLeft;
};

class VRNText : public host::Text {
 public:
  // Every step, ascending, None first.
  static constexpr std::array<FontSize, 10> ValidFontSizes{
      FontSize::None,   FontSize::Size18, FontSize::Size22, FontSize::Size30, FontSize::Size40,
      FontSize::Size50, FontSize::Size60, FontSize::Size80, FontSize::Size96, FontSize::Size150};

  explicit VRNText(VRNTextSettings settings = {});

  const foundation::LocalizedString& LocalizedString() const { return _localizedString; }
  // Stores the value and shows it at once.
  void SetLocalizedString(foundation::LocalizedString value);
  // Translates and shows the current value (again), fixing alignment and font for the culture.
  void ApplyLocalizedText();
  // Replaces the alignment as designed: mirrored for right-to-left cultures like the authored one.
  void SetDesignedAlignment(host::TextAnchor anchor);

  // None does nothing, and so does a type the collection lacks; otherwise the type is kept and its
  // settings applied.
  void ApplyStyle(TextStyleType type);
  // Colour, then the effects: when the style wants a different set of them than the text has, all
  // are destroyed and made again, so they always act in the order gradient, outline, shadow.
  void ApplyStyle(const TextStyleSettings& settings);
  TextStyleType textStyleType() const { return _textStyleType; }

  // None does nothing; otherwise the preferred size and the host size become the step.
  void ApplyFontSize(FontSize size);
  FontSize fontSizeStep() const { return _fontSize; }
  FontSize minFontSize() const { return _minFontSize; }
  bool dynamicFontSize() const { return _dynamicFontSize; }
  // The size of the last mesh, which layout queries measure at.
  int actualFontSize() const { return _actualFontSize; }
  // Used from the next apply on.
  void SetDefaultFont(std::shared_ptr<host::Font> font) { _defaultFont = std::move(font); }
  const std::shared_ptr<host::Font>& defaultFont() const { return _defaultFont; }

  // The effects a style added (none when it did not).
  UITextGradient* gradient() const;
  host::Outline* outline() const;
  host::Shadow* shadow() const;

  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnPopulateMesh(host::VertexBuffer& vertices) override;

 private:
  int ChooseFontSize(const host::TextGenerationSettings& settings, host::Rect rect);

  std::string _localizedTextKey;
  bool _toUpper;
  bool _adjustAlignment;
  bool _dynamicFontSize;
  FontSize _fontSize;
  FontSize _minFontSize;
  TextStyleType _textStyleType = TextStyleType::None;
  host::Ref<host::Shadow> _shadow;
  host::Ref<host::Outline> _outline;
  host::Ref<UITextGradient> _gradient;
  foundation::LocalizedString _localizedString;
  bool _localizedStringSet = false;
  int _actualFontSize = 0;
  std::optional<host::TextAnchor> _originalAlignment;
  std::shared_ptr<host::Font> _defaultFont;
  VRNTextSettings _initial;
  mutable host::TextGenerator _layoutGenerator;
};

}  // namespace fernwake::ui
