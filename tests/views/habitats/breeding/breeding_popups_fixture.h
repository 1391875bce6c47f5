#pragma once
// The breeding popups' tests: the breeding ground (one habitat double with a son and a daughter, a
// center, one slot) under the real popup queue and its view, with the breeding popups' templates
// and the generic popup.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "habitats/breeding/breeding_fixture.h"
#include "host/core/game_object.h"
#include "host/render/camera.h"
#include "popups/generic_popup.h"
#include "popups/hud/hud_region_updater.h"
#include "popups/modal_background.h"
#include "popups/popup_manager_view.h"
#include "views/habitats/breeding/breed_popup.h"
#include "views/habitats/breeding/breeding_center_overview_popup.h"
#include "views/habitats/breeding/breeding_selection_popup.h"
#include "popups/test_popup_model.h"

namespace fernwake::views::testing {

class BreedingPopupsTest : public habitats::testing::BreedingTest {
 protected:
  BreedingPopupsTest() {
    model.Manager = &popups;
    model.Game = &gameState;
    model.GameTiming = &timing;
    model.Balance = &properties;
    model.Breeding = breeding.get();
    background._canvas->worldCamera = &camera;
    view._modalBackground = &background;
    view._popupTemplates = {BreedingCenterOverviewPopup::Template(), BreedingSelectionPopup::Template(),
                            BreedPopup::Template(), BreedingInfoPopup::Template(), popups::GenericPopup::Template()};
    view.Initialize(popups, model, popups::PopupViewModel(&camera, &hud, nullptr));
  }

  template <class P>
  P* View() const {
    auto it = view.CreatedPopups().find(std::string(P::Type.Key()));
    return it == view.CreatedPopups().end() ? nullptr : dynamic_cast<P*>(it->second.get());
  }
  // The open popup on top, as a P; none when another or none is on top.
  template <class P>
  P* Top() const {
    auto* top = dynamic_cast<P*>(view.TopPopup());
    return top != nullptr && top->IsOpen() && !top->IsClosing() ? top : nullptr;
  }
  habitats::BreedingSlot& Slot(size_t i = 0) const { return *breeding->BreedingSlots().at(i); }
  void OpenBreed(habitats::IBreedingHabitat& habitat, foundation::AnimalGender gender) {
    popups.RequestInActiveSequence(std::make_shared<habitats::BreedPopupRequest>(
        habitat, gender, foundation::AnimalRarity::Common, Slot(), nullptr));
    fx.Step();
  }
  void OpenOverview() {
    popups.RequestSinglePopup(std::make_shared<buildings::BreedingCenterOverviewPopupRequest>());
    fx.Step();
  }
  static std::string Shown(const host::Ref<ui::VRNText>& text) { return text ? text->text() : "<none>"; }
  static bool Active(const host::Ref<host::GameObject>& object) { return object && object->activeSelf(); }
  template <class C>
  static bool Active(const host::Ref<C>& component) {
    return component && component->gameObject().activeSelf();
  }
  // The spends logged since the start of the test, "<currency> <reason>" each.
  size_t SpendCount() const { return SpendSteps().size(); }

  std::unique_ptr<habitats::BreedingManager> breeding = Manager();
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  popups::testing::TestPopupModel model;
  popups::HUDRegionUpdater& hud = host::GameObject::Create("HUD").Add<popups::HUDRegionUpdater>();
  host::GameObject& root = host::GameObject::Create("Popups");
  popups::PopupManagerView& view = root.Add<popups::PopupManagerView>();
  popups::ModalBackground& background = host::Instantiate(popups::ModalBackground::SceneTemplate(), &root);
};

}  // namespace fernwake::views::testing
