#pragma once
// The template of a popup view, registered under the key of its view class: the popup manager view
// makes one view per key from these the first time a request of that key shows. Each popup class
// ships its own template (a builder with stand-in art) through PopupTemplate::Of, so the game
// scene and the tests list the same templates.
//
//   class SettingsPopup final : public Popup {
//    public:
//     static constexpr app::PopupType Type{"SettingsPopup"};
//     app::PopupType ViewType() const override { return Type; }
//     static SettingsPopup& Build();   // BuildPopupFrame(...), then the popup's own parts
//   };
//   PopupTemplate::Of<SettingsPopup>(&SettingsPopup::Build)

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_request.h"
#include "host/core/game_object.h"
#include "host/math/vector.h"
#include "host/scenes/template.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "popups/popup.h"

namespace fernwake::popups {

class PopupTemplate {
 public:
  using Builder = std::function<Popup&()>;

  // The key the builder's popup answers as its ViewType.
  PopupTemplate(app::PopupType key, Builder build);
  template <class P>
  static PopupTemplate Of(std::function<P&()> build) {
    return PopupTemplate(P::Type, [build = std::move(build)]() -> Popup& { return build(); });
  }

  app::PopupType Key() const { return _key; }
  // Builds a fresh view under the parent and activates it.
  Popup& Instantiate(host::GameObject* parent) const;

 private:
  app::PopupType _key;
  std::shared_ptr<const host::Template<Popup>> _template;
};

// What every popup template starts from: the popup's object with its own canvas (drawn by the UI
// camera, sorted on its own) and canvas scaler, and a plain panel in the middle standing in for
// the popup's art, under which the popup adds its parts.
struct PopupFrame {
  host::GameObject& root;
  host::Canvas& canvas;
  host::CanvasScaler& canvasScaler;
  host::GameObject& panel;
};
PopupFrame BuildPopupFrame(const std::string& name, host::Vector2 panelSize = {900, 1200});
// Hands the frame's canvas and scaler to the popup on its root, with the narrow screens' match
// (popups/screen_scaling.h).
void AttachFrame(BasePopup& popup, const PopupFrame& frame);

}  // namespace fernwake::popups
