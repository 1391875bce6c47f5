/*
 * Runs the bar of draggable currency buttons between opening and closing. Opening takes over the
 * gameplay mode, binds each button to the game state, subscribes to its events and sorts the bar;
 * closing or destruction undoes the mode and the bindings. In between, each drag event moves the
 * floating copy, looks up the building under the pointer and passes it to HandleDragEvent, where
 * the derived popup decides what happens.
 */
#include "views/habitats/needs_popup.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/popups/get_more_popup_request.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/input/colliders2d.h"
#include "host/render/camera.h"
#include "host/ui/screen_point.h"
#include "views/buildings/tarn_building_view.h"
#include "views/island/island_view.h"
#include "popups/template_parts.h"

namespace fernwake::views {

using foundation::CurrencyType;

// Passes on only the success flag and drops the other results. The answer is moved into the
// callback because it may be needed long after this call has returned.
void NeedsPayment::Spend(economy::GameState& gameState, const app::Currency& price,
                         foundation::CurrenciesSpentReason reason, Answer answer) {
  gameState.SpendCurrencies(price, reason,
                            [answer = std::move(answer)](bool success, const std::optional<app::Currencies>&,
                                                         const std::optional<app::StorePurchase>&) {
                              if (answer) answer(success);
                            });
}

void NeedsPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _gameState = model.GameState();
  _properties = model.Properties();
  _islandsManagerView = popupViewModel.IslandsManagerView();
  _gameplayModeManager = model.GameplayModeManager();
  // The manager is held as a raw pointer; this weak pointer tells whether it still exists before
  // it is used.
  _gameplayModeManagerLifetime =
      _gameplayModeManager != nullptr ? _gameplayModeManager->Lifetime() : std::weak_ptr<const void>{};
}

// Only the first entry of a record's levels counts, so a record with levels 4 and 9 stands for 4.
// With accepted records at 7, 3 and 3, the second replaces the first, the third is not lower, and
// the result is 3.
int32_t NeedsPopup::UnlockLevel(CurrencyType currencyType) const {
  if (_properties == nullptr) return 0;
  const app::TARNBuildingProperties* first = nullptr;
  int32_t firstLevel = 0;
  for (const app::TARNBuildingProperties* building : _properties->BuildingPropertiesList().AllBuildings()) {
    if (building == nullptr || !IsValidBuildingForPopup(*building, currencyType)) continue;
    const auto& levels = building->UnlockLevels();
    // A record without unlock levels is open from the start.
    const int32_t level = levels.empty() ? 0 : levels.front();
    // Strictly lower: of equal levels the first record in balance order stays.
    if (first == nullptr || level < firstLevel) {
      first = building;
      firstLevel = level;
    }
  }
  return first != nullptr ? firstLevel : 0;
}

host::RectTransform* NeedsPopup::GetNeedsButtonMaskTransform(CurrencyType currencyType) const {
  for (const auto& button : _needButtons) {
    // The first button of the currency decides, even when it has no mask and the result is
    // therefore null.
    if (button && button->CurrencyType() == currencyType) return button->MaskTransform();
  }
  return nullptr;
}

TARNBuildingView* NeedsPopup::FindBuildingView(host::Vector2 screenPosition) const {
  if (_islandsManagerView == nullptr) return nullptr;
  // The camera is reached through BaseIslandView; with any other current view, or none, no
  // building is found.
  const auto* islandView = dynamic_cast<const BaseIslandView*>(_islandsManagerView->CurrentIslandView());
  const host::Camera* camera = islandView != nullptr ? islandView->IslandCamera() : nullptr;
  if (camera == nullptr) return nullptr;
  const host::Vector3 world = camera->ScreenToWorldPoint(host::Vector3{screenPosition.x, screenPosition.y, 0});
  // A member only so that its memory is reused between drag events. The collider pointers are not
  // meant to be read after this call.
  _hits.clear();
  host::Physics2D::OverlapPointAll(host::Vector2{world.x, world.y}, host::LayerMask::Everything(), _hits);
  // The ray meets the collider nearest to the camera first.
  TARNBuildingView* found = nullptr;
  float nearest = std::numeric_limits<float>::infinity();
  for (host::Collider2D* collider : _hits) {
    const float z = collider->gameObject().transform().position().z;
    // Smaller z is nearer. With views at z 5, 2 and 2, the second replaces the first and the third
    // is skipped, since it is not strictly lower.
    if (found != nullptr && !(z < nearest)) continue;
    // A collider with no building view on it or above it leaves nearest untouched, so it does not
    // hide a building behind it.
    if (auto* view = collider->gameObject().GetInParents<TARNBuildingView>()) {
      found = view;
      nearest = z;
    }
  }
  return found;
}

void NeedsPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  if (_gameplayModeManager != nullptr && !_gameplayModeManagerLifetime.expired()) {
    _gameplayModeManager->SetActiveMode(GamePlayMode());
    // Remembers that the mode was set here, so that RestoreGameplayMode does nothing for a popup
    // that never took it.
    _ownsMode = true;
  }
  // Drops whatever an earlier opening left, or each drag would be handled twice.
  ReleaseButtons();
  struct Entry {
    host::Ref<NeedButton> button;
    int32_t level;
  };
  std::vector<Entry> entries;
  for (const auto& button : _needButtons) {
    if (!button) continue;
    const int32_t level = UnlockLevel(button->CurrencyType());
    // Without a game state the button stays released and thus locked, so its events do not fire
    // although they are subscribed to below.
    if (_gameState != nullptr) button->Initialize(*_gameState, level);
    _draggingSubscriptions.push_back(host::EventSubscription<NeedButton&, host::PointerData&, bool>::WhileAlive(
        *button, button->DraggingChangedEvent, {this, &NeedsPopup::OnButtonDraggingChanged}));
    _dragSubscriptions.push_back(host::EventSubscription<NeedButton&, host::PointerData&>::WhileAlive(
        *button, button->DragEvent, {this, &NeedsPopup::OnButtonDrag}));
    _dragSubscriptions.push_back(host::EventSubscription<NeedButton&, host::PointerData&>::WhileAlive(
        *button, button->TapEvent, {this, &NeedsPopup::OnButtonTap}));
    entries.push_back({button, level});
  }
  // Stable, so buttons of equal level keep their authored order: levels 5, 1, 5 give the second
  // button, then the first, then the third.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.level < b.level; });
  _sortedButtons.clear();
  for (const Entry& entry : entries) {
    // Moving each button to the end in sorted order leaves the siblings in exactly that order.
    entry.button->gameObject().transform().SetAsLastSibling();
    _sortedButtons.push_back(entry.button);
  }
}

void NeedsPopup::OnButtonDraggingChanged(NeedButton& button, host::PointerData& data, bool isDragging) {
  if (!IsOpen()) return;
  // Only the copy's visibility is set here; its currency and amount come from
  // CopyToDraggableButton, which this class does not call itself. With amount 0 no copy shows, yet
  // the drag events still reach HandleDragEvent.
  if (_draggableNeedButton) _draggableNeedButton->gameObject().SetActive(isDragging && button.Amount() > 0);
  if (_raycastTarget) _raycastTarget->raycastTarget = isDragging;
  // A drag that begins or ends away from a building is not reported, whereas OnButtonDrag reports
  // every move, with null when nothing is hit. HandleDragEvent must therefore accept null.
  if (TARNBuildingView* view = FindBuildingView(data.position)) HandleDragEvent(button, view, isDragging);
}

void NeedsPopup::OnButtonDrag(NeedButton& button, host::PointerData& data) {
  if (!IsOpen()) return;
  if (_rectTransform && _draggableNeedButton) {
    // The result is in the space of _rectTransform and is used as a local position, so the copy
    // has to be a direct child of that object, as BuildBar makes it.
    const host::Vector2 local = host::ScreenPointToLocal(*_rectTransform, data.position, host::PressEventCamera(data));
    // If the point cannot be converted to finite numbers, the copy stays where it was.
    if (std::isfinite(local.x) && std::isfinite(local.y)) {
      _draggableNeedButton->gameObject().transform().SetLocalPosition(host::Vector3{local.x, local.y, 0});
    }
  }
  HandleDragEvent(button, FindBuildingView(data.position), true);
}

void NeedsPopup::OnButtonTap(NeedButton& button, host::PointerData&) {
  if (!IsOpen() || _gameState == nullptr) return;
  const std::string name = foundation::EnumExtensions::EnumName(button.CurrencyType());
  // A tap matters only when not even one unit can be paid: with balance 1 nothing happens, with 0
  // the get-more offer is requested.
  if (_gameState->CanAfford(app::Currency(name, 1))) return;
  app::PopupManager* manager = PopupManager();
  if (manager == nullptr) return;
  auto getMore = std::make_shared<app::GetMorePopupRequest>(std::make_shared<app::CurrencyDealsRequestData>(name, 0),
                                                            app::GetMorePopupRequest::OpenReason::GetMoreGenericCurrency);
  // In the popup's own sequence, so that it shows over the bar and the bar comes back after it.
  const auto& request = Request();
  if (auto sequence = request ? request->ParentPopupSequence() : nullptr) {
    manager->RequestInSequence(sequence, std::move(getMore));
  } else {
    manager->RequestInActiveSequence(std::move(getMore));
  }
}

void NeedsPopup::CopyToDraggableButton(const NeedButton& button) {
  if (!_draggableNeedButton) return;
  // The text is passed along with the amount because the copy is not bound to the game state and
  // follows no balance changes.
  _draggableNeedButton->SetDraggingData(button.CurrencyType(), button.Amount(),
                                        foundation::Localization::Integer(button.Amount()));
}

void NeedsPopup::OnPopupClose(bool instant) {
  Popup::OnPopupClose(instant);
  RestoreGameplayMode();
  ReleaseButtons();
  // A drag cut short by the close gets no end event through the released subscriptions, so the
  // copy and the full-screen target are switched off here.
  if (_draggableNeedButton) _draggableNeedButton->gameObject().SetActive(false);
  if (_raycastTarget) _raycastTarget->raycastTarget = false;
}

void NeedsPopup::OnDestroy() {
  // Covers a popup destroyed while open. After a normal close both calls find nothing left to
  // undo. They come before the pointers are cleared because restoring the mode needs the manager.
  RestoreGameplayMode();
  ReleaseButtons();
  _gameState = nullptr;
  _properties = nullptr;
  _islandsManagerView = nullptr;
  _gameplayModeManager = nullptr;
  Popup::OnDestroy();
}

void NeedsPopup::RestoreGameplayMode() {
  // Reads and clears the flag in one step, so only the first call after an opening can restore the
  // mode.
  if (!std::exchange(_ownsMode, false)) return;
  if (_gameplayModeManager == nullptr || _gameplayModeManagerLifetime.expired()) return;
  _gameplayModeManager->SetActiveModeIfCurrentWasMode(GamePlayMode(), GamePlayModeType::Normal);
}

void NeedsPopup::ReleaseButtons() {
  _draggingSubscriptions.clear();
  _dragSubscriptions.clear();
  for (const auto& button : _needButtons) {
    if (button) button->Release();
  }
}

}  // namespace fernwake::views

namespace fernwake::views {

namespace {

NeedButton& MakeNeedButton(const std::string& name, host::GameObject& parent, host::Vector2 position,
                           CurrencyType currency) {
  namespace parts = popups::parts;
  host::GameObject& object = parts::Element(name, parent, {200, 200}, position);
  auto& button = object.Add<NeedButton>();
  button._currencyType = currency;
  // Fully transparent, but it is what the pointer hits. The icon, amount background and star
  // images have their raycasts off so that they do not catch the pointer in its place.
  host::Image& target = object.Add<host::Image>();
  target.SetColor(host::Color{1, 1, 1, 0});
  button._raycastTarget = &target;
  button._maskTransform = &host::RectTransform::Ensure(object);
  button._iconImage = &parts::Element("Icon", object, {160, 160}).Add<host::Image>();
  button._iconImage->raycastTarget = false;
  host::GameObject& amount = parts::Element("Amount", object, {160, 60}, {0, -80});
  button._amountContainer = &amount;
  button._amountBackgroundImage = &amount.Add<host::Image>();
  button._amountBackgroundImage->raycastTarget = false;
  button._amountText = &parts::Label("Text", amount, {160, 60});
  host::GameObject& star = parts::Element("LevelLockStar", object, {100, 100}, {60, 60});
  star.Add<host::Image>().raycastTarget = false;
  button._levelLockStar = &star;
  button._levelLockText = &parts::Label("Level", star, {100, 100});
  // Hidden until UpdateVisuals decides whether the button is locked.
  star.SetActive(false);
  return button;
}

}  // namespace

void NeedsPopup::BuildBar(NeedsPopup& popup, host::GameObject& root, host::GameObject& panel,
                          const std::vector<CurrencyType>& currencies) {
  namespace parts = popups::parts;
  // Behind the bar, off until a drag runs.
  host::GameObject& targetObject = parts::Element("RaycastTarget", root, {1080, 1920});
  targetObject.transform().SetSiblingIndex(0);
  host::Image& target = targetObject.Add<host::Image>();
  target.SetColor(host::Color{1, 1, 1, 0});
  target.raycastTarget = false;
  popup._raycastTarget = &target;
  popup._rectTransform = &host::RectTransform::Ensure(root);
  host::RectTransform::Ensure(panel).SetAnchoredPosition({0, -810});
  const float step = 220;
  // Centres the row on the panel: three currencies start at -220 and lie at -220, 0 and 220; two
  // lie at -110 and 110.
  const float left = -step * (static_cast<float>(currencies.size()) - 1) / 2;
  for (size_t i = 0; i < currencies.size(); ++i) {
    const std::string name = foundation::EnumExtensions::EnumName(currencies[i]) + "Button";
    popup._needButtons.emplace_back(&MakeNeedButton(name, panel, {left + step * static_cast<float>(i), 0}, currencies[i]));
  }
  NeedButton& draggable = MakeNeedButton("DraggableNeedButton", root, {0, 0}, CurrencyType::Unknown);
  // The copy only shows where the finger is; it must not catch the pointer itself.
  draggable._raycastTarget->raycastTarget = false;
  // The reference is cleared as well, because UpdateVisuals would otherwise switch the target back
  // on as soon as SetDraggingData unlocks the copy.
  draggable._raycastTarget = nullptr;
  draggable.gameObject().SetActive(false);
  popup._draggableNeedButton = &draggable;
}

}  // namespace fernwake::views
