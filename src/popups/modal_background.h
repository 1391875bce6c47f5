#pragma once
// The one dark background shared by every modal popup. It keeps the popups shown over it, the most
// recent first, lies directly under the most recent one, and passes a click on it to that popup.
// It fades in with the first popup and out after the last.

#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/canvas.h"
#include "popups/base_popup.h"
#include "host/core/event_subscription.h"
#include "ui/tweening/tweener.h"

namespace fernwake::popups {

class ModalBackground : public host::Behaviour {
 public:
  // Authored: its canvas, and the fade-in (played backwards to fade out).
  host::Ref<host::Canvas> _canvas;
  host::Ref<ui::tweening::Tweener> _showTweener;

  // The scene's background: a full-screen shade that fades in and takes clicks, as stand-in art.
  static const host::Template<ModalBackground>& SceneTemplate();

  // Once, by the popup manager view: deactivates the background and follows its fade.
  void Initialize();
  void Show(BasePopup& popup);
  void Hide(BasePopup& popup);
  // Moves the background to the end of its siblings and the most recent popup after it.
  void UpdateOverlay();
  void UpdateSortingOrder();
  // Bound to a click on the background: reaches the most recent popup.
  void OnBackgroundClicked();

  // The popups shown over it, the most recent first.
  std::vector<BasePopup*> Popups() const;

 protected:
  void OnDestroy() override;

 private:
  void OnShowTweenerFinishedPlaying(ui::tweening::Tweener& tweener);

  std::vector<host::Ref<BasePopup>> _requests;
  host::EventSubscription<ui::tweening::Tweener&> _showTweenerFinished;
};

}  // namespace fernwake::popups
