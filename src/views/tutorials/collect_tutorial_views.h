#pragma once
// The views of the first-food and first-appeal tutorials. Each points at the profit icon of its
// building on the island, drawn only once that icon shows (the building's profit view announces
// it) and while no popup shows; the appeal view then points at the HUD's appeal counter with the
// closing dialog, whose continue ends the run. Island camera input is off while an island step
// shows and comes back at every redraw and at unbind.

#include "app/scenes/input_disable_port.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "tutorials/collect_tutorials.h"
#include "views/tutorials/habitat_tutorial_views.h"

namespace fernwake::views {

class FacilityBuildingView;
class HabitatBuildingView;
class HUDAppealView;
class TARNBuildingView;

class CollectFirstFoodTutorialView final : public HabitatTutorialViewBase<tutorials::CollectFirstFoodTutorial> {
 public:
  void Deinitialize() override;
  // The held facility's view on the current island, followed from its first use.
  FacilityBuildingView* FoodBuildingView();

 protected:
  bool CanShow() override;
  void Show() override;
  void Hide() override;

 private:
  void Forget();
  void OnProfitIconVisibilityChanged(bool) { UpdateTutorialVisibility(); }

  host::Ref<FacilityBuildingView> _foodBuildingView;
  host::EventSubscription<bool> _iconVisibilityChanged;
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::IslandCamera};
};

class CollectFirstAppealTutorialView final : public HabitatTutorialViewBase<tutorials::CollectFirstAppealTutorial> {
 public:
  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;
  HabitatBuildingView* HabitatView();
  void OnContinueClicked();

 protected:
  bool CanShow() override;
  void Show() override;
  void Hide() override;

 private:
  void Forget();
  void OnProfitIconVisibilityChanged(bool) { UpdateTutorialVisibility(); }

  host::Ref<HUDAppealView> _hudAppealView;
  host::Ref<HabitatBuildingView> _habitatBuildingView;
  host::EventSubscription<bool> _iconVisibilityChanged;
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::IslandCamera};
};

// The two views under `parent`, listed in the manager view for their types.
void AddCollectTutorialViews(TutorialManagerView& managerView, host::GameObject& parent);

}  // namespace fernwake::views
