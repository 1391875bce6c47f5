#pragma once
// Taps on buyable land. A tap on a cell of a block that may be bought opens the buy-expansion
// popup for that block; while that popup is on top, the tap switches the popup to the tapped block
// instead, which is why this handler alone stays asked while the island input is blocked by the
// popup. Taps elsewhere go on to the grid view.

#include <memory>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "island/expansions/expansion_manager.h"
#include "island/input/island_input.h"
#include "island/input/island_pointer_handler.h"
#include "popups/popup_manager_view.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

// The buy-expansion popup as the land taps reach it; the popup implements it.
class IBuyExpansionPopup {
 public:
  virtual ~IBuyExpansionPopup() = default;
  // None clears the selection.
  virtual void SetSelectedExpansion(island::ExpansionBlock* block) = 0;
};

class ExpansionManagerView final : public host::Behaviour, public island::IIslandPointerHandler {
 public:
  // Registers with the island input (which may be none). The manager and the grid view must
  // outlive the view, or say when they go.
  void Initialize(island::ExpansionManager& expansionManager, IsometricGridView& gridView, island::IslandInput* islandInput,
                  popups::PopupManagerView* popupManagerView);

  island::IslandPointerHandlerPriority Priority() const override {
    return island::IslandPointerHandlerPriority::ExpansionManager;
  }
  // While the buy-expansion popup is on top.
  bool AllowWhileBlocked() const override { return OpenBuyExpansionPopup() != nullptr; }
  bool HandlePointerClick(host::PointerData& data) override;
  bool HandlePointerDown(host::PointerData&) override { return false; }
  bool HandlePointerUp(host::PointerData&) override { return false; }
  bool HandleDrag(host::PointerData&) override { return false; }

 protected:
  void OnDestroy() override;

 private:
  IBuyExpansionPopup* OpenBuyExpansionPopup() const;
  island::ExpansionManager* Manager() const { return _managerLifetime.expired() ? nullptr : _expansionManager; }

  island::ExpansionManager* _expansionManager = nullptr;
  std::weak_ptr<const void> _managerLifetime;
  host::Ref<IsometricGridView> _isometricGridView;
  host::Ref<island::IslandInput> _islandInput;
  host::Ref<popups::PopupManagerView> _popupManagerView;
};

}  // namespace fernwake::views
