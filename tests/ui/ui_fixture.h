#pragma once
// The scene the UI tests run in: a headless host, a root canvas to put elements under, and the
// scene's timing view over a Timing of its own (every clock at scale 1 until a test changes it).
//
//   UiFixture ui;                              // frames of 0.25 s
//   host::GameObject& button = ui.Element("Button");
//   ui.fx.Step(2);

#include <string>

#include "foundation/routines/action_invoker.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "foundation/time/timing_view.h"
#include "host/core/game_object.h"
#include "host/math/curve.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"

namespace fernwake::ui::testing {

class UiFixture {
 public:
  explicit UiFixture(float frameDelta = 0.25f) : fx(frameDelta) { timingView.Initialize(&timing); }
  ~UiFixture() { foundation::ActionInvoker::ResetForTesting(); }
  UiFixture(const UiFixture&) = delete;
  UiFixture& operator=(const UiFixture&) = delete;

  // A UI element (with a rect transform) under the root canvas, or under `parent`.
  host::GameObject& Element(const std::string& name, host::GameObject* parent = nullptr) {
    host::GameObject& object = host::GameObject::Create(name, parent != nullptr ? parent : &canvasObject);
    host::RectTransform::Ensure(object);
    return object;
  }

  host::HeadlessHost fx;
  // The time groups read the trusted clock; a still one keeps the device clock (and its warning) out.
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 1, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockInstalled{clock};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  host::GameObject& canvasObject = host::GameObject::Create("Canvas");
  host::Canvas& canvas = canvasObject.Add<host::Canvas>();
  foundation::TimingView& timingView = host::GameObject::Create("TimingView").Add<foundation::TimingView>();
};

// A curve whose value is its time on 0..span (1 by default), so a track's written value shows its
// normalised time.
inline host::AnimationCurve Linear(host::CurveWrapMode postWrap = host::CurveWrapMode::Clamp, float span = 1) {
  host::AnimationCurve curve({host::Keyframe{0, 0, 1, 1}, host::Keyframe{span, span, 1, 1}});
  curve.postWrapMode = postWrap;
  return curve;
}

}  // namespace fernwake::ui::testing
