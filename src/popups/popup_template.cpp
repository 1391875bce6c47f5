#include "popups/popup_template.h"

#include "host/input/ui_raycaster.h"
#include "host/math/color.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/screen_scaling.h"

namespace fernwake::popups {

PopupTemplate::PopupTemplate(app::PopupType key, Builder build)
    : _key(key), _template(std::make_shared<const host::Template<Popup>>(std::string(key.Key()), std::move(build))) {}

Popup& PopupTemplate::Instantiate(host::GameObject* parent) const { return host::Instantiate(*_template, parent); }

PopupFrame BuildPopupFrame(const std::string& name, host::Vector2 panelSize) {
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform::Ensure(root);
  auto& canvas = root.Add<host::Canvas>();
  // A screen overlay, as the scenes' UI canvases are: the popups and the HUD beneath them are
  // drawn and touched in one order, by their sorting orders.
  canvas.SetRenderMode(host::RenderMode::ScreenSpaceOverlay);
  // Sorted on its own also when the scene puts the popups under a canvas.
  canvas.overrideSorting = true;
  // Touches reach the popup's own controls (and the background stops them from reaching what lies
  // under it): each popup's canvas is a root canvas of its own.
  root.Add<host::UiRaycaster>();
  auto& scaler = root.Add<host::CanvasScaler>();
  scaler.uiScaleMode = host::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = LayoutResolution;
  scaler.matchWidthOrHeight = LayoutMatchWidthOrHeight;
  host::GameObject& panel = host::GameObject::Create("Panel", &root);
  host::RectTransform::Ensure(panel).SetSizeDelta(panelSize);
  panel.Add<host::Image>().SetColor(host::Color{0.93f, 0.89f, 0.80f, 1});
  return {root, canvas, scaler, panel};
}

void AttachFrame(BasePopup& popup, const PopupFrame& frame) {
  popup._canvas = &frame.canvas;
  popup._canvasScaler = &frame.canvasScaler;
  // The popup switches its scaler by the screen's aspect ratio when it opens, as the scenes' root
  // canvases do.
  popup._defaultMatchWidthOrHeightValue = LayoutMatchWidthOrHeight;
  popup._matchWidthOrHeightOverrideSettings = NarrowScreenMatchOverrides();
}

}  // namespace fernwake::popups
