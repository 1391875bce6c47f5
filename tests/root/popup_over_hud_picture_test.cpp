// A popup in the running game covers the HUD: where its panel lies over a HUD button still shown,
// the frame shows the panel, and a tap there reaches the popup, not the button.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/popups/content_pack_popup_request.h"
#include "host/input/event_system.h"
#include "host/render/camera.h"
#include "host/render/frame_renderer.h"
#include "host/ui/canvas.h"
#include "host/testing/play_script_runner.h"
#include "popups/popup_manager_view.h"
#include "root/scene_fixture.h"
#include "ui/buttons/vrn_button.h"
#include "views/hud/hud_view.h"
#include "views/shop/content_pack_popup.h"

namespace fernwake::root {
namespace {

using PopupOverHudPictureTest = testing::ShippedGameSceneTest;

std::vector<uint8_t> PixelAt(host::Vector2 point) {
  host::RenderedFrame frame;
  EXPECT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(1080, 1920, frame));
  if (frame.width == 0) return {};
  const int x = static_cast<int>(point.x);
  const int y = frame.height - 1 - static_cast<int>(point.y);
  const uint8_t* p = frame.At(x, y);
  return {p[0], p[1], p[2]};
}

TEST_F(PopupOverHudPictureTest, APopupPanelCoversTheHudButtonsUnderIt) {
  // The HUD buttons seen now: each one's pixel changes when it goes (with its parent, since a
  // button may be a clear area over its parent's picture).
  struct Seen {
    host::GameObject* part;
    host::Vector2 point;
  };
  std::vector<Seen> seen;
  for (ui::buttons::VRNButton* button : scene->_hudView->gameObject().GetAllInChildren<ui::buttons::VRNButton>(false)) {
    std::string problem;
    const std::optional<host::Vector2> at = host::PlayScriptRunner::ScreenPointOf(button->gameObject(), problem);
    if (!at) continue;
    host::GameObject& part =
        button->gameObject().Parent() != nullptr ? *button->gameObject().Parent() : button->gameObject();
    const std::vector<uint8_t> shown = PixelAt(*at);
    part.SetActive(false);
    const bool visible = PixelAt(*at) != shown;
    part.SetActive(true);
    if (visible) seen.push_back({&part, *at});
  }
  ASSERT_FALSE(seen.empty());

  const auto& packs = game->Properties().ContentPacksProperties().ContentPacks();
  ASSERT_FALSE(packs.empty());
  game->PopupManager().RequestSinglePopup(std::make_shared<app::ContentPackPopupRequest>(&packs.front()));
  fx.Run(3);
  auto* popup = dynamic_cast<views::ContentPackPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr);
  host::GameObject* panel = nullptr;
  for (host::GameObject* child : popup->gameObject().Children())
    if (child->name == "Panel") panel = child;
  ASSERT_NE(panel, nullptr);
  // The panel's corners on the screen, through the canvas's camera where it draws through one.
  auto corners = host::RectTransform::Ensure(*panel).GetWorldCorners();
  const host::Canvas& canvas = *popup->_canvas;
  if (canvas.renderMode() == host::RenderMode::ScreenSpaceCamera && canvas.worldCamera) {
    for (host::Vector3& corner : corners) corner = canvas.worldCamera->WorldToScreenPoint(corner);
  }
  // One still shown (the popup hides some HUD regions, not all) under the panel.
  const Seen* covered = nullptr;
  for (const Seen& s : seen) {
    if (!s.part->activeInHierarchy() || s.point.x < corners[0].x + 10 || s.point.x > corners[2].x - 10 ||
        s.point.y < corners[0].y + 10 || s.point.y > corners[2].y - 10)
      continue;
    covered = &s;
    break;
  }
  ASSERT_NE(covered, nullptr) << "no HUD button is shown under the popup's panel";

  // What the frame shows there is the same with the button and without it.
  const std::vector<uint8_t> withButton = PixelAt(covered->point);
  covered->part->SetActive(false);
  const std::vector<uint8_t> withoutButton = PixelAt(covered->point);
  covered->part->SetActive(true);
  EXPECT_EQ(withButton, withoutButton) << covered->part->name << " is drawn over the popup";

  // And the touch there goes to the popup.
  host::PointerData data;
  data.position = covered->point;
  std::vector<host::RaycastResult> hits;
  ASSERT_NE(host::EventSystem::current(), nullptr);
  host::EventSystem::current()->RaycastAll(data, hits);
  ASSERT_FALSE(hits.empty());
  bool inPopup = false;
  for (const host::GameObject* o = hits.front().gameObject.get(); o != nullptr; o = o->Parent()) {
    if (o == &popup->gameObject()) inPopup = true;
  }
  EXPECT_TRUE(inPopup) << hits.front().gameObject->name << " took the touch";
}

}  // namespace
}  // namespace fernwake::root
