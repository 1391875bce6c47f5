// A tutorial step as the player sees it in the game scene: a test tutorial bound to a test view
// through the scene's tutorial manager view, whose step shows the advisor's dialog and the arrow on
// the HUD's shop button with the mask cut out around it. The frame is drawn at 1080 × 1920: the
// screen darkens around the button, the button itself is as bright as before, and the arrow is
// drawn above it. TUTORIAL_STEP_DUMP=<file.png> writes the frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/text/localization.h"
#include "host/loop/screen.h"
#include "host/render/frame_renderer.h"
#include "host/render/image_codec.h"
#include "root/scene_fixture.h"
#include "root/tutorial_manager_popups_port.h"
#include "tutorials/ports/event_director.h"
#include "tutorials/ports/interstitial_ads_manager.h"
#include "tutorials/tutorial_manager.h"
#include "views/hud/hud_island_elements.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::root {
namespace {

using foundation::TutorialType;

class StepTutorial final : public tutorials::Tutorial {
 public:
  using Tutorial::Tutorial;
  bool CanQuit() const override { return true; }
};

class ShopStepView final : public views::TutorialView<StepTutorial> {
 public:
  host::Ref<host::RectTransform> shopButton;

 protected:
  void Show() override {
    Dialog()->Show(foundation::Localization::Literal("Tap the shop to build your first habitat."),
                   views::AdvisorPositionType::Right, false, true, true, true, nullptr,
                   foundation::Localization::Literal("Corvel"));
    ArrowPointer()->Show(this, shopButton.get(), 0, std::nullopt, true, true, false, nullptr, false);
  }
};

class NoAds final : public tutorials::IInterstitialAdsManager {
 public:
  void PushDisableInterstitialsRequest(const void*) override {}
  void PopDisableInterstitialsRequest(const void*) override {}
};
class NoEvents final : public tutorials::IEventDirector {
 public:
  bool HasActiveEvent(foundation::EventType) const override { return false; }
  foundation::EventBase* GetActiveEvent(foundation::EventType, const Predicate&) const override { return nullptr; }
  host::Event<foundation::EventBase&>& EventAddedEvent() override { return added; }
  host::Event<foundation::EventBase&>& EventRemovedEvent() override { return removed; }
  host::Event<foundation::EventBase&> added, removed;
};

int Brightness(const host::RenderedFrame& frame, host::Vector2 screen) {
  const int x = static_cast<int>(screen.x * frame.width / host::Screen::width());
  const int y = frame.height - 1 - static_cast<int>(screen.y * frame.height / host::Screen::height());
  const uint8_t* p = frame.At(x, y);
  return p[0] + p[1] + p[2];
}

using TutorialStepPictureTest = testing::SceneTest;

TEST_F(TutorialStepPictureTest, AStepDrawsTheDialogTheArrowOnTheShopButtonAndTheMasksCutOut) {
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  // Past the initial tutorial: the game's own manager runs nothing, and the test's binds the view.
  SaveWithInitialTutorialFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  LoadedIslands(*scene);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Run(1);
  views::HUDShopButton* shop = scene->_hudView->ShopButton();
  ASSERT_NE(shop, nullptr);
  auto& shopRect = host::RectTransform::Ensure(shop->gameObject());
  const host::Rect box = shopRect.GetWorldBox();
  const host::Vector2 centre = box.center();
  // Left of the button, clear of the dialog and of the arrow.
  const host::Vector2 outside{box.xMin() - 120, centre.y};

  host::RenderedFrame before;
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(1080, 1920, before));

  NoAds ads;
  NoEvents events;
  const tutorials::TutorialManagerServices services{
      game.Properties().FeatureFlagProperties(), ads, game.IslandsManager(), game.PopupManager(), game.GameStats(),
      game.GameState(), game.DialogManager(), game.BreedingManager(), events};
  const tutorials::TutorialCatalogue catalogue{
      {TutorialType::Introduction,
       [](const tutorials::TutorialArguments& a) -> std::unique_ptr<tutorials::Tutorial> {
         return std::make_unique<StepTutorial>(a);
       }}};
  auto made = std::make_unique<tutorials::TutorialManager>(persistence::StorageDictionary{}, services, catalogue);
  tutorials::TutorialManager& manager = *made;
  auto character = std::make_unique<TutorialManagerPopupsPort>(manager);
  views::TutorialManagerView& view = *scene->_tutorialManagerView;
  auto& stepView = host::GameObject::Create("ShopStepView").Add<ShopStepView>();
  stepView.shopButton = &shopRect;
  view._tutorialViews[TutorialType::Introduction] = &stepView;
  view.Initialize(manager, {.tutorialCharacter = character.get(),
                            .uiCamera = scene->_uiCamera.get(),
                            .popupManagerView = scene->_popupManagerView.get(),
                            .islandsManagerView = scene->_islandsManagerView.get(),
                            .hudRegionUpdater = scene->_hudRegionUpdater.get(),
                            .hudView = scene->_hudView.get(),
                            .inputDisableRequestHandler = scene->_inputDisableRequestHandler.get(),
                            .aboutYouData = &game.AboutYouData(),
                            .dialogManager = &game.DialogManager()});
  manager.TryStartTutorial();
  ASSERT_EQ(stepView.BoundTutorial(), manager.ActiveTutorial());
  fx.Run(1);

  ASSERT_TRUE(view.Dialog()->IsDialogShowing());
  ASSERT_TRUE(view.ArrowPointer()->IsVisible());
  host::RenderedFrame frame;
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(1080, 1920, frame));
  if (const char* dump = std::getenv("TUTORIAL_STEP_DUMP")) {
    std::string error;
    host::WritePngFile(dump, frame.width, frame.height, frame.rgba, error);
  }
  // Darker around the cut-out, as bright as before inside it.
  EXPECT_LT(Brightness(frame, outside), Brightness(before, outside) * 3 / 4 + 1);
  EXPECT_NEAR(Brightness(frame, {centre.x, centre.y - box.height / 4}),
              Brightness(before, {centre.x, centre.y - box.height / 4}), 12);
  // The arrow's yellow 60 canvas units above the button's centre.
  const host::Vector3 arrow = view.ArrowPointer()->_pointerOffset->position();
  const int x = static_cast<int>(arrow.x * frame.width / host::Screen::width());
  const int y = frame.height - 1 - static_cast<int>(arrow.y * frame.height / host::Screen::height());
  const uint8_t* p = frame.At(x, y);
  EXPECT_GT(p[0], 200);
  EXPECT_GT(p[1], 150);
  EXPECT_LT(p[2], 80);
  EXPECT_GT(arrow.y, centre.y);

  // The tutorial ends: the view lets go and nothing of it is drawn.
  manager.ActiveTutorial()->Finish();
  EXPECT_FALSE(stepView.IsBound());
  EXPECT_FALSE(view.ArrowPointer()->IsVisible());
  host::DestroyNow(stepView.gameObject());
  character.reset();
  made.reset();
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
