/*
 * Measures the frame rate and shows it in an on-screen label. The first frame builds the overlay
 * and keeps a reference to its text; each later update passes the unscaled delta to Count, which
 * sums time and frames and refreshes the number and colour once the interval is exceeded. Count
 * tolerates a missing label and still updates its own values.
 */
#include "foundation/build/debug_tools.h"

#include <cmath>

#include "host/core/game_object.h"
#include "host/loop/host.h"
#include "host/loop/screen.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/font.h"
#include "host/ui/mesh_effects.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace fernwake::foundation {

LabelColor FPSCounter::ColorFor(int fps) {
  if (fps < 15) return Red;
  if (fps < 25) return Orange;
  if (fps < 45) return Yellow;
  return Green;
}

void FPSCounter::OnFirstFrame() {
  host::GameObject& self = gameObject();
  auto& canvas = self.Add<host::Canvas>();
  canvas.SetRenderMode(host::RenderMode::ScreenSpaceOverlay);
  canvas.SetSortingOrder(SortingOrder);
  auto& scaler = self.Add<host::CanvasScaler>();
  scaler.uiScaleMode = host::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {static_cast<float>(host::Screen::width()), static_cast<float>(host::Screen::height())};
  scaler.matchWidthOrHeight = 0.5f;

  host::GameObject& labelObject = host::GameObject::Create("Label", &self);
  auto& label = labelObject.Add<host::Text>();
  const auto fonts = host::Font::InstalledFontNames();
  // Without an installed font the label's font is not set here.
  if (!fonts.empty()) label.SetFont(host::Font::CreateInstalled(fonts.front()));
  label.SetFontStyle(host::FontStyle::Bold);
  label.SetFontSize(FontSize);
  label.SetColor(_labelColor);
  label.SetText(_labelText);
  auto& shadow = labelObject.Add<host::Shadow>();
  shadow.SetEffectColor({0, 0, 0, 1});
  shadow.SetEffectDistance({1, -1});
  host::RectTransform& rect = label.rectTransform();
  // Anchors and pivot share the top-left corner, so position (0, 0) sits exactly in it.
  rect.SetAnchorMin({0, 1});
  rect.SetAnchorMax({0, 1});
  rect.SetPivot({0, 1});
  rect.SetAnchoredPosition({0, 0});
  _label = &label;
}

void FPSCounter::OnFrame() { Count(host::Host::Get().clocks().unscaledDeltaTime); }

void FPSCounter::Count(float unscaledDeltaTime) {
  _deltaTime += unscaledDeltaTime;
  _timer += unscaledDeltaTime;
  ++_frameCount;
  if (_timer <= UpdateFPSInterval) return;
  // Keeps the overshoot so refreshes stay on pace, while _deltaTime holds the full time of the
  // counted frames. Four frames of 0.03 s reach 0.12: 0.02 stays in the timer and the rate is 4 /
  // 0.12, shown as 33.
  _timer = std::fmod(_timer, UpdateFPSInterval);
  // A non-finite delta (a broken clock) would leave the interval timer unusable for good.
  if (!std::isfinite(_timer)) _timer = 0;
  // Approximate zero as the engine's float comparison: a few ulps around 0.
  const bool deltaIsZero = std::fabs(_deltaTime) < 1e-6f;
  // Returning here keeps the sums, so these frames count towards the next refresh.
  if (_frameCount <= 0 || deltaIsZero) return;
  const double rate = static_cast<double>(_frameCount) / static_cast<double>(_deltaTime);
  // A NaN or negative rate (from a broken delta) has no integer value: show 0.
  _fps = !(rate > 0) ? 0 : rate >= 2147483647.0 ? INT32_MAX : static_cast<int>(rate);
  _labelText = std::to_string(_fps);
  host::Text* label = _label.get();
  if (label != nullptr) label->SetText(_labelText);
  const LabelColor color = ColorFor(_fps);
  if (!(color == _labelColor)) {
    _labelColor = color;
    ++_colorChanges;
    if (label != nullptr) label->SetColor(color);
  }
  // Clearing the sum also drops a NaN or infinite delta, so one bad frame spoils a single reading.
  _deltaTime = 0;
  _frameCount = 0;
}

}  // namespace fernwake::foundation
