/*
 * Turns a click on the island into a choice of land block: the world position becomes a grid cell,
 * the cell a block, and a block in the CanUnlock state goes to the buy popup on top or, without
 * one, is pressed directly. Initialize must run first, since without a live manager and grid view
 * a click is declined.
 */
#include "views/island/expansion_manager_view.h"

namespace fernwake::views {

void ExpansionManagerView::Initialize(island::ExpansionManager& expansionManager, IsometricGridView& gridView,
                                      island::IslandInput* islandInput, popups::PopupManagerView* popupManagerView) {
  _expansionManager = &expansionManager;
  // Manager() checks this token before handing out the raw pointer, so the pointer is not followed
  // once the manager has gone.
  _managerLifetime = expansionManager.Lifetime();
  _isometricGridView = &gridView;
  _popupManagerView = popupManagerView;
  _islandInput = islandInput;
  if (islandInput != nullptr) islandInput->RegisterPointerHandler(this);
}

void ExpansionManagerView::OnDestroy() {
  if (island::IslandInput* input = _islandInput.get()) input->UnregisterPointerHandler(this);
  _islandInput = nullptr;
}

IBuyExpansionPopup* ExpansionManagerView::OpenBuyExpansionPopup() const {
  popups::PopupManagerView* popups = _popupManagerView.get();
  // The cast gives null for an absent top popup as well as for one of another kind.
  return popups != nullptr ? dynamic_cast<IBuyExpansionPopup*>(popups->TopPopup()) : nullptr;
}

bool ExpansionManagerView::HandlePointerClick(host::PointerData& data) {
  island::ExpansionManager* manager = Manager();
  IsometricGridView* gridView = _isometricGridView.get();
  if (manager == nullptr || gridView == nullptr) return false;
  const foundation::GridIndex cell = gridView->WorldPositionToGridIndex(data.pointerCurrentRaycast.worldPosition);
  island::ExpansionBlock* block = manager->GetBlockForIndex(cell);
  if (block == nullptr || !block->IsAvailableIndex(cell) ||
      block->State() != island::ExpansionBlockUnlockState::CanUnlock)
    return false;
  block->CheckCost();
  if (IBuyExpansionPopup* popup = OpenBuyExpansionPopup()) {
    popup->SetSelectedExpansion(block);
    return true;
  }
  return block->OnPressed(nullptr);
}

}  // namespace fernwake::views
