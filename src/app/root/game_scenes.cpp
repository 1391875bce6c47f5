/*
 * Builds each scene's object tree in code and hands the builders to the scene manager under the
 * names scene requests use. A builder creates a root object, adds the components and then wires
 * them together through setters, so references are in place before any component's first frame
 * needs them. Register has to run before the first switch, because the loader opens scenes by
 * these names; the first scene is not registered but built directly into the open scene.
 */
#include "app/root/game_scenes.h"

#include "app/performance/performance_views.h"
#include "app/root/bootstrappers.h"
#include "app/root/fern_loader.h"
#include "app/scenes/splash_screen_animation_view.h"
#include "app/scenes/splash_screen_loader.h"
#include "app/services/auto_saver.h"
#include "host/anim/animator.h"
#include "host/core/game_object.h"
#include "host/scenes/scene_manager.h"
#include "host/ui/canvas_group.h"
#include "host/ui/slider.h"

namespace fernwake::app::GameScenes {

namespace {

std::shared_ptr<host::AnimatorController> SplashAnimation() {
  auto controller = std::make_shared<host::AnimatorController>();
  controller->name = "SplashBrevant";
  controller->AddState("Idle", 0);
  // The event sits at the clip's very end, 1.0 s in. Its name must match the one
  // SplashScreenAnimationView registers: the loader waits while the view's state is Intro, and
  // this event is what moves it on.
  controller->AddState("IntroAnimation", SplashIntroSeconds, false,
                       {{.time = SplashIntroSeconds, .functionName = "FinishedIntro", .stringParameter = ""}});
  // Same pairing for the outro, 0.5 s in; the loader scene is closed only after this event has
  // ended the wait.
  controller->AddState("OutroAnimation", SplashOutroSeconds, false,
                       {{.time = SplashOutroSeconds, .functionName = "FinishedOutro", .stringParameter = ""}});
  return controller;
}

void BuildSplashScene() {
  host::GameObject& root = host::GameObject::Create("SplashScreen");
  auto& animator = root.Add<host::Animator>();
  animator.SetController(SplashAnimation());
  auto& view = root.Add<SplashScreenAnimationView>();
  view.SetAnimator(&animator);
  auto& bar = host::GameObject::Create("Progressbar", &root).Add<host::Slider>();
  auto& loader = root.Add<SplashScreenLoader>();
  // The loader's first step already sets the bar to 0 and starts the intro through the view, so
  // both must be set by then.
  loader.SetSplashScreenAnimationView(&view);
  loader.SetProgressbar(&bar);
}

void BuildLoadingScene() {
  host::GameObject& root = host::GameObject::Create("Loading");
  auto& panel = root.Add<host::CanvasGroup>();
  // The panel starts fully transparent.
  panel.alpha = 0;
  auto& bar = host::GameObject::Create("LoadingBar", &root).Add<host::Slider>();
  auto& autoSaver = root.Add<AutoSaver>();
  auto& loader = root.Add<FERNLoader>();
  loader.SetCanvasGroup(&panel);
  loader.SetLoadingBar(&bar);
  loader.SetAutoSaver(&autoSaver);
}

void BuildWelcomeScene() {
  host::GameObject& root = host::GameObject::Create("WelcomeBootstrapper");
  auto& autoSaver = root.Add<AutoSaver>();
  auto& performance = host::GameObject::Create("PerformanceMonitor", &root).Add<PerformanceMonitorView>();
  auto& antiAliasing = host::GameObject::Create("AntiAliasing", &root).Add<AntiAliasingPerformanceView>();
  auto& bootstrapper = root.Add<WelcomeBootstrapper>();
  bootstrapper.SetAutoSaver(&autoSaver);
  bootstrapper.SetPerformanceMonitorView(&performance);
  bootstrapper.SetAntiAliasingPerformanceView(&antiAliasing);
}

}  // namespace

void Register() {
  host::SceneManager::Register(LoadModelSceneRequest::SplashSceneName, BuildSplashScene);
  host::SceneManager::Register(GameSceneRequest::LoadingSceneName, BuildLoadingScene);
  host::SceneManager::Register(WelcomeSceneRequest::WelcomeSceneName, BuildWelcomeScene);
  // The game scene's content comes with its bootstrapper.
  host::SceneManager::Register(GameSceneRequest::GameSceneName, [] {});
}

FirstBootstrapper& BuildFirstScene(std::shared_ptr<const ModelLoadingServices> services) {
  auto& bootstrapper = host::GameObject::Create("FirstBootstrapper").Add<FirstBootstrapper>();
  bootstrapper.SetServices(std::move(services));
  return bootstrapper;
}

}  // namespace fernwake::app::GameScenes
