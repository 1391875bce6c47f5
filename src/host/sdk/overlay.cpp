#include "host/sdk/overlay.h"

#include <vector>

#include "host/core/game_object.h"
#include "host/input/ui_raycaster.h"
#include "host/loop/host.h"
#include "host/ui/canvas.h"
#include "host/ui/font.h"
#include "host/ui/rect_transform.h"

namespace host::sdk {

GameObject& OpenOverlay(const std::string& name, int sortingOrder) {
  GameObject& root = GameObject::Create(name);
  RectTransform::Ensure(root);
  auto& canvas = root.Add<Canvas>();
  canvas.SetRenderMode(RenderMode::ScreenSpaceOverlay);
  canvas.overrideSorting = true;
  canvas.SetSortingOrder(sortingOrder);
  root.Add<UiRaycaster>();
  Host::Get().KeepAcrossScenes(root);
  return root;
}

std::shared_ptr<Font> OverlayFont() {
  const std::vector<std::string> names = Font::InstalledFontNames();
  // With no font installed the result is null, which the labels pass on to SetFont as it is.
  return names.empty() ? nullptr : Font::CreateInstalled(names.front());
}

}  // namespace host::sdk
