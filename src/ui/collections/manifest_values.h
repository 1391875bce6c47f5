#pragma once
// Plain values of a collection manifest entry (colours, vectors, gradients, numbers), each checked
// to be finite; a bad value fails the entry through `assets` and names its field.

#include "host/math/color.h"
#include "host/math/gradient.h"
#include "host/math/vector.h"
#include "ui/collections/manifest_loader.h"

namespace fernwake::ui {

// A set colour replaces `color`, its unset channels 1; an unset one leaves `color` as it is.
bool ManifestColor(bool set, const host::assets::ColorValue& value, const char* field, host::Color& color,
                   ManifestAssets& assets);
// A set vector replaces `vector`; an unset one leaves it.
bool ManifestVector(bool set, const host::assets::Vec2& value, const char* field, host::Vector2& vector,
                    ManifestAssets& assets);
bool ManifestNumber(float value, const char* field, float& number, ManifestAssets& assets);
// Key times lie in 0..1.
bool ManifestGradient(const manifest_pb::GradientValue& value, host::Gradient& gradient, ManifestAssets& assets);

}  // namespace fernwake::ui
