#pragma once
// The requests of the quest, cards and story-chapter popups, which the HUD buttons raise. The
// popups of cards and story chapters come with their subsystems; until then the view side has no
// template for them and closes such a request at once, like any request without a view.

#include <cstdint>
#include <optional>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"

namespace fernwake::app {

// Enqueued, dismissable, with the modal background; hides the default regions.
class QuestPopupRequest : public PopupRequest {
 public:
  QuestPopupRequest() : PopupRequest(PopupTypes::QuestPopup, true, true, true, false, false) {}
};

// The tabs of the cards popup.
enum class CardsTab : int32_t { CardPacks = 0, Collection = 1 };

// Enqueued, dismissable, with the modal background; hides every region.
class CardsPopupRequest : public PopupRequest {
 public:
  explicit CardsPopupRequest(std::optional<CardsTab> targetTab = std::nullopt)
      : PopupRequest(PopupTypes::CardsPopup, true, true, true, false, false, HUDRegionFlags::All),
        _targetTab(targetTab) {}
  // None: the popup's own choice.
  std::optional<CardsTab> TargetTab() const { return _targetTab; }

 private:
  std::optional<CardsTab> _targetTab;
};

// Enqueued, dismissable, with the modal background; hides the default regions.
class StoryChapterPopupRequest : public PopupRequest {
 public:
  explicit StoryChapterPopupRequest(bool resetScrollView = false)
      : PopupRequest(PopupTypes::StoryChapterPopup, true, true, true, false, false),
        _resetScrollView(resetScrollView) {}
  bool ResetScrollView() const { return _resetScrollView; }

 private:
  bool _resetScrollView;
};

}  // namespace fernwake::app
