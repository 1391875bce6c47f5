#pragma once
// Event titles written into text views: the event's downloaded "Title" with the look the content
// asks for, else the kind's built-in title (also when the content has no "Title").

#include <string>

#include "events/model/event_base.h"
#include "events/organizers/event_organizer.h"
#include "events/ports/requestable_assets.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views::EventUtils {

// The content's text of the key, formatted with its parameters (each shown as written) and, with
// applyStyle, in the content's style. False, with the view left as it is, without content or
// without the key.
bool ApplyText(ui::VRNText& text, const std::string& key, const events::LoadedAsset* asset, bool applyStyle);

void ApplyEventTitle(events::EventBase& event, ui::VRNText& text);
void ApplyEventTitle(events::EventOrganizer& organizer, ui::VRNText& text);

}  // namespace fernwake::views::EventUtils
