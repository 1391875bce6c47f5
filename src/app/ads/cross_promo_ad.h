#pragma once
// One creative of the maker's cross-promotion: a banner or a full picture of another game. The
// ads and cross-promotion subsystem owns the creatives; popups and lists only show them and report
// what the player saw and pressed. The popup request that carries one lives in this library, so the
// creative's interface does too, with the owner's and the popup scheduler's that the views call.

#include <memory>
#include <optional>
#include <vector>

#include "host/math/rect.h"
#include "host/render/sprite.h"

namespace fernwake::app {

class ICrossPromoAd {
 public:
  virtual ~ICrossPromoAd() = default;
  // The creative's picture; none while it is not loaded.
  virtual std::shared_ptr<host::Sprite> Sprite() const = 0;
  // True while the promotion's picture is loaded.
  virtual bool IsValid() const = 0;
  // Counts one view of this creative (once per creative instance).
  virtual void AddView() = 0;
  // Counts the view when the creative's rectangle lies fully inside the viewport (both in the same
  // space).
  virtual void AddViewIfFullyVisible(const host::Rect& creative, const host::Rect& viewport) = 0;
  // Counts the view if needed and one click, then opens the promoted game's store page.
  virtual void Click() = 0;
  // Releases the creative.
  virtual void Release() = 0;
};

// The game's cross-promotion owner.
class ICrossPromo {
 public:
  virtual ~ICrossPromo() = default;
  // The banner creatives; none when none are loaded.
  virtual std::optional<std::vector<std::shared_ptr<ICrossPromoAd>>> Banners() const = 0;
};

class ICrossPromoPopupScheduler {
 public:
  virtual ~ICrossPromoPopupScheduler() = default;
  // Records now (trusted clock) as the time of the last cross-promotion popup and releases the
  // shown creative.
  virtual void ShowedPromo() = 0;
};

}  // namespace fernwake::app
