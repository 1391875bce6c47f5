#pragma once
// What the desktop's stand-in screens share (the ad screen, the notification banner): a root kept
// across scenes with a screen-space canvas above the game's, its own raycaster, and the first
// installed font.

#include <memory>
#include <string>

namespace host {
class Font;
class GameObject;
}  // namespace host

namespace host::sdk {

GameObject& OpenOverlay(const std::string& name, int sortingOrder);
std::shared_ptr<Font> OverlayFont();

}  // namespace host::sdk
