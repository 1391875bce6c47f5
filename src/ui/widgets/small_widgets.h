#pragma once
// Small views: the level number label, the tutorial mask with its cut-out, an invisible raycast
// target, and the level bar's bubble that tells how much XP the next level needs.

#include <functional>
#include <optional>

#include "economy/state/game_state.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/input/event_handlers.h"
#include "host/math/vector.h"
#include "host/routines/routine.h"
#include "host/ui/graphic.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui::widgets {

class LevelLabelView : public host::Behaviour {
 public:
  explicit LevelLabelView(host::Ref<VRNText> levelLabel = {}) : _levelLabel(levelLabel) {}
  void Initialize(int level);

 private:
  host::Ref<VRNText> _levelLabel;
};

struct MaskViewSettings {
  // The cut-out.
  host::Ref<host::RectTransform> rectTransform{};
  // The four images around it.
  host::Ref<host::Image> top{}, bottom{}, left{}, right{};
  // The image of the cut-out.
  host::Ref<host::Image> mask{};
};

// Darkens the screen around a cut-out; the four images around it can block touches outside it.
// A tap on a clickable cut-out runs the action; taps on the sides, which may sit below the view,
// never do.
class MaskView : public host::Behaviour, public host::IPointerClickHandler {
 public:
  using Action = std::function<void()>;

  explicit MaskView(MaskViewSettings settings = {}) : _s(settings) {}

  // Sizes the cut-out, keeps the action and activates the mask; the images show with
  // isImageActive, the cut-out takes touches with isImageClickable, and the surroundings block
  // touches with clickable.
  void Show(host::Vector2 size, bool clickable, bool isImageActive, bool isImageClickable, Action onMaskClicked);
  // Sizes the cut-out only (a mask that follows a moving target).
  void Resize(host::Vector2 size);
  // Whether the four surrounding images receive raycasts.
  void SetClickable(bool clickable);
  void Hide();
  // Wired to the cut-out's click.
  void OnClicked();
  // A click that lands on the cut-out itself.
  void OnPointerClick(host::PointerData& data) override;

 private:
  MaskViewSettings _s;
  Action _onMaskClicked;
};

// A graphic that draws nothing and receives raycasts: it makes an area touchable.
class GraphicRaycastTarget : public host::Graphic {
 protected:
  void OnCreate() override;
  void OnPopulateMesh(host::VertexBuffer& vertices) override;
};

struct XPNeededViewSettings {
  host::Ref<VRNText> text{};
  host::Ref<tweening::Tweener> showTweener{};
  host::Ref<tweening::Tweener> hideTweener{};
};

// Opens on a tap with the XP the next level needs and closes by itself after 3 s (scaled), or at
// the next tap.
class XPNeededView : public host::Behaviour {
 public:
  static constexpr double AutoHideSeconds = 3;

  explicit XPNeededView(XPNeededViewSettings settings = {}) : _s(settings) {}

  // The game state must outlive the view.
  void Initialize(const economy::GameState& gameState);
  void Show();
  void Hide(bool animated);
  // Wired to the bubble's click.
  void OnClicked();
  bool IsShowing() const { return _isShowing; }

 protected:
  void OnDisable() override;

 private:
  void StopAutoHide();
  host::Routine HideAfterDelayRoutine();

  XPNeededViewSettings _s;
  const economy::GameState* _gameState = nullptr;
  bool _isShowing = false;
  std::optional<host::Routine> _hideAfterDelayRoutine;
};

}  // namespace fernwake::ui::widgets
