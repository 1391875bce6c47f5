// A running press taken over by another object: the drag that began on a list item goes on as a
// drag of what appeared under the finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/input/event_handlers.h"
#include "host/input/event_system.h"
#include "host/input/pointer_module.h"
#include "host/input/ui_raycaster.h"
#include "host/testing/headless_host.h"
#include "host/testing/input_script.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "support/overlay_canvas_scene.h"

namespace host {
namespace {

std::vector<std::string> gTakeoverCalls;

// Hears every press and drag call; with `takesOver`, takes the running press over when a pointer
// enters it, as the placement preview does.
class PressRecorder : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
 public:
  bool takesOver = false;

  void OnPointerDown(PointerData&) override { Note("down"); }
  void OnPointerUp(PointerData&) override { Note("up"); }
  void OnPointerClick(PointerData&) override { Note("click"); }
  void OnPointerEnter(PointerData& data) override {
    if (!takesOver) return;
    Note(PointerModule::TakeOverPress(data, gameObject()) ? "took over" : "refused");
    pressHit = data.pointerPressRaycast.gameObject.get();
  }
  void OnBeginDrag(PointerData&) override { Note("begin"); }
  void OnDrag(PointerData&) override { Note("drag"); }
  void OnEndDrag(PointerData&) override { Note("end"); }

  GameObject* pressHit = nullptr;

 private:
  void Note(const char* what) { gTakeoverCalls.push_back(std::string(what) + " " + gameObject().name); }
};

// A 1080 x 1920 overlay canvas: Item, a 200 x 200 image centred at (340, 960) on the screen, and
// Preview, a 200 x 200 image centred at (740, 960) that takes presses over, inactive until a test
// shows it.
struct TakeoverFixture : host::testing::OverlayCanvasScene {
  TakeoverFixture() {
    gTakeoverCalls.clear();
    AddPointerInput();
    for (auto [o, x] : {std::pair{&item, -200.0f}, std::pair{&previewObject, 200.0f}}) {
      o->Add<Image>();
      RectTransform::Ensure(*o).SetSizeDelta({200, 200});
      RectTransform::Ensure(*o).SetAnchoredPosition({x, 0});
    }
    item.Add<PressRecorder>();
    preview.takesOver = true;
    previewObject.SetActive(false);
    fx.Step();
  }

  GameObject& item = GameObject::Create("Item", &canvasObject);
  GameObject& previewObject = GameObject::Create("Preview", &canvasObject);
  PressRecorder& preview = previewObject.Add<PressRecorder>();

  const Vector2 onItem{340, 960};
  const Vector2 between{540, 960};
  const Vector2 onPreview{740, 960};
};

TEST(PressTakeover, ADragFromTheListGoesOnAsADragOfThePreview) {
  struct Case {
    const char* name;
    bool itemGoneFirst;  // the list closes before the preview appears, as the warehouse popup does
    std::vector<std::string> calls;
  } cases[] = {
      {"the item still there hears its press and drag end",
       false,
       {"down Item", "begin Item", "drag Item", "up Item", "end Item", "begin Preview", "took over Preview",
        "drag Preview", "drag Preview", "up Preview", "end Preview"}},
      {"the item gone, the press still runs",
       true,
       {"down Item", "begin Item", "drag Item", "begin Preview", "took over Preview", "drag Preview", "drag Preview",
        "up Preview", "end Preview"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakeoverFixture ui;
    ui.input.Down(ui.onItem);
    ui.input.Move(ui.between);
    if (c.itemGoneFirst) {
      DestroyNow(ui.item);
    }
    ui.previewObject.SetActive(true);
    ui.fx.Step();  // the finger rests while the preview is laid out
    ui.input.Move(ui.onPreview);
    EXPECT_EQ(ui.preview.pressHit, &ui.previewObject) << "the press raycast is the preview's";
    ui.input.Move(ui.onPreview + Vector2{20, 0});
    ui.input.Up();
    EXPECT_EQ(gTakeoverCalls, c.calls);
  }
}

TEST(PressTakeover, OncePerPressAndOnlyWhileAPressRuns) {
  TakeoverFixture ui;
  ui.previewObject.SetActive(true);
  ui.fx.Step();

  // Leaving and entering again in the same press: the second take-over is refused, and the
  // preview keeps the drag it has.
  ui.input.Down(ui.onItem);
  ui.input.Move(ui.between);
  ui.input.Move(ui.onPreview);
  ui.input.Move(ui.between);
  ui.input.Move(ui.onPreview);
  ui.input.Up();
  EXPECT_EQ(gTakeoverCalls,
            (std::vector<std::string>{"down Item", "begin Item", "drag Item", "up Item", "end Item", "begin Preview",
                                      "took over Preview", "drag Preview", "drag Preview", "refused Preview",
                                      "drag Preview", "up Preview", "end Preview"}));

  // A new press may be taken over again; a press that has not begun to drag moves its begin-drag
  // to the new object when the threshold is reached.
  gTakeoverCalls.clear();
  ui.events.pixelDragThreshold = 1000;
  ui.input.Down(ui.onItem);
  ui.input.Move(ui.onPreview);
  ui.events.pixelDragThreshold = 10;
  ui.input.Move(ui.onPreview + Vector2{20, 0});
  ui.input.Up();
  EXPECT_EQ(gTakeoverCalls, (std::vector<std::string>{"down Item", "up Item", "took over Preview", "begin Preview",
                                                      "drag Preview", "up Preview", "end Preview"}))
      << "no click either: the press began elsewhere";

  // A hovering mouse has no press to hand over.
  gTakeoverCalls.clear();
  InputState::SetTouches({});
  InputState::SetMouse(ui.between, false);
  ui.fx.Step();
  InputState::SetMouse(ui.onPreview, false);
  ui.fx.Step();
  EXPECT_EQ(gTakeoverCalls, (std::vector<std::string>{"refused Preview"}));
}

}  // namespace
}  // namespace host
