/*
 * Creates the bar on the first call with a running process and leaves it alone on later ones,
 * until a call without a process destroys it.
 */
#include "views/habitats/modules/unlock_progress_bar.h"

#include "views/island/overlays/overlay_kinds.h"

namespace fernwake::views {

void SyncUnlockProgressBar(host::Ref<Overlay>& bar, OverlayManager* overlays, host::GameObject& linked,
                           const app::UpspeedableProcessBase* process) {
  if (process == nullptr) {
    if (Overlay* shown = bar.get()) host::DestroyNow(shown->gameObject());
    bar = nullptr;
  } else if (!bar && overlays != nullptr) {
    if (auto* made = overlays->CreateOverlay<ProgressOverlay>(linked, OverlayType::Progress)) {
      made->Initialize(*process);
      made->Show();
      // Stays unset after a failed create, so the next call tries again.
      bar = made;
    }
  }
}

}  // namespace fernwake::views
