/*
 * Shows the tutorial's pointing hands and keeps them on their targets while the targets move. A
 * show call stores its settings, takes the pointer over for the caller and starts a routine that,
 * once a frame, works out the target's place again and moves the pointer's object there. The arrow
 * and the tapping hand also size a mask around the target, while the swiping hand runs a looped
 * slide between two places. All of them rest on the same base state: the owner, the showing flag,
 * the blocker list and the handle of the running routine. Build makes the objects, and Initialize
 * must then supply the UI camera before the first show.
 */
#include "views/tutorials/tutorial_pointers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/loop/screen.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "popups/template_parts.h"
#include "views/island/island_view.h"

namespace fernwake::views {

namespace {

// Screen pixels of a world point seen by the camera; without a camera the point already is one.
host::Vector3 ToScreen(const host::Camera* camera, host::Vector3 world) {
  return camera != nullptr ? camera->WorldToScreenPoint(world) : world;
}

// The camera that draws the canvas the rectangle lies on, none when that canvas lays out in screen
// pixels, or `fallback` when the canvas does not say (no canvas, a world canvas without a camera).
const host::Camera* CanvasCamera(const host::RectTransform& rect, const host::Camera* fallback) {
  host::Canvas* canvas = host::Canvas::EnabledCanvasAbove(rect.gameObject());
  if (canvas == nullptr) return fallback;
  const host::Canvas& root = canvas->rootCanvas();
  if (root.renderMode() == host::RenderMode::ScreenSpaceOverlay) return nullptr;
  if (const host::Camera* camera = root.worldCamera.get()) return camera;
  // A camera-space canvas without a camera ends here with null, so its corners are taken as screen
  // pixels; the fallback serves only a world canvas.
  return root.renderMode() == host::RenderMode::WorldSpace ? fallback : nullptr;
}

float ScreenHeight(const host::Camera* camera) {
  return camera != nullptr ? camera->pixelRect().height : static_cast<float>(host::Screen::height());
}

// The sprite's size and centre offset in world units on the object, scaled as it is drawn.
host::Bounds SpriteBounds(const host::Transform& object, const host::Sprite* sprite) {
  if (sprite == nullptr) return {};
  const host::Bounds local = sprite->bounds();
  const host::Vector3 scale = object.lossyScale();
  const host::Vector3 size = local.size();
  // The centre offset is scaled along with the size, so a sprite of 2 by 1 units on an object
  // scaled by 3 gives 6 by 3. Depth is dropped and the object's rotation is not applied.
  return host::Bounds(host::Vector3{local.center.x * scale.x, local.center.y * scale.y, 0},
                      host::Vector3{size.x * scale.x, size.y * scale.y, 0});
}

}  // namespace

// ---- the shared part ----

void TutorialPointer::Initialize(host::Camera* uiCamera) {
  _uiCamera = uiCamera;
  // This is the virtual hide, so it also ends a show in progress, whoever owns it.
  HideCompletely();
}

void TutorialPointer::Hide(const void* owner) {
  // A hide clears the owner, so a second hide from the same view matches nothing and cannot take
  // down a pointer that another view has shown since.
  if (owner == _owner) HideCompletely();
}

void TutorialPointer::RegisterBlocker(const void* blocker) {
  _blockers.push_back(blocker);
  // Only the visual goes off. The routine keeps running and the owner stays, so the pointer is
  // already in the right place when the last blocker leaves.
  SetVisualActive(false);
}

void TutorialPointer::UnregisterBlocker(const void* blocker) {
  // Removes one entry per call, which is what makes double registrations count. An unknown blocker
  // removes nothing.
  const auto it = std::find(_blockers.begin(), _blockers.end(), blocker);
  if (it != _blockers.end()) _blockers.erase(it);
  if (_blockers.empty() && _showing) SetVisualActive(true);
}

// Asks the visual itself and not _showing, which stays true while the pointer is blocked.
bool TutorialPointer::IsVisible() const { return _visual && _visual->activeSelf(); }

void TutorialPointer::OnDestroy() {
  StopFollowing();
  _owner = nullptr;
  _showing = false;
}

void TutorialPointer::BeginShow(const void* owner, float rotation, std::optional<host::Vector3> offset,
                                bool hideArrow) {
  // The new owner replaces the old one without a check; from here on the earlier owner's Hide has
  // no effect.
  _owner = owner;
  _showing = true;
  // With a blocker present the visual stays off, but the rotation and offset below are still
  // applied, and UnregisterBlocker turns the visual on later.
  if (_blockers.empty()) SetVisualActive(true);
  // The rotation goes on the visual and the offset on the holder inside it, so the offset turns
  // with the hand: at 180 degrees an offset of (0, 60, 0) puts the graphic 60 units below the
  // target instead of above it.
  if (_visual) _visual->transform().SetLocalEulerAngles({0, 0, rotation});
  if (_pointerOffset) {
    // Only a missing offset selects the default; an explicit (0, 0, 0) is kept and centres the
    // holder on the target.
    _pointerOffset->SetLocalPosition(offset.value_or(_defaultPointerOffset));
    _pointerOffset->gameObject().SetActive(!hideArrow);
  }
}

// The common end of a show. Overrides add their own cleanup and must call down to this one, or the
// routine and the owner would outlive the hide. It also runs from inside the follow routines when
// a target is lost.
void TutorialPointer::HideCompletely() {
  SetVisualActive(false);
  StopFollowing();
  _owner = nullptr;
  _showing = false;
}

void TutorialPointer::StartFollowing(host::Routine routine) {
  // The previous routine has to end first, or two routines would move the same object each frame.
  StopFollowing();
  // The handle is stored before the start so that a hide from within the routine finds it, even if
  // the first step were to run at once.
  _followTransformRoutine = routine;
  StartRoutine(std::move(routine));
}

void TutorialPointer::StopFollowing() {
  if (!_followTransformRoutine) return;
  StopRoutine(*_followTransformRoutine);
  _followTransformRoutine.reset();
}

host::Vector3 TutorialPointer::ToUiWorld(const host::Camera* camera, host::Vector3 world) const {
  host::Vector3 screen = ToScreen(camera, world);
  host::Vector3 out = screen;
  if (const host::Camera* ui = UiWorldCamera()) {
    // The canvas plane (z 0) in front of the UI camera.
    screen.z = -ui->position().z;
    out = ui->ScreenToWorldPoint(screen);
  }
  out.z = 0;
  return out;
}

host::Camera* TutorialPointer::UiWorldCamera() const {
  // An overlay canvas lays the UI out in screen pixels, whatever camera draws the rest.
  if (const host::Canvas* canvas = _referenceCanvas.get()) {
    const host::Canvas& root = const_cast<host::Canvas*>(canvas)->rootCanvas();
    // Without a camera on the root canvas the UI counts as laid out in pixels too, and ToUiWorld
    // then returns the screen point itself. With no reference canvas at all, the camera from
    // Initialize decides.
    if (root.renderMode() == host::RenderMode::ScreenSpaceOverlay || !root.worldCamera) return nullptr;
  }
  return _uiCamera.get();
}

void TutorialPointer::SetVisualActive(bool active) {
  if (_visual && _visual->activeSelf() != active) _visual->SetActive(active);
}

// ---- arrow and tapping hand ----

void TutorialArrowPointer::KeepShowSettings(bool clickableMask, bool isImageActive, bool isImageClickable,
                                            Action onMaskClicked, std::shared_ptr<const host::Sprite> sprite) {
  // The options are kept as members because the mask gets them only in the first Follow step, when
  // the size of the hole is known.
  _clickableMask = clickableMask;
  _isImageActive = isImageActive;
  _isImageClickable = isImageClickable;
  _onMaskClicked = std::move(onMaskClicked);
  _sprite = std::move(sprite);
}

void TutorialArrowPointer::Show(const void* owner, host::RectTransform* target, float rotation,
                                std::optional<host::Vector3> offset, bool clickableMask, bool isImageActive,
                                bool isImageClickable, Action onMaskClicked, bool hideArrow) {
  KeepShowSettings(clickableMask, isImageActive, isImageClickable, std::move(onMaskClicked), nullptr);
  // The camera passed here is only a fallback; Follow asks the target's own canvas each frame.
  ShowTarget(owner, TargetKind::UI, target, UiWorldCamera(), rotation, offset, hideArrow);
}

void TutorialArrowPointer::ShowOnIsland(const void* owner, BaseIslandView* islandView, host::RectTransform* target,
                                        float rotation, std::optional<host::Vector3> offset, bool clickableMask,
                                        bool isImageActive, bool isImageClickable, Action onMaskClicked,
                                        bool hideArrow) {
  KeepShowSettings(clickableMask, isImageActive, isImageClickable, std::move(onMaskClicked), nullptr);
  host::Camera* camera = islandView != nullptr ? islandView->IslandCamera() : nullptr;
  // A missing island view or camera is turned into a null target, so ShowTarget handles all these
  // cases in one place.
  ShowTarget(owner, TargetKind::UI, camera != nullptr ? target : nullptr, camera, rotation, offset, hideArrow);
}

void TutorialArrowPointer::ShowOnIsland(const void* owner, BaseIslandView* islandView, host::Transform* target,
                                        std::shared_ptr<const host::Sprite> sprite, float rotation,
                                        std::optional<host::Vector3> offset, bool clickableMask, bool isImageActive,
                                        bool isImageClickable, Action onMaskClicked, bool hideArrow) {
  KeepShowSettings(clickableMask, isImageActive, isImageClickable, std::move(onMaskClicked), std::move(sprite));
  host::Camera* camera = islandView != nullptr ? islandView->IslandCamera() : nullptr;
  // Reads _sprite, not the parameter, which KeepShowSettings has just taken over by move; the
  // order of these two calls matters. A null sprite counts as a missing target.
  ShowTarget(owner, TargetKind::Sprite, camera != nullptr && _sprite ? target : nullptr, camera, rotation, offset,
             hideArrow);
}

void TutorialArrowPointer::ShowTarget(const void* owner, TargetKind kind, host::Transform* target,
                                      host::Camera* targetCamera, float rotation, std::optional<host::Vector3> offset,
                                      bool hideArrow) {
  if (target == nullptr) {
    // A show without a target acts as a hide for the owner; a caller that does not own the pointer
    // returns without hiding it.
    if (owner == Owner()) HideCompletely();
    return;
  }
  _targetKind = kind;
  _target = target;
  _targetCamera = targetCamera;
  // Set on every show, so a new show over a running one hands the mask its new options instead of
  // only resizing it.
  _maskPending = true;
  BeginShow(owner, rotation, offset, hideArrow);
  // Comes after BeginShow, so the visual is already on, unless blocked, when a subclass starts its
  // animation.
  OnShowing();
  StartFollowing(FollowRoutine());
}

bool TutorialArrowPointer::Follow() {
  host::Transform* target = _target.get();
  const host::Camera* camera = _targetCamera.get();
  // A UI target can do without a camera, since its canvas may lay out in pixels, but a sprite
  // needs one to reach the screen. Calling Follow with nothing shown takes this path as well.
  if (target == nullptr || (_targetKind == TargetKind::Sprite && camera == nullptr)) {
    host::EngineLog::Warning(TargetLostLog);
    HideCompletely();
    return false;
  }
  host::Vector3 point;
  host::Vector2 screenSize;
  if (_targetKind == TargetKind::UI) {
    // The cast holds because the UI kind is set only by the two shows that take a RectTransform. A
    // new caller of ShowTarget has to keep that pairing.
    auto* rect = static_cast<host::RectTransform*>(target);
    // The target's own canvas says how its corners reach the screen: a popup's canvas is drawn by
    // the UI camera while the pointer's may lay out in screen pixels, and the other way round.
    camera = CanvasCamera(*rect, camera);
    const std::array<host::Vector3, 4> corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonal, so their midpoint is the centre wherever the pivot lies. With
    // screen corners (100, 200) and (300, 260) the size below is 200 by 60 pixels.
    point = (corners[0] + corners[2]) * 0.5f;
    const host::Vector3 size = ToScreen(camera, corners[2]) - ToScreen(camera, corners[0]);
    screenSize = {size.x, size.y};
  } else {
    const host::Bounds bounds = SpriteBounds(*target, _sprite.get());
    const host::Vector3 size = bounds.size();
    // Half the height is added to the object's position, which is the sprite's middle when its
    // pivot sits at the bottom centre: an object at y 5 with a sprite 2 units high gives y 6. The
    // sprite's own centre offset is not used here.
    point = target->position() + host::Vector3{0, size.y / 2, 0};
    // An orthographic camera shows twice its orthographicSize from bottom to top. With size 5, a
    // sprite 2 units high fills 2 / 10 of the view, which is 216 pixels on a height of 1080. A
    // size of 0 gives height 0 instead of a division by zero.
    const float height =
        camera->orthographicSize > 0 ? size.y / (2 * camera->orthographicSize) * ScreenHeight(UiCamera()) : 0;
    // The width follows from the sprite's proportions: 3 by 2 units at 216 pixels high gives 324
    // pixels. The test keeps a flat sprite from dividing by zero.
    screenSize = {size.y > 0 ? height * size.x / size.y : 0, height};
  }
  const host::Vector3 position = ToUiWorld(camera, point);
  gameObject().transform().SetPosition(position);
  if (ui::widgets::MaskView* mask = _maskView.get()) {
    // The mask may live apart from the pointer (under the dialog); it is placed with it.
    mask->gameObject().transform().SetPosition(position);
    const float scale = _referenceCanvas ? _referenceCanvas->scaleFactor() : 1.0f;
    // The mask is sized in canvas units, so pixels are divided by the canvas scale: 216 pixels at
    // scale 2 become 108 units. A scale of 0 leaves the pixel size as it is.
    const host::Vector2 size = scale > 0 ? host::Vector2{screenSize.x / scale, screenSize.y / scale} : screenSize;
    // The first frame of a showing hands the mask its options; later frames only resize it.
    if (_maskPending) {
      _maskPending = false;
      mask->Show(size, _clickableMask, _isImageActive, _isImageClickable, _onMaskClicked);
    } else {
      mask->Resize(size);
    }
  }
  return true;
}

// Follow runs before the first wait, so the pointer is placed in the routine's first step and not
// a frame later. When Follow returns false it has already hidden the pointer, and the routine
// simply ends.
host::Routine TutorialArrowPointer::FollowRoutine() {
  while (Follow()) co_yield host::NextFrame{};
}

void TutorialArrowPointer::HideCompletely() {
  // The base goes first and stops the routine, so no further step can size or show the mask after
  // it is hidden below.
  TutorialPointer::HideCompletely();
  if (ui::widgets::MaskView* mask = _maskView.get()) mask->Hide();
  _target = nullptr;
  _targetCamera = nullptr;
  _sprite.reset();
  // Dropping the callback also releases whatever it captured.
  _onMaskClicked = nullptr;
}

void TutorialArrowPointer::OnDestroy() {
  TutorialPointer::OnDestroy();
  // The mask may have been built under a different parent, in which case it does not go away with
  // the pointer and has to be hidden here.
  if (ui::widgets::MaskView* mask = _maskView.get()) mask->Hide();
  _target = nullptr;
  _onMaskClicked = nullptr;
}

void TutorialTappingPointer::Show(const void* owner, host::RectTransform* target, float rotation,
                                  std::optional<host::Vector3> offset, bool clickableMask, bool isImageActive,
                                  bool isImageClickable, Action onMaskClicked, bool hideArrow,
                                  TappingAnimationMode mode) {
  // The mode must be set before the base call, because OnShowing runs inside it and reads the
  // mode. This overload is not virtual: a Show through a TutorialArrowPointer reference takes no
  // mode and plays the one set last.
  _mode = mode;
  TutorialArrowPointer::Show(owner, target, rotation, offset, clickableMask, isImageActive, isImageClickable,
                             std::move(onMaskClicked), hideArrow);
}

void TutorialTappingPointer::ShowOnIsland(const void* owner, BaseIslandView* islandView, host::RectTransform* target,
                                          float rotation, std::optional<host::Vector3> offset, bool clickableMask,
                                          bool isImageActive, bool isImageClickable, Action onMaskClicked,
                                          bool hideArrow, TappingAnimationMode mode) {
  _mode = mode;
  TutorialArrowPointer::ShowOnIsland(owner, islandView, target, rotation, offset, clickableMask, isImageActive,
                                     isImageClickable, std::move(onMaskClicked), hideArrow);
}

void TutorialTappingPointer::ShowOnIsland(const void* owner, BaseIslandView* islandView, host::Transform* target,
                                          std::shared_ptr<const host::Sprite> sprite, float rotation,
                                          std::optional<host::Vector3> offset, bool clickableMask, bool isImageActive,
                                          bool isImageClickable, Action onMaskClicked, bool hideArrow,
                                          TappingAnimationMode mode) {
  _mode = mode;
  TutorialArrowPointer::ShowOnIsland(owner, islandView, target, std::move(sprite), rotation, offset, clickableMask,
                                     isImageActive, isImageClickable, std::move(onMaskClicked), hideArrow);
}

void TutorialTappingPointer::OnShowing() {
  // Both tweeners are stopped, not just the chosen one, because the previous show may have used
  // the other mode and the two would then play together.
  for (const host::Ref<ui::tweening::Tweener>* tweener : {&_singleTapTweener, &_tapAndHoldTweener}) {
    if (*tweener && (*tweener)->IsPlaying()) (*tweener)->Stop();
  }
  ui::tweening::Tweener* play =
      (_mode == TappingAnimationMode::TapAndHold ? _tapAndHoldTweener : _singleTapTweener).get();
  // Playing from the start makes a repeated show begin with a fresh tap. A tweener that is not set
  // leaves the hand still.
  if (play != nullptr) play->PlayFromStart();
}

void TutorialTappingPointer::HideCompletely() {
  for (const host::Ref<ui::tweening::Tweener>* tweener : {&_singleTapTweener, &_tapAndHoldTweener}) {
    if (*tweener && (*tweener)->IsPlaying()) (*tweener)->Stop();
  }
  TutorialArrowPointer::HideCompletely();
}

// ---- swiping hand ----

void TutorialSwipingPointer::ShowUIToWorld(const void* owner, BaseIslandView* islandView, host::RectTransform* from,
                                           host::Transform* to, std::shared_ptr<const host::Sprite> toSprite,
                                           float rotation, std::optional<host::Vector3> offset, float moveSpeed,
                                           float loopDelay) {
  host::Camera* camera = islandView != nullptr ? islandView->IslandCamera() : nullptr;
  // The missing camera in the first source marks it as a UI element for Position. The sprite may
  // be null; the show still goes ahead.
  ShowSlide(owner, Source{from, nullptr, nullptr}, Source{camera != nullptr ? to : nullptr, camera, std::move(toSprite)},
            rotation, offset, moveSpeed, loopDelay);
}

void TutorialSwipingPointer::ShowUIToUI(const void* owner, host::RectTransform* from, host::RectTransform* to,
                                        float rotation, std::optional<host::Vector3> offset, float moveSpeed,
                                        float loopDelay) {
  ShowSlide(owner, Source{from, nullptr, nullptr}, Source{to, nullptr, nullptr}, rotation, offset, moveSpeed,
            loopDelay);
}

void TutorialSwipingPointer::ShowSlide(const void* owner, Source from, Source to, float rotation,
                                       std::optional<host::Vector3> offset, float moveSpeed, float loopDelay) {
  // Both ends are needed; with either missing the call only hides the pointer, and only for its
  // owner.
  if (!from.transform || !to.transform) {
    if (owner == Owner()) HideCompletely();
    return;
  }
  _from = std::move(from);
  _to = std::move(to);
  _moveSpeed = moveSpeed;
  // A negative delay would shift the start of the slide to before time 0, so it is raised to 0.
  _loopDelay = std::max(0.0f, loopDelay);
  _time = 0;
  BeginShow(owner, rotation, offset, false);
  StartFollowing(SlideRoutine());
}

host::Vector3 TutorialSwipingPointer::PositionAt(float t, host::Vector3 from, host::Vector3 to) const {
  float u = 0;
  if (_moveSpeed > 0) {
    // The value is a duration despite its name. With 1 second per slide and a delay of 0.5, the
    // hand rests until 0.25, is halfway in time at 0.75, arrives at 1.25 and rests until the loop
    // ends at 1.5.
    u = std::clamp((t - _loopDelay / 2) / _moveSpeed, 0.0f, 1.0f);
  } else {
    // Without a duration the hand jumps across once half the delay has passed, which also avoids
    // dividing by zero.
    u = t >= _loopDelay / 2 ? 1.0f : 0.0f;
  }
  // The curve can be replaced by the scene, and clamping its result keeps the hand between the two
  // ends even if the curve overshoots.
  const float a = std::clamp(_moveCurve.Evaluate(u), 0.0f, 1.0f);
  return from + (to - from) * a;
}

std::optional<host::Vector3> TutorialSwipingPointer::Position(const Source& source) const {
  host::Transform* transform = source.transform.get();
  if (transform == nullptr) return std::nullopt;
  if (!source.islandCamera) {
    // A UI element yields the centre of its rectangle, because its position depends on the pivot.
    // The point is used without any camera conversion, so it has to lie in the same world space as
    // the pointer.
    if (auto* rect = dynamic_cast<host::RectTransform*>(transform)) {
      const std::array<host::Vector3, 4> corners = rect->GetWorldCorners();
      return (corners[0] + corners[2]) * 0.5f;
    }
    return transform->position();
  }
  const host::Bounds bounds = SpriteBounds(*transform, source.sprite.get());
  // Here the sprite's centre offset is added, so the hand aims at the middle of the drawn sprite
  // wherever its pivot is.
  return ToUiWorld(source.islandCamera.get(), transform->position() + bounds.center);
}

host::Routine TutorialSwipingPointer::SlideRoutine() {
  bool first = true;
  while (true) {
    // The first step skips the advance so that a show is drawn at time 0, the start of its first
    // rest.
    if (!first) {
      const float period = _moveSpeed + _loopDelay;
      const float advanced = _time + host::Host::Get().clocks().deltaTime;
      // The remainder carries over the loop's end: at a period of 1.5, time 1.4 plus a frame of
      // 0.2 continues at 0.1. With a period of 0 the time stays 0, as fmod by zero would give NaN
      // and spoil the position.
      _time = period > 0 ? std::fmod(advanced, period) : 0;
    }
    first = false;
    // Both ends are read again every frame, so the slide stays attached to elements that move or
    // scroll.
    const std::optional<host::Vector3> from = Position(_from);
    const std::optional<host::Vector3> to = Position(_to);
    if (!from || !to) {
      host::EngineLog::Warning(TutorialArrowPointer::TargetLostLog);
      HideCompletely();
      co_return;
    }
    host::Vector3 position = PositionAt(_time, *from, *to);
    // UI elements may lie at other depths; the hand is kept on the plane z 0, as ToUiWorld does
    // for the other pointers.
    position.z = 0;
    gameObject().transform().SetPosition(position);
    co_yield host::NextFrame{};
  }
}

// ---- the scene tree ----

namespace {

// Makes one dark side as a child of the hole, so it follows when the hole moves or is resized. The
// size is added to the span of the anchors: 0 on a stretched axis means exactly as long as the
// hole's edge. `slot` names the settings field that receives the image.
host::GameObject& Side(const char* name, host::GameObject& hole, host::Vector2 anchorMin, host::Vector2 anchorMax,
                       host::Vector2 pivot, host::Vector2 size, ui::widgets::MaskViewSettings& settings,
                       host::Ref<host::Image> ui::widgets::MaskViewSettings::*slot) {
  host::GameObject& side = host::GameObject::Create(name, &hole);
  host::RectTransform& rect = host::RectTransform::Ensure(side);
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
  rect.SetPivot(pivot);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition({0, 0});
  auto& image = side.Add<host::Image>();
  image.SetColor(host::Color{0, 0, 0, 0.6f});
  settings.*slot = &image;
  return side;
}

// A dark screen around a hole: four dark sides anchored to the hole's edges, large enough to
// cover any screen.
ui::widgets::MaskView& BuildMask(host::GameObject& parent) {
  constexpr float Far = 8000;
  host::GameObject& hole = host::GameObject::Create("Mask", &parent);
  host::RectTransform& rect = host::RectTransform::Ensure(hole);
  rect.SetSizeDelta({100, 100});
  ui::widgets::MaskViewSettings settings;
  settings.rectTransform = &rect;
  auto& cutOut = hole.Add<host::Image>();
  cutOut.SetColor(host::Color{1, 1, 1, 0});
  settings.mask = &cutOut;
  using S = ui::widgets::MaskViewSettings;
  // The top and bottom strips run the full width, while the left and right ones are only as high
  // as the hole. The four therefore meet without overlapping; an overlap would look darker, since
  // the sides are partly transparent.
  Side("Top", hole, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {2 * Far, Far}, settings, &S::top);
  Side("Bottom", hole, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {2 * Far, Far}, settings, &S::bottom);
  Side("Left", hole, {0, 0}, {0, 1}, {1, 0.5f}, {Far, 0}, settings, &S::left);
  Side("Right", hole, {1, 0}, {1, 1}, {0, 0.5f}, {Far, 0}, settings, &S::right);
  // Added after the sides, because the settings it receives must already hold all four images.
  auto& mask = hole.Add<ui::widgets::MaskView>(settings);
  hole.SetActive(false);
  return mask;
}

// Builds one pointer as three nested objects: the root, which the routines move, the visual, which
// is rotated and switched on and off, and the holder, which carries the offset and the graphic.
template <class P>
P& BuildPointer(const char* name, host::GameObject& parent, host::Canvas* canvas, host::Color color,
                host::Vector2 size, bool withMask, host::GameObject* maskParent) {
  host::GameObject& root = host::GameObject::Create(name, &parent);
  host::RectTransform::Ensure(root).SetSizeDelta({0, 0});
  // The mask goes first so that the hand is drawn over its own cut-out.
  ui::widgets::MaskView* mask = withMask ? &BuildMask(maskParent != nullptr ? *maskParent : root) : nullptr;
  host::GameObject& visual = host::GameObject::Create("Visual", &root);
  host::RectTransform::Ensure(visual).SetSizeDelta({0, 0});
  host::GameObject& holder = host::GameObject::Create("Graphic", &visual);
  host::RectTransform& holderRect = host::RectTransform::Ensure(holder);
  holderRect.SetSizeDelta(size);
  host::Image& graphic = holder.Add<host::Image>();
  graphic.SetColor(color);
  // The pointer only shows the way: a tap on it goes to what it points at.
  graphic.raycastTarget = false;
  auto& pointer = root.Add<P>();
  pointer._visual = &visual;
  pointer._pointerOffset = &holderRect;
  pointer._referenceCanvas = canvas;
  // Has to be decided at compile time: the swiping pointer has no _maskView, so an ordinary if
  // would not compile for it.
  if constexpr (std::is_base_of_v<TutorialArrowPointer, P>) pointer._maskView = mask;
  // Matches the initial state of the component, which is not showing.
  visual.SetActive(false);
  return pointer;
}

}  // namespace

// The result holds plain pointers to components in the scene tree and owns none of them, so it is
// usable only as long as those objects live. The tapping hand's tweeners are left unset here.
TutorialPointers TutorialPointers::Build(host::GameObject& parent, host::Canvas* referenceCanvas,
                                         host::GameObject* maskParent) {
  TutorialPointers pointers{};
  pointers.arrow = &BuildPointer<TutorialArrowPointer>("TutorialArrowPointer", parent, referenceCanvas,
                                                       host::Color{1, 0.8f, 0.1f, 1}, {60, 80}, true, maskParent);
  pointers.tapping = &BuildPointer<TutorialTappingPointer>("TutorialTappingPointer", parent, referenceCanvas,
                                                           host::Color{1, 0.9f, 0.8f, 1}, {70, 90}, true, maskParent);
  pointers.swiping = &BuildPointer<TutorialSwipingPointer>("TutorialSwipingPointer", parent, referenceCanvas,
                                                           host::Color{1, 0.9f, 0.8f, 1}, {70, 90}, false, maskParent);
  return pointers;
}

}  // namespace fernwake::views
