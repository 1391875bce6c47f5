#pragma once
// Compares a rendered frame with a checked-in reference picture, within 8 per channel. With
// FERNWAKE_REFRESH_PICTURES=1 in the environment it writes the frame as the new reference instead
// (scripts/refresh-reference-pictures.sh). On a difference it writes the frame and a difference
// image (the reference dimmed, pixels out of tolerance in red) into the working folder and names
// both in the failure.

#include <string>

#include "host/render/frame_renderer.h"

namespace fernwake::testing {

inline constexpr int kPictureTolerance = 8;  // per channel, out of 255

enum class PictureCheck { Matches, Refreshed };

// `name` names the written files (name.actual.png, name.diff.png). Records a failure on any
// difference or when the reference cannot be read.
PictureCheck CheckReferencePicture(const host::RenderedFrame& frame, const std::string& referencePath,
                                   const std::string& name);

}  // namespace fernwake::testing
