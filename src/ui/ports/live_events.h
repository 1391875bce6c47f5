#pragma once
// What the views read of the live events, under the names the views use; the ports themselves are
// the live events' own (events/ports/live_events.h). The milestone events are read as the model's
// own classes (milestones/).

#include "events/ports/live_events.h"
#include "ui/ports/content.h"

namespace fernwake::ui {

using foundation::EventType;
using EventOrganizerState = economy::EventOrganizerState;
using events::ContentPackEvent;
using events::EventDirector;
using events::EventOrganizer;
using events::EventPopupRequestData;
using events::EventRoster;
using events::EventState;
using events::GetContentPackEvent;
using events::HasActiveEvent;
using events::HasEvent;
using events::ITimeBasedEventOrganizer;
using EventBase = events::IEventBase;

}  // namespace fernwake::ui
