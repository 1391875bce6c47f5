#pragma once
// The stand-in templates of the plings that float over island objects, one per pling type: a label
// that scales in, floats up and scales out again. The currency pling adds its currency's frames,
// the multiplier's star badge and extra label; the event currency pling the event's icon. Only the
// wiring matters: every part a pling reads is set; the looks stand in for the scene's art.

#include <cstddef>

#include "ui/plings/pling.h"

namespace fernwake::views::pling_templates {

// Seconds of the stand-in animation: the scale-in (played backwards to leave) and the float.
inline constexpr float IntroSeconds = 0.2f;
inline constexpr float FloatSeconds = 1.0f;
// Scene units a pling rises while it floats.
inline constexpr float FloatHeight = 60.0f;

// The template of a type: a currency pling for Currency, an event currency pling for
// EventCurrency, a plain pling for the others.
ui::PlingTemplatePtr MakePlingTemplate(ui::PlingType type);

// Puts one template per pling type into the collection (before it is registered); answers the
// entries added.
size_t AddShippedPlings(ui::PlingAssetCollection& plings);

}  // namespace fernwake::views::pling_templates
