/*
 * Builds and runs the one dark layer that popups share. Show and Hide keep a list of the popups
 * using it, newest first; the front one sits directly above the layer and receives its clicks. The
 * layer fades in for the first popup and out after the last, and its object stays active until the
 * fade-out ends.
 */
#include "popups/modal_background.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/input/ui_raycaster.h"
#include "host/math/color.h"
#include "host/ui/canvas_group.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/selectable.h"
#include "popups/screen_scaling.h"
#include "ui/tweening/tracks.h"

namespace fernwake::popups {

namespace {

ModalBackground& BuildModalBackground() {
  host::GameObject& root = host::GameObject::Create("ModalBackground");
  host::RectTransform::Ensure(root);
  auto& canvas = root.Add<host::Canvas>();
  // A screen overlay, as the scenes' UI canvases are: the popups and the HUD beneath them are
  // drawn and touched in one order, by their sorting orders.
  canvas.SetRenderMode(host::RenderMode::ScreenSpaceOverlay);
  canvas.overrideSorting = true;
  ScaleWithScreen(root);
  auto& group = root.Add<host::CanvasGroup>();
  // Touches reach the popup's own controls (and the background stops them from reaching what lies
  // under it): each popup's canvas is a root canvas of its own.
  root.Add<host::UiRaycaster>();
  host::GameObject& shade = host::GameObject::Create("Shade", &root);
  auto& rect = host::RectTransform::Ensure(shade);
  // Anchors at opposite corners with no size delta stretch the shade over its whole parent.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  auto& image = shade.Add<host::Image>();
  image.SetColor(host::Color{0, 0, 0, 0.7f});
  auto& button = shade.Add<host::Button>();
  // The fade drives the group's alpha, which multiplies the shade's own 0.7: at a group alpha of
  // 0.5 the shade is drawn at 0.35.
  auto& fade = root.Add<ui::tweening::CanvasGroupAlphaTweenerTrack>(ui::tweening::CanvasGroupAlphaTweenerTrack::Settings{
      .component = &group, .from = 0.0f, .to = 1.0f, .timing = {.duration = 0.2f}});
  auto& tweener = root.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&fade}});
  auto& background = root.Add<ModalBackground>();
  background._canvas = &canvas;
  background._showTweener = &tweener;
  button.onClick.Subscribe({&background, &ModalBackground::OnBackgroundClicked});
  return background;
}

}  // namespace

const host::Template<ModalBackground>& ModalBackground::SceneTemplate() {
  // Built on first use and shared by later calls; it receives the build function, not a finished
  // background.
  static const host::Template<ModalBackground> kTemplate("ModalBackground", &BuildModalBackground);
  return kTemplate;
}

void ModalBackground::Initialize() {
  gameObject().SetActive(false);
  if (ui::tweening::Tweener* tweener = _showTweener.get()) {
    _showTweenerFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
        *tweener, tweener->FinishedPlaying, {this, &ModalBackground::OnShowTweenerFinishedPlaying});
  }
}

void ModalBackground::Show(BasePopup& popup) {
  // A popup shown twice is listed twice, and each Hide takes out one entry.
  _requests.insert(_requests.begin(), host::Ref<BasePopup>(popup));
  UpdateOverlay();
  ui::tweening::Tweener* tweener = _showTweener.get();
  // The object is still active during a fade-out, so activeSelf alone would let the layer vanish
  // under a new popup.
  const bool fadingOut = tweener != nullptr && tweener->IsPlaying() && tweener->IsPlaybackReversed();
  // Showing, or fading in already.
  if (gameObject().activeSelf() && !fadingOut) return;
  gameObject().SetActive(true);
  if (tweener != nullptr) {
    tweener->StopAndReset(false);
    tweener->Play();
  }
}

void ModalBackground::Hide(BasePopup& popup) {
  const host::Ref<BasePopup> ref(popup);
  auto it = std::find(_requests.begin(), _requests.end(), ref);
  if (it != _requests.end()) _requests.erase(it);
  // Runs before the emptiness test because it also drops destroyed popups, which would otherwise
  // keep the layer up.
  UpdateOverlay();
  if (!gameObject().activeSelf() || !_requests.empty()) return;
  if (ui::tweening::Tweener* tweener = _showTweener.get()) {
    tweener->StopAndReset(true);
    tweener->PlayReverse();
  } else {
    gameObject().SetActive(false);
  }
}

void ModalBackground::UpdateOverlay() {
  // Popups destroyed with the scene leave the list.
  std::erase_if(_requests, [](const host::Ref<BasePopup>& popup) { return !popup; });
  if (_requests.empty()) return;
  // The order of these two moves matters: from A, B, layer with B in front, the layer goes last,
  // then B, giving A, layer, B.
  gameObject().transform().SetAsLastSibling();
  _requests.front()->SetAsLastSibling();
}

void ModalBackground::UpdateSortingOrder() {
  if (host::Canvas* canvas = _canvas.get()) {
    // Follows the sibling index at the moment of the call, so a later move among the siblings
    // needs another call.
    canvas->SetSortingOrder(BasePopup::PopupSortingOrderFactor * gameObject().SiblingIndex());
  }
}

void ModalBackground::OnBackgroundClicked() {
  if (_requests.empty()) return;
  // A copy of the handle, since the popup's reaction may call Hide and change the list.
  host::Ref<BasePopup> top = _requests.front();
  if (top) top->OnModalBackgroundClicked();
}

std::vector<BasePopup*> ModalBackground::Popups() const {
  std::vector<BasePopup*> popups;
  // Newest first, with null for a popup destroyed since the last cleanup.
  for (const host::Ref<BasePopup>& popup : _requests) popups.push_back(popup.get());
  return popups;
}

void ModalBackground::OnShowTweenerFinishedPlaying(ui::tweening::Tweener& tweener) {
  // The fade-in raises this event too; only a finished backward run may switch the object off.
  if (tweener.IsPlaybackReversed()) gameObject().SetActive(false);
}

void ModalBackground::OnDestroy() { _showTweenerFinished.Reset(); }

}  // namespace fernwake::popups
