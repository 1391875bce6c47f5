#pragma once
// The stand-in templates of the HUD's boost and event strips and of their buttons, for the HUD
// tree: each strip comes with one button record per boost type or event type it can show. The
// looks are stand-ins; what matters is that every authored reference a view reads is wired.
//
//   HUDBoostsButtonsView& strip = host::Instantiate(HUDBoostsButtonsViewTemplate(), &region);
//   strip.Initialize(popupManager, boostsManager);

#include "host/scenes/template.h"
#include "views/hud/hud_boost_buttons.h"
#include "views/hud/hud_event_buttons.h"

namespace fernwake::views {

// The buttons. The templates live as long as the program, so pools and records may keep them.
const host::Template<BoostButtonView>& BoostButtonTemplate();
const host::Template<BoostButtonView>& EventBoostButtonTemplate();
const host::Template<AvailableEventBoostButtonView>& AvailableEventBoostButtonTemplate();
const host::Template<EventButtonBaseView>& GenericEventButtonTemplate();
const host::Template<EventButtonBaseView>& ContentPackEventButtonTemplate();
const host::Template<EventButtonBaseView>& MilestonesEventButtonTemplate();

// The strips, in the regions BoostButtons and EventButtons.
const host::Template<HUDBoostsButtonsView>& HUDBoostsButtonsViewTemplate();
const host::Template<HUDAvailableEventBoostsButtonsView>& HUDAvailableEventBoostsButtonsViewTemplate();
const host::Template<HorizontalHUDEventButtonsView>& HorizontalHUDEventButtonsViewTemplate();
const host::Template<VerticalHUDEventButtonsView>& VerticalHUDEventButtonsViewTemplate();

}  // namespace fernwake::views
