#pragma once
// The three hands the tutorial views point with: an arrow and a tapping hand that follow one
// target every frame and cut a hole of its size into the full-screen mask, and a swiping hand that
// slides again and again between two positions. They sit on the UI canvas over everything else and
// are shared by every tutorial view: whoever showed a pointer last owns it, and a hide by anyone
// else leaves it as it is. While any blocker is registered a pointer keeps its state but is not
// drawn; a blocker registered twice must be unregistered twice.
//
// A target is a UI element seen by the UI camera, a UI element in the island's world space, or a
// sprite object on the island (both seen by the island camera). Positions go from the target's
// camera to the screen and back into the UI camera's world (screen pixels on an overlay canvas). A target that is destroyed while the
// pointer follows it hides the pointer (logged once) until the next show gives it a new target.
//
// The component's object stays active (it runs the routines); `_visual` is what shows and hides.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/curve.h"
#include "host/math/vector.h"
#include "host/render/camera.h"
#include "host/render/sprite.h"
#include "host/routines/routine.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/small_widgets.h"

namespace fernwake::views {

class BaseIslandView;

// What the arrow, tapping and swiping hands share: owner, showing flag, blockers, the visible part.
class TutorialPointer : public host::Behaviour {
 public:
  // Authored. The part that shows (the pointer graphic with its holder); the canvas whose scale
  // turns screen pixels into canvas units.
  host::Ref<host::GameObject> _visual;
  host::Ref<host::RectTransform> _pointerOffset;
  host::Ref<host::Canvas> _referenceCanvas;

  // Keeps the camera and hides completely.
  void Initialize(host::Camera* uiCamera);
  // Hides completely when the caller owns the pointer; anyone else changes nothing.
  void Hide(const void* owner);
  void RegisterBlocker(const void* blocker);
  void UnregisterBlocker(const void* blocker);

  const void* Owner() const { return _owner; }
  bool IsShowing() const { return _showing; }
  // Drawn now: showing and not blocked.
  bool IsVisible() const;
  size_t BlockerCount() const { return _blockers.size(); }
  host::Vector3 DefaultPointerOffset() const { return _defaultPointerOffset; }
  void SetDefaultPointerOffset(host::Vector3 offset) { _defaultPointerOffset = offset; }

 protected:
  explicit TutorialPointer(host::Vector3 defaultOffset) : _defaultPointerOffset(defaultOffset) {}
  void OnDestroy() override;
  // Owner, showing, visibility, rotation and the graphic's offset of a show.
  void BeginShow(const void* owner, float rotation, std::optional<host::Vector3> offset, bool hideArrow);
  virtual void HideCompletely();
  void StartFollowing(host::Routine routine);
  void StopFollowing();
  // A world point seen by `camera` as a point in the UI camera's world, depth 0.
  host::Vector3 ToUiWorld(const host::Camera* camera, host::Vector3 world) const;
  host::Camera* UiCamera() const { return _uiCamera.get(); }
  // The camera whose world the UI is laid out in; none for an overlay canvas (screen pixels).
  host::Camera* UiWorldCamera() const;

 private:
  void SetVisualActive(bool active);

  host::Vector3 _defaultPointerOffset;
  host::Ref<host::Camera> _uiCamera;
  std::optional<host::Routine> _followTransformRoutine;
  const void* _owner = nullptr;
  bool _showing = false;
  std::vector<const void*> _blockers;
};

// Points at one target and cuts it out of the mask. Offset by default (0, 60, 0).
class TutorialArrowPointer : public TutorialPointer {
 public:
  using Action = std::function<void()>;
  static constexpr host::Vector3 DefaultOffset{0, 60, 0};
  static constexpr const char* TargetLostLog = "[TutorialPointer] The target went; the pointer hides until it is shown again";

  // Authored: the full-screen mask with its cut-out.
  host::Ref<ui::widgets::MaskView> _maskView;

  TutorialArrowPointer() : TutorialArrowPointer(DefaultOffset) {}

  // A UI element seen by the UI camera.
  void Show(const void* owner, host::RectTransform* target, float rotation, std::optional<host::Vector3> offset,
            bool clickableMask, bool isImageActive, bool isImageClickable, Action onMaskClicked, bool hideArrow);
  // A UI element in the island's world space.
  void ShowOnIsland(const void* owner, BaseIslandView* islandView, host::RectTransform* target, float rotation,
                    std::optional<host::Vector3> offset, bool clickableMask, bool isImageActive, bool isImageClickable,
                    Action onMaskClicked, bool hideArrow);
  // A sprite object on the island.
  void ShowOnIsland(const void* owner, BaseIslandView* islandView, host::Transform* target,
                    std::shared_ptr<const host::Sprite> sprite, float rotation, std::optional<host::Vector3> offset,
                    bool clickableMask, bool isImageActive, bool isImageClickable, Action onMaskClicked,
                    bool hideArrow);

  // One step of following: places the pointer and sizes the mask; false once the target went.
  bool Follow();

 protected:
  explicit TutorialArrowPointer(host::Vector3 defaultOffset) : TutorialPointer(defaultOffset) {}
  void HideCompletely() override;
  // Ends the following and takes the mask down with it.
  void OnDestroy() override;
  // Between owner and visibility: the tapping hand starts its animation here.
  virtual void OnShowing() {}

 private:
  enum class TargetKind : uint8_t { UI, Sprite };
  // What the next ShowTarget shows besides its target: the mask's settings and the sprite.
  void KeepShowSettings(bool clickableMask, bool isImageActive, bool isImageClickable, Action onMaskClicked,
                        std::shared_ptr<const host::Sprite> sprite);
  void ShowTarget(const void* owner, TargetKind kind, host::Transform* target, host::Camera* targetCamera,
                  float rotation, std::optional<host::Vector3> offset, bool hideArrow);
  host::Routine FollowRoutine();

  TargetKind _targetKind = TargetKind::UI;
  host::Ref<host::Transform> _target;
  host::Ref<host::Camera> _targetCamera;
  std::shared_ptr<const host::Sprite> _sprite;
  bool _clickableMask = false, _isImageActive = false, _isImageClickable = false;
  bool _maskPending = false;
  Action _onMaskClicked;
};

// The arrow pointer with a tapping hand: a single tap or a tap and hold plays while it shows.
// Offset by default (0, 0, 0).
class TutorialTappingPointer final : public TutorialArrowPointer {
 public:
  enum class TappingAnimationMode : int32_t { SingleTap = 0, TapAndHold = 1 };

  host::Ref<ui::tweening::Tweener> _singleTapTweener;
  host::Ref<ui::tweening::Tweener> _tapAndHoldTweener;

  TutorialTappingPointer() : TutorialArrowPointer(host::Vector3{0, 0, 0}) {}

  void Show(const void* owner, host::RectTransform* target, float rotation, std::optional<host::Vector3> offset,
            bool clickableMask, bool isImageActive, bool isImageClickable, Action onMaskClicked, bool hideArrow,
            TappingAnimationMode mode);
  void ShowOnIsland(const void* owner, BaseIslandView* islandView, host::RectTransform* target, float rotation,
                    std::optional<host::Vector3> offset, bool clickableMask, bool isImageActive, bool isImageClickable,
                    Action onMaskClicked, bool hideArrow, TappingAnimationMode mode);
  void ShowOnIsland(const void* owner, BaseIslandView* islandView, host::Transform* target,
                    std::shared_ptr<const host::Sprite> sprite, float rotation, std::optional<host::Vector3> offset,
                    bool clickableMask, bool isImageActive, bool isImageClickable, Action onMaskClicked,
                    bool hideArrow, TappingAnimationMode mode);

 protected:
  void OnShowing() override;
  void HideCompletely() override;

 private:
  TappingAnimationMode _mode = TappingAnimationMode::SingleTap;
};

// Slides from one position to another, resting half the loop delay at each end.
class TutorialSwipingPointer final : public TutorialPointer {
 public:
  // Ease in and out from (0, 0) to (1, 1) unless the scene sets another.
  host::AnimationCurve _moveCurve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);

  TutorialSwipingPointer() : TutorialPointer(host::Vector3{0, 0, 0}) {}

  // From a UI element to a sprite object on the island. moveSpeed: seconds per slide.
  void ShowUIToWorld(const void* owner, BaseIslandView* islandView, host::RectTransform* from, host::Transform* to,
                     std::shared_ptr<const host::Sprite> toSprite, float rotation, std::optional<host::Vector3> offset,
                     float moveSpeed, float loopDelay);
  void ShowUIToUI(const void* owner, host::RectTransform* from, host::RectTransform* to, float rotation,
                  std::optional<host::Vector3> offset, float moveSpeed, float loopDelay);

  // Where the slide is at time t of its loop, between the two positions.
  host::Vector3 PositionAt(float t, host::Vector3 from, host::Vector3 to) const;
  // The time within the loop.
  float LoopTime() const { return _time; }

 private:
  struct Source {
    host::Ref<host::Transform> transform;
    host::Ref<host::Camera> islandCamera;  // none: a UI element
    std::shared_ptr<const host::Sprite> sprite;
  };
  void ShowSlide(const void* owner, Source from, Source to, float rotation, std::optional<host::Vector3> offset,
                 float moveSpeed, float loopDelay);
  std::optional<host::Vector3> Position(const Source& source) const;
  host::Routine SlideRoutine();

  Source _from, _to;
  float _moveSpeed = 1, _loopDelay = 0, _time = 0;
};

// The three pointers' scene tree with stand-in art (an arrow, a hand, a swiping hand) and the mask
// the first two cut out, under `parent`, each hidden. The masks go under `maskParent` when given,
// so that something can lie between a mask and its pointer.
struct TutorialPointers {
  TutorialArrowPointer* arrow;
  TutorialTappingPointer* tapping;
  TutorialSwipingPointer* swiping;
  static TutorialPointers Build(host::GameObject& parent, host::Canvas* referenceCanvas,
                                host::GameObject* maskParent = nullptr);
};

}  // namespace fernwake::views
