#pragma once

#include "app/processes/upspeedable_process.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "views/island/overlays/overlay.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

// Keeps the timer bar of a habitat unlock in step: shown over `linked` while `process` runs (none:
// no bar). The bar reads the process's timer, so it goes at once, not after a hide animation.
void SyncUnlockProgressBar(host::Ref<Overlay>& bar, OverlayManager* overlays, host::GameObject& linked,
                           const app::UpspeedableProcessBase* process);

}  // namespace fernwake::views
