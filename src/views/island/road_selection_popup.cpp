/*
 * Runs one road editing session from opening to closing. Opening takes the builder from the
 * request and tries to select the first road button; each accepted pick calls BeginRoad on the
 * builder. Confirm applies the pending changes and cancel drops them, after a question when there
 * are any, and both end in CloseIfOpen. The builder pointer is set on opening and cleared on
 * closing, so the methods that use it check it first. Build assembles the popup's objects in code
 * and wires the controls to these handlers.
 */
#include "views/island/road_selection_popup.h"

#include <algorithm>

#include "app/popups/generic_popup_request.h"
#include "foundation/text/localization.h"
#include "host/core/transform.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "island/road_builder.h"
#include "popups/popup_template.h"
#include "popups/template_parts.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {

using foundation::Localization;
using foundation::RoadType;

void RoadSelectionPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // Cleared first, so initialising again does not subscribe to a button twice.
  _buttonSubscriptions.clear();
  for (const host::Ref<RoadSelectionButton>& button : _roadButtons) {
    if (!button) continue;
    // Tied to the button, so a button destroyed first takes its subscription with it.
    _buttonSubscriptions.push_back(host::EventSubscription<RoadSelectionButton&>::WhileAlive(
        *button, button->ClickedEvent, {this, &RoadSelectionPopup::OnRoadButtonClicked}));
  }
}

void RoadSelectionPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<island::RoadSelectionPopupRequest>();
  // Set before the calls below, which do nothing without a builder.
  _roadBuilder = request ? &request->GetRoadBuilder() : nullptr;
  // The buttons' positions must be current before the selector moves onto one.
  host::Canvas::ForceUpdateCanvases();
  // Opens with the first button picked as if clicked, sound included; if its type is locked, no
  // road is begun.
  if (!_roadButtons.empty() && _roadButtons.front()) OnRoadButtonClicked(*_roadButtons.front());
  UnlockRoadButtons();
  // From a fresh layout this clamps the row to its start.
  MoveContent(MoveDirection::Left);
}

void RoadSelectionPopup::OnRoadButtonClicked(RoadSelectionButton& button) {
  if (_roadBuilder == nullptr || !_roadBuilder->HasUnlockedRoadType(button.RoadType())) return;
  if (roadButtonSelector) roadButtonSelector->transform().SetPosition(button.gameObject().transform().position());
  SelectRoad(button.RoadType());
  ui::AudioManager::PlayClip(ui::Clip::ButtonClick, false, 1.0f, 0.0f);
}

// RoadType::None stands for demolition, so after a pick just one of the two selectors is shown.
void RoadSelectionPopup::SelectRoad(RoadType roadType) {
  if (_roadBuilder == nullptr) return;
  _roadBuilder->BeginRoad(roadType);
  const bool demolish = roadType == RoadType::None;
  if (demolishSelector) demolishSelector->SetActive(demolish);
  if (roadButtonSelector) roadButtonSelector->SetActive(!demolish);
}

void RoadSelectionPopup::UnlockRoadButtons() {
  if (_roadBuilder == nullptr) return;
  const ui::MaterialPtr clip = ui::MaterialAssetCollection::GetAsset(ui::MaterialType::UIClip);
  const ui::MaterialPtr greyscale = ui::MaterialAssetCollection::GetAsset(ui::MaterialType::UIClipGreyscale);
  for (const host::Ref<RoadSelectionButton>& ref : _roadButtons) {
    RoadSelectionButton* button = ref.get();
    if (button == nullptr) continue;
    const bool unlocked = _roadBuilder->HasUnlockedRoadType(button->RoadType());
    const ui::MaterialPtr& material = unlocked ? clip : greyscale;
    if (host::Image* icon = button->IconImage()) {
      // A road type without settings in the collection keeps the authored icon.
      if (const auto settings = ui::RoadTileAssetCollection::GetAsset(button->RoadType())) icon->SetSprite(settings->IconSprite);
      icon->SetMaterial(material);
    }
    if (host::Image* image = button->ButtonImage()) image->SetMaterial(material);
    // The level is written for unlocked types too; the overlay decides whether it is seen, as
    // Build puts the text inside it.
    if (host::Text* level = button->LevelText()) level->SetText(std::to_string(_roadBuilder->GetLevelForRoadType(button->RoadType())));
    if (host::GameObject* overlay = button->LevelOverlay()) overlay->SetActive(!unlocked);
  }
}

void RoadSelectionPopup::OnDemolishClicked() {
  if (_roadBuilder == nullptr) return;
  ui::AudioManager::PlayClip(ui::Clip::ButtonClick, false, 1.0f, 0.0f);
  // Demolition skips the unlock check that the road buttons go through.
  SelectRoad(RoadType::None);
}

void RoadSelectionPopup::OnConfirmRoadBuildClicked() {
  if (_roadBuilder == nullptr) return;
  // Applied before closing, because OnPopupClosed cancels whatever a still active builder has
  // pending.
  _roadBuilder->ApplyRoads();
  CloseIfOpen();
}

void RoadSelectionPopup::OnCancelRoadBuildClicked() {
  if (_roadBuilder == nullptr) return;
  app::PopupManager* popupManager = PopupManager();
  // Asks only when something would be lost. Without a popup manager the question cannot be shown,
  // so the roads are cancelled at once.
  if (!_roadBuilder->HasChanges() || popupManager == nullptr) {
    CancelRoads();
    return;
  }
  auto question = std::make_shared<app::GenericPopupRequest>("road_building_confirm", false);
  // The answer may come after this popup is destroyed, so the callback holds a reference it can
  // test instead of a bare pointer.
  host::Ref<RoadSelectionPopup> self(*this);
  // Only the green button gets a callback; the red one leaves the pending roads and this popup as
  // they are.
  question->SetTexts(Localization::Key("conflict_title"), Localization::Key("confirm_undo"), nullptr, nullptr)
      .SetGreenButton(Localization::Key("timewarp_confirm"), nullptr,
                      [self] {
                        if (self) self->CancelRoads();
                      })
      .SetRedButton(Localization::Key("timewarp_cancel"));
  // The question joins the sequence this popup belongs to, or the active one if it has none.
  const std::shared_ptr<app::PopupSequence> sequence = Request() ? Request()->ParentPopupSequence() : nullptr;
  if (sequence) {
    popupManager->RequestInSequence(sequence, question);
  } else {
    popupManager->RequestInActiveSequence(question);
  }
}

void RoadSelectionPopup::OnBackButtonPressed() { OnCancelRoadBuildClicked(); }

void RoadSelectionPopup::CancelRoads() {
  // The builder is already cleared if the question is answered after the popup closed.
  if (_roadBuilder != nullptr) _roadBuilder->CancelRoads();
  CloseIfOpen();
}

void RoadSelectionPopup::CloseIfOpen() {
  if (IsOpen() && !IsClosing()) ClosePopup(!CanPlayCloseAnimation());
}

void RoadSelectionPopup::OnArrowClicked(int arrow) {
  MoveContent(arrow == 0 ? MoveDirection::Left : MoveDirection::Right);
}

// Left raises x and right lowers it, by four spacings a press, and the result is clamped. With the
// values from Build the row is 5 * 150 = 750 wide, so x runs from 750 - 750 - 5 = -5 to 5: left
// from 0 gives 600, cut to 5, and right from there gives -595, cut to -5. A row 1500 wide would
// have a minimum of -755, so the first press right would stop at -595 with both arrows showing.
void RoadSelectionPopup::MoveContent(MoveDirection direction) {
  host::GameObject* content = scrollContent.get();
  if (content == nullptr) return;
  host::RectTransform& row = host::RectTransform::Ensure(*content);
  const host::Vector2 position = row.anchoredPosition();
  const float step = ButtonsPerStep * contentSpacing;
  float x = position.x + (direction == MoveDirection::Left ? step : -step);
  const float minimum = 5 * contentSpacing - row.rect().width - padding;
  const float maximum = padding;
  x = x < minimum ? minimum : std::min(x, maximum);
  // Exact comparison works because the clamp assigns these very bounds to x.
  if (leftArrow) leftArrow->SetActive(x != maximum);
  if (rightArrow) rightArrow->SetActive(x != minimum);
  row.SetAnchoredPosition({x, position.y});
}

void RoadSelectionPopup::OnPopupClosed() {
  // Closed by another route than confirm or cancel (a close-all, another feature removing the
  // request): road mode must not outlive the bar, or its previews and its input block stay.
  if (_roadBuilder != nullptr && _roadBuilder->IsActive()) _roadBuilder->CancelRoads();
  _roadBuilder = nullptr;
  Popup::OnPopupClosed();
}

void RoadSelectionPopup::OnDestroy() {
  _buttonSubscriptions.clear();
  Popup::OnDestroy();
}

RoadSelectionPopup& RoadSelectionPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("RoadSelectionPopup", {1000, 260});
  auto& popup = frame.root.Add<RoadSelectionPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  namespace parts = popups::parts;
  // A bar at the bottom, the island free above it.
  host::RectTransform::Ensure(panel).SetAnchoredPosition({0, -780});
  popup.contentSpacing = 150;
  popup.padding = 5;

  host::GameObject& viewport = parts::Element("Viewport", panel, {600, 160}, {-80, 0});
  constexpr RoadType types[] = {RoadType::Path, RoadType::StonePath, RoadType::WoodPath, RoadType::Asphalt,
                                RoadType::Canal};
  const float rowWidth = popup.contentSpacing * static_cast<float>(std::size(types));
  host::GameObject& content = parts::Element("Content", viewport, {rowWidth, 160}, {0, 0});
  // Left-anchored, so the row's position is the distance of its first button from the start.
  host::RectTransform& row = host::RectTransform::Ensure(content);
  row.SetAnchorMin({0, 0.5f});
  row.SetAnchorMax({0, 0.5f});
  row.SetPivot({0, 0.5f});
  popup.scrollContent = &content;
  for (size_t i = 0; i < std::size(types); ++i) {
    // Centres are counted from the middle of the row: five buttons 150 apart sit at -300, -150, 0,
    // 150 and 300.
    const float x = popup.contentSpacing * (static_cast<float>(i) + 0.5f) - rowWidth / 2;
    auto& button = parts::Button("Road" + std::to_string(i), content, {130, 130}, {x, 0}, "");
    auto& road = button.gameObject().Add<RoadSelectionButton>();
    road._roadType = types[i];
    road._buttonImage = button.gameObject().Get<host::Image>();
    road._iconImage = &parts::Element("Icon", button.gameObject(), {90, 90}).Add<host::Image>();
    host::GameObject& overlay = parts::Element("LevelOverlay", button.gameObject(), {130, 50}, {0, -40});
    road._levelOverlay = &overlay;
    road._levelText = &parts::Element("Level", overlay, {130, 50}).Add<host::Text>();
    // Passes the button's clicks on as ClickedEvent. The popup starts listening in Initialize, so
    // _roadButtons must be filled by then.
    road.BindButton(button);
    popup._roadButtons.emplace_back(&road);
  }
  // A child of the row, so it scrolls along with the button it marks.
  popup.roadButtonSelector = &parts::Element("RoadButtonSelector", content, {140, 140});

  auto& left = parts::Button("LeftArrow", panel, {60, 120}, {-420, 0}, "");
  left.onClick.Subscribe([&popup] { popup.OnArrowClicked(0); });
  popup.leftArrow = &left.gameObject();
  auto& right = parts::Button("RightArrow", panel, {60, 120}, {260, 0}, "");
  right.onClick.Subscribe([&popup] { popup.OnArrowClicked(1); });
  popup.rightArrow = &right.gameObject();

  auto& demolish = parts::Button("DemolishButton", panel, {130, 130}, {340, 0}, "demolish");
  demolish.onClick.Subscribe({&popup, &RoadSelectionPopup::OnDemolishClicked});
  // Sits on its own button, so SelectRoad only has to show or hide it.
  popup.demolishSelector = &parts::Element("DemolishSelector", demolish.gameObject(), {140, 140});
  auto& cancel = parts::Button("CancelButton", panel, {110, 110}, {-420, 160}, "cancel");
  cancel.onClick.Subscribe({&popup, &RoadSelectionPopup::OnCancelRoadBuildClicked});
  auto& confirm = parts::Button("ConfirmButton", panel, {110, 110}, {420, 160}, "confirm");
  confirm.onClick.Subscribe({&popup, &RoadSelectionPopup::OnConfirmRoadBuildClicked});
  return popup;
}

}  // namespace fernwake::views
