/*
 * Builds the game's scenes as trees of objects and components, wires the parts together by
 * pointer, and gives the builders to the host under the names that scene requests use. Register
 * ties names to builders, BuildFirstScene fills the scene already open, and BuildAssetCollections
 * sets up shared sprites and styles that outlive a scene switch. In the welcome and game scenes
 * the bootstrapper comes last, because it is handed pointers to the parts made before it. ShutDown
 * ends the run: the host's quit first, then whatever model the loader's last request still holds.
 */
#include "root/game_scenes.h"

#include <string>
#include <string_view>
#include <vector>

#include "analytics/attribution/adjust_event_ids_asset_collection.h"
#include "app/performance/performance_views.h"
#include "root/bootstrappers.h"
#include "root/fern_loader.h"
#include "root/model.h"
#include "app/scenes/loader.h"
#include "app/scenes/splash_screen_animation_view.h"
#include "app/scenes/splash_screen_loader.h"
#include "app/services/auto_saver.h"
#include "views/economy/economy_popup_templates.h"
#include "views/island/island_popup_templates.h"
#include "views/habitats/family_popup_templates.h"
#include "views/habitats/feed_speedup_popup_templates.h"
#include "host/anim/animator.h"
#include "host/core/game_object.h"
#include "host/input/event_system.h"
#include "host/loop/host.h"
#include "host/input/pointer_module.h"
#include "host/input/ui_raycaster.h"
#include "host/math/color.h"
#include "host/scenes/scene_manager.h"
#include "host/scenes/template.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/slider.h"
#include "island/input/input_disable_request_handler.h"
#include "island/input/multi_touch_input_module.h"
#include "views/app/game_popup_templates.h"
#include "popups/modal_background.h"
#include "popups/screen_scaling.h"
#include "views/app/quit_game_popups.h"
#include "views/ads/movie_theater_popup.h"
#include "views/cards/card_pack_contents_popup.h"
#include "views/cards/card_pack_opening_sequence.h"
#include "views/cards/card_pack_popup.h"
#include "views/cards/card_rarity_settings.h"
#include "views/cards/cards_popup.h"
#include "views/cards/sell_card_popup.h"
#include "views/events/event_calendar_popup.h"
#include "views/milestones/milestones_event_popup.h"
#include "views/milestones/milestones_event_info_popup.h"
#include "views/milestones/event_boost_popup.h"
#include "views/events/simple_announcement_popup.h"
#include "views/hud/hud_view.h"
#include "views/island/island_view_template.h"
#include "views/island/overlay_templates.h"
#include "views/island/pling_templates.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/islands_manager_view.h"
#include "popups/template_parts.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/buildings/building_image.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/tutorials/build_sequence_tutorial_views.h"
#include "views/tutorials/building_shop_tutorial_view.h"
#include "views/tutorials/collect_tutorial_views.h"
#include "views/tutorials/habitat_tutorial_views.h"
#include "views/tutorials/highlight_tutorial_views.h"
#include "views/tutorials/milestones_event_tutorial_views.h"
#include "views/walkers/road_agents_asset_collection.h"
#include "views/tutorials/initial_tutorial_views.h"
#include "ui/safearea/safe_area_rect.h"
#include "ui/safearea/screen_orientation_listener.h"
#include "ui/tweening/tracks.h"

namespace fernwake::root::GameScenes {

// Quits the host while the loader's request still exists, then looks in that request for a model.
// Game requests and load requests each carry one and are told apart by type; any other kind leaves
// the pointer empty, so nothing but the request itself is dropped.
void ShutDown() {
  host::Host::Get().Quit();
  const std::shared_ptr<SceneRequest>& request = Loader::LastSceneRequest();
  std::shared_ptr<Model> model;
  // A dynamic_cast of a null pointer gives null, so an empty request passes both casts and leaves
  // the model unset.
  if (auto* game = dynamic_cast<GameSceneRequest*>(request.get())) model = game->Model();
  if (auto* load = dynamic_cast<LoadModelSceneRequest*>(request.get())) model = load->Model();
  // A model quit by a scene already is released, and its quit does nothing a second time.
  if (model && model->Game() != nullptr) {
    model->ApplicationQuit();
  } else if (model) {
    model->Release();
  }
  // This function's share of the model goes before the loader's, so the model isn't kept alive
  // past Clear by a local pointer. Nothing reads the request after Clear, since it is bound by
  // reference and may be the loader's own pointer.
  model.reset();
  Loader::Clear();
}
using namespace app;

namespace {

namespace parts = popups::parts;

// Owns the collections it registers: they live with the object, kept across scenes.
class GameAssetCollections final : public host::Behaviour {
 public:
  // Loads what comes from the store; OnCreate initializes it afterwards. The parsed manifests are
  // a local shared by pointer, so they are gone when the constructor ends, and a collection must
  // take what it needs from them before then.
  explicit GameAssetCollections(const host::AssetStore& store) {
    // Every manifest below parsed side by side first; each collection then loads its own in turn.
    std::vector<std::string> paths = ui::UiAssetCollections::ManifestPaths();
    // A further collection that is loaded from a manifest below belongs in this list too, or its
    // manifest is not among those parsed together.
    for (std::string_view path :
         {views::BuildingsAssetCollection::ManifestPath, views::OverlayAssetCollection::ManifestPath,
          views::GridTileIconAssetCollection::ManifestPath, views::RoadAgentsAssetCollection::ManifestPath}) {
      // The vector holds strings and the paths are views, a conversion that must be explicit:
      // emplace_back does it, push_back would not compile.
      paths.emplace_back(path);
    }
    const ui::PreparsedCollectionManifests manifests(std::move(paths));
    _collections = std::make_unique<ui::UiAssetCollections>(store, "ui", &manifests);
    _buildings.name = "BuildingsAssetCollection";
    _buildings.LoadShipped(store, &manifests);
    // The island's overlays and the icons over its tiles (a missing road, an upgrade, a full can).
    views::overlay_templates::LoadShippedCollections(_overlays, _icons, store, &manifests);
    // The floating amounts over island objects (profits, rewards, trash, feeding).
    _plings.name = "PlingAssetCollection";
    // Filled by code alone: neither the store nor the manifests are passed, which is why no path
    // for it stands in the list above.
    views::pling_templates::AddShippedPlings(_plings);
    // How each walker kind looks.
    _roadAgents.name = "RoadAgentsAssetCollection";
    _roadAgents.LoadShipped(store, &manifests);
  }

 protected:
  // Runs over collections the constructor has already filled, with one exception: the rarity
  // settings are both filled and initialized here, at the end. Moving them up, or into the
  // constructor, would have them look for UI sprites before the first loop has initialized those.
  void OnCreate() override {
    for (ui::BaseAssetCollection* collection : _collections->All()) collection->Initialize();
    _buildings.Initialize();
    _overlays.Initialize();
    _icons.Initialize();
    _plings.Initialize();
    _roadAgents.Initialize();
    _adjustEventIds.Initialize();
    // The card-pack reward views' rarities, dressed in the UI sprites initialized above.
    _raritySettings.name = "RaritySettingsAssetCollection";
    views::AddShippedRaritySettings(_raritySettings);
    _raritySettings.Initialize();
  }

 private:
  // Made in the constructor's body, once the manifests are parsed, hence a pointer where the other
  // collections are plain members.
  std::unique_ptr<ui::UiAssetCollections> _collections;
  views::BuildingsAssetCollection _buildings;
  views::OverlayAssetCollection _overlays;
  views::GridTileIconAssetCollection _icons;
  ui::PlingAssetCollection _plings;
  views::RoadAgentsAssetCollection _roadAgents;
  views::RaritySettingsAssetCollection _raritySettings;
  // The attribution SDK's event tokens, chosen with the SDK account: level-up, purchase, install id.
  analytics::AdjustEventIdsAssetCollection _adjustEventIds{
      {"fw1lvl", "fw1lvi"}, {"fw1iap", "fw1iai"}, {"fw1ins", "fw1ini"}};
};

// The splash scene's controller keeps the two halves as separate clips, so the screen can stay
// covered between them for as long as loading takes. Each clip reports its end through an event at
// its full length: FinishedIntro at 1.0 s, FinishedOutro at 0.5 s into the outro.
std::shared_ptr<host::AnimatorController> SplashAnimation() {
  auto controller = std::make_shared<host::AnimatorController>();
  controller->name = "SplashBrevant";
  controller->AddState("Idle", 0);
  // The event time equals the clip length. If one is changed without the other, the end is
  // reported early or lies beyond the clip, so both use the same constant.
  controller->AddState("IntroAnimation", SplashIntroSeconds, false,
                       {{.time = SplashIntroSeconds, .functionName = "FinishedIntro", .stringParameter = ""}});
  controller->AddState("OutroAnimation", SplashOutroSeconds, false,
                       {{.time = SplashOutroSeconds, .functionName = "FinishedOutro", .stringParameter = ""}});
  return controller;
}

// Over the island the splash covers the screen and uncovers it again in one clip, which reports
// both ends: the view is Finished when it is over.
std::shared_ptr<host::AnimatorController> GameSplashAnimation() {
  // Uses the same state and event names as the splash scene's controller, because the same view
  // class drives both. There is no OutroAnimation state here; its event sits in the intro clip
  // instead.
  auto controller = std::make_shared<host::AnimatorController>();
  controller->name = "GameSplash";
  controller->AddState("Idle", 0);
  // 1.0 s to cover plus 0.5 s to uncover gives a clip of 1.5 s, with FinishedIntro at 1.0 and
  // FinishedOutro at 1.5.
  const float length = SplashIntroSeconds + SplashOutroSeconds;
  controller->AddState("IntroAnimation", length, false,
                       {{.time = SplashIntroSeconds, .functionName = "FinishedIntro", .stringParameter = ""},
                        {.time = length, .functionName = "FinishedOutro", .stringParameter = ""}});
  return controller;
}

// The skip trigger is the one transition declared, and it leads out of Intro. A tap once Idle is
// reached therefore finds no transition to take. State and trigger names are matched as text, so
// the trigger comes from the view's own constant in all three places.
std::shared_ptr<host::AnimatorController> WelcomeIntroAnimation() {
  auto controller = std::make_shared<host::AnimatorController>();
  controller->name = "WelcomeIntro";
  controller->AddState("Intro", WelcomeView::AnimationDuration);
  controller->AddState("Idle", 0);
  controller->AddTrigger(WelcomeView::SkipTrigger);
  controller->AddTransition({.from = "Intro", .trigger = WelcomeView::SkipTrigger, .to = "Idle"});
  return controller;
}

// One root object carries the animator, the view that plays it and the loader that uses the view;
// the progress bar is a child. The loader is added last, when the two parts it points to exist.
void BuildSplashScene() {
  host::GameObject& root = host::GameObject::Create("SplashScreen");
  auto& animator = root.Add<host::Animator>();
  animator.SetController(SplashAnimation());
  auto& view = root.Add<SplashScreenAnimationView>();
  view.SetAnimator(&animator);
  auto& bar = host::GameObject::Create("Progressbar", &root).Add<host::Slider>();
  auto& loader = root.Add<SplashScreenLoader>();
  loader.SetSplashScreenAnimationView(&view);
  loader.SetProgressbar(&bar);
}

// Same shape as the splash scene, but the loader fades a canvas group and is also given an
// autosaver, which sits on the root with it.
void BuildLoadingScene() {
  host::GameObject& root = host::GameObject::Create("Loading");
  auto& panel = root.Add<host::CanvasGroup>();
  // Starts fully transparent, so the panel does not show until something raises the alpha.
  panel.alpha = 0;
  auto& bar = host::GameObject::Create("LoadingBar", &root).Add<host::Slider>();
  auto& autoSaver = root.Add<AutoSaver>();
  auto& loader = root.Add<FERNLoader>();
  loader.SetCanvasGroup(&panel);
  loader.SetLoadingBar(&bar);
  loader.SetAutoSaver(&autoSaver);
}

// Returns the event system because the welcome scene's loader is handed a pointer to it.
host::EventSystem& BuildEventSystem() {
  host::GameObject& object = host::GameObject::Create("EventSystem");
  auto& events = object.Add<host::EventSystem>();
  object.Add<host::PointerModule>();
  return events;
}

// The game scene's: the standard processing with the island's pinch gesture on top.
host::EventSystem& BuildMultiTouchEventSystem() {
  // Adds the multi-touch module in place of the pointer module, not beside it, so one module feeds
  // this event system. The game scene ignores the returned reference.
  host::GameObject& object = host::GameObject::Create("EventSystem");
  auto& events = object.Add<host::EventSystem>();
  object.Add<island::MultiTouchInputModule>();
  return events;
}

// A screen-space canvas the pointer reaches, scaled to the screen.
host::GameObject& BuildOverlayCanvas(const std::string& name) {
  host::GameObject& object = host::GameObject::Create(name);
  object.Add<host::Canvas>();
  object.Add<host::UiRaycaster>();
  popups::ScaleWithScreen(object);
  return object;
}

// The game canvas's order: below every popup, whose orders start at 0.
constexpr int HUDSortingOrder = -1;
// Above every popup the popup parent can hold.
constexpr int AbovePopupsSortingOrder = 30000;

// A part of the game canvas drawn over the popups: the tutorials point at popups' controls, the
// dialogs and the splash cover them, and the flyers cross them. Those that take touches take them
// before the popups do.
void AbovePopups(host::GameObject& object, bool touchable) {
  // Gives the part its own order of 30000 in place of the game canvas's -1. The flyers, the
  // tutorials, the dialogs and the splash all get this same number, so it lifts them over the
  // popups but does not rank them among themselves.
  auto& nested = object.Add<host::Canvas>();
  nested.overrideSorting = true;
  nested.SetSortingOrder(AbovePopupsSortingOrder);
  // The flyers pass false and get no raycaster of their own; the tutorials, the dialogs and the
  // splash pass true.
  if (touchable) object.Add<host::UiRaycaster>();
}

// Makes a child exactly as large as its parent at any screen size. The anchors span the parent
// from corner to corner and the size delta adds nothing: in a parent of 1000 by 2000 the width is
// 1 * 1000 + 0 and the height 1 * 2000 + 0.
host::GameObject& Stretched(const std::string& name, host::GameObject& parent) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  auto& rect = host::RectTransform::Ensure(object);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  return object;
}

// Wraps a build function in a template that lives just for this call and returns the instance made
// from it. The instance hangs under the parent, so the reference stays good as long as that object
// does, not as long as the template.
template <class P>
P& InstantiatePopup(const char* name, P& (*build)(), host::GameObject& parent) {
  const host::Template<P> popupTemplate(name, build);
  return host::Instantiate(popupTemplate, &parent);
}

// Works from the outside in: cameras and input, the title screen's canvas, then the popups, and
// last the bootstrapper that receives them all. Button handlers are subscribed only after the
// component that owns the handler has been added, since each subscription stores its address.
void BuildWelcomeScene() {
  host::GameObject& root = host::GameObject::Create("WelcomeBootstrapper");
  auto& autoSaver = root.Add<AutoSaver>();
  auto& performance = host::GameObject::Create("PerformanceMonitor", &root).Add<PerformanceMonitorView>();
  auto& antiAliasing = host::GameObject::Create("AntiAliasing", &root).Add<AntiAliasingPerformanceView>();

  host::GameObject& mainCamera = host::GameObject::Create("MainCamera");
  auto& camera = mainCamera.Add<host::Camera>();
  mainCamera.Add<SetDepthTextureMode>()._camera = &camera;
  auto& uiCamera = host::GameObject::Create("UICamera").Add<host::Camera>();
  uiCamera.depth = 1;
  host::EventSystem& events = BuildEventSystem();
  auto& sceneLoader = root.Add<WelcomeSceneLoader>();
  sceneLoader.SetEventSystem(&events);

  // The title screen: a tap anywhere skips the intro; the controls come after it.
  host::GameObject& canvas = BuildOverlayCanvas("WelcomeCanvas");
  // Made before the intro and the HUD, so that it comes first among the canvas's children and the
  // play button lies over it.
  host::GameObject& skip = Stretched("SkipArea", canvas);
  // Alpha 0 keeps the image invisible while it gives the skip button an area the size of the whole
  // canvas.
  skip.Add<host::Image>().SetColor(host::Color{0, 0, 0, 0});
  auto& skipButton = skip.Add<host::Button>();
  host::GameObject& intro = Stretched("Intro", canvas);
  auto& introAnimator = intro.Add<host::Animator>();
  introAnimator.SetController(WelcomeIntroAnimation());
  // The controls keep clear of notches and rounded corners.
  host::GameObject& hud = Stretched("HUD", canvas);
  hud.Add<ui::safearea::SafeAreaRect>();
  auto& play = parts::Button("PlayButton", hud, {480, 180}, {0, -500}, "play");
  // The tween sits on an object of its own beside the button and reaches the button's transform by
  // pointer.
  auto& playPulse = host::GameObject::Create("PlayPulse", &hud);
  // Scales the button from 80% to full size in 0.4 s; z stays at 1 throughout. The track has to
  // exist before the tweener below, which takes a pointer to it.
  auto& pulseTrack = playPulse.Add<ui::tweening::TransformScaleTweenerTrack>(
      ui::tweening::TransformScaleTweenerTrack::Settings{
          .component = &play.gameObject().transform(), .from = {0.8f, 0.8f, 1}, .to = {1, 1, 1}, .timing = {.duration = 0.4f}});
  auto& playTweener = playPulse.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&pulseTrack}});

  // The two labels inside are 480 wide and their positions 500 apart, which leaves a gap of 20
  // between player id and version in the 1000-wide bar.
  host::GameObject& infoBar = parts::Element("InfoBar", hud, {1000, 80}, {0, -880});
  auto& info = infoBar.Add<WelcomeSceneInfoBarView>();
  info._playerIdLabel = &parts::Label("PlayerId", infoBar, {480, 60}, {-250, 0});
  info._versionLabel = &parts::Label("Version", infoBar, {480, 60}, {250, 0});

  host::GameObject& socialRow = parts::Element("SocialButtons", hud, {800, 120}, {0, -720});
  auto& social = socialRow.Add<WelcomeSceneSocialButtons>();
  // Places one button in the row; only name and x vary. The x values below step by 180 and each
  // button is 160 wide, leaving 20 between neighbours, and they lie evenly around 0 from -270 to
  // 270.
  auto socialButton = [&socialRow](const char* name, float x) -> ui::buttons::VRNButton& {
    return parts::Button(name, socialRow, {160, 100}, {x, 0}, "");
  };
  social._youtubeButton = &socialButton("YouTubeButton", -270);
  social._instagramButton = &socialButton("InstagramButton", -90);
  social._facebookButton = &socialButton("FacebookButton", 90);
  social._discordButton = &socialButton("DiscordButton", 270);
  // Each subscription pairs the object with a member function. Both the buttons and their handler
  // belong to this scene's canvas, so neither is meant to outlive the other.
  social._youtubeButton->onClick.Subscribe({&social, &WelcomeSceneSocialButtons::OnYouTubeClicked});
  social._instagramButton->onClick.Subscribe({&social, &WelcomeSceneSocialButtons::OnInstagramClicked});
  social._facebookButton->onClick.Subscribe({&social, &WelcomeSceneSocialButtons::OnFacebookClicked});
  social._discordButton->onClick.Subscribe({&social, &WelcomeSceneSocialButtons::OnDiscordClicked});
  auto& terms = parts::Button("TermsButton", hud, {300, 80}, {-200, -800}, "terms_of_service");
  auto& privacy = parts::Button("PrivacyButton", hud, {300, 80}, {200, -800}, "privacy_policy");

  auto& welcome = canvas.Add<WelcomeView>();
  welcome._infoBarView = &info;
  welcome._socialButtons = &social;
  welcome._hudRoot = &hud;
  // The tweeners and animators go in as lists of host references, so more of them can join the
  // intro without a new field.
  welcome._playTweeners = {host::Ref<ui::tweening::Tweener>(&playTweener)};
  welcome._introAnimators = {host::Ref<host::Animator>(&introAnimator)};
  welcome._playButton = &play;
  // A button may come without a text, and front() on an empty list is undefined, so the view gets
  // null in that case.
  welcome._playButtonText = play.texts().empty() ? nullptr : play.texts().front().get();
  play.onClick.Subscribe({&welcome, &WelcomeView::OnPlayClick});
  terms.onClick.Subscribe({&welcome, &WelcomeView::OnTermsOfServiceClicked});
  privacy.onClick.Subscribe({&welcome, &WelcomeView::OnPrivacyPolicyClicked});
  skipButton.onClick.Subscribe({&welcome, &WelcomeView::OnSkipAnimationClicked});

  // The scene's own popups, over the shared background.
  host::GameObject& popupsObject = host::GameObject::Create("WelcomePopups");
  // The two popups are made right away as children of this object, unlike in the game scene, where
  // the manager gets templates.
  auto& popupView = popupsObject.Add<WelcomeScenePopupManagerView>();
  popupView._modalBackground = &host::Instantiate(popups::ModalBackground::SceneTemplate(), &popupsObject);
  popupView._uiCamera = &uiCamera;
  popupView._quitGamePopup =
      &InstantiatePopup<views::QuitGamePopupWelcome>("QuitGamePopupWelcome", &views::QuitGamePopupWelcome::Build, popupsObject);
  popupView._modelCrashedPopup =
      &InstantiatePopup<ModelCrashedPopupWelcome>("ModelCrashedPopupWelcome", &ModelCrashedPopupWelcome::Build, popupsObject);

  auto& back = root.Add<BackButtonHandlerViewWelcome>();
  // Added once every part exists. A part left out of the assignments below stays unknown to the
  // bootstrapper, so a new one needs both a field and a line here.
  auto& bootstrapper = root.Add<WelcomeBootstrapper>();
  bootstrapper._autoSaver = &autoSaver;
  bootstrapper._sceneLoader = &sceneLoader;
  bootstrapper._performanceMonitorView = &performance;
  bootstrapper._antiAliasingPerformanceView = &antiAliasing;
  bootstrapper._welcomeView = &welcome;
  bootstrapper._backButtonHandler = &back;
  bootstrapper._popupManagerView = &popupView;
}

// Sets up input and the canvas, then the services, the island view, the popups, the HUD with its
// tutorials, dialogs and splash, and finally the bootstrapper. Helpers that need no place on
// screen hang under the services object; what is drawn hangs under the canvas, the popup parent or
// the islands view.
void BuildGameScene() {
  auto& uiCamera = host::GameObject::Create("UICamera").Add<host::Camera>();
  uiCamera.depth = 1;
  // Stacked over the island camera: it draws the UI layer, not the island a second time.
  uiCamera.cullingMask = host::LayerMask::GetMask({"UI"});
  BuildMultiTouchEventSystem();
  host::GameObject& canvas = BuildOverlayCanvas("GameCanvas");
  // The HUD lies under the popups: a popup covers it and takes the touches where it does.
  canvas.Get<host::Canvas>()->SetSortingOrder(HUDSortingOrder);
  // Its list of regions is still empty here; it is filled further down, once the HUD has been
  // instantiated.
  auto& hudRegions = canvas.Add<popups::HUDRegionUpdater>();

  host::GameObject& services = host::GameObject::Create("GameServices");
  auto& timing = host::GameObject::Create("TimingView", &services).Add<foundation::TimingView>();
  auto& gameState = host::GameObject::Create("GameStateView", &services).Add<views::GameStateView>();
  auto& rewardDistributor = host::GameObject::Create("RewardDistributorView", &services).Add<economy::RewardDistributorView>();
  auto& performance = host::GameObject::Create("PerformanceMonitor", &services).Add<GameScenePerformanceMonitorView>();
  // Sits under the canvas and not with the services, because the flying currencies are drawn; that
  // is also why it is given a rect transform.
  host::GameObject& currencyAnimation = host::GameObject::Create("CurrencyAnimation", &canvas);
  host::RectTransform::Ensure(currencyAnimation);
  AbovePopups(currencyAnimation, false);
  auto& spawner = currencyAnimation.Add<ui::CurrencyAnimationSpawner>(views::GameFlyingCurrencyTemplates());
  auto& currencyAnimator = currencyAnimation.Add<ui::CurrencyAnimator>();
  auto& buildingAnimator = currencyAnimation.Add<ui::BuildingCurrencyAnimator>();
  auto& back = host::GameObject::Create("BackButtonHandler", &services).Add<BackButtonHandlerViewGame>();
  auto& serverSyncer = host::GameObject::Create("ServerSyncer", &services).Add<ServerSyncer>();
  auto& autoSaver = host::GameObject::Create("AutoSaver", &services).Add<AutoSaver>();
  auto& sceneLoader = host::GameObject::Create("GameSceneLoader", &services).Add<GameSceneLoader>();
  auto& restarter = host::GameObject::Create("SessionRestarter", &services).Add<SessionRestarter>();
  auto& inputDisable =
      host::GameObject::Create("InputDisableRequestHandler", &services).Add<island::InputDisableRequestHandler>();

  // The island views are made under it from the template, one at a time.
  auto& islandsView = host::GameObject::Create("IslandsManagerView").Add<views::IslandsManagerView>();
  // Only the address of the template is stored, so the template has to last at least as long as
  // this view.
  islandsView._islandViewTemplate = &views::IslandViewTemplate();
  auto& photoMode = host::GameObject::Create("PhotoModeView", &services).Add<views::PhotoModeView>();
  // The parts of building pictures, shared by every picture of the scene.
  views::GlobalObjectPools::Create(&services);

  // The popup parent: the background and the views made from the templates.
  host::GameObject& popupsObject = host::GameObject::Create("Popups");
  auto& popupView = popupsObject.Add<popups::PopupManagerView>();
  popupView._modalBackground = &host::Instantiate(popups::ModalBackground::SceneTemplate(), &popupsObject);
  // The background's canvas is pointed at the UI camera directly. The welcome scene gives its
  // popup manager the camera instead.
  popupView._modalBackground->_canvas->worldCamera = &uiCamera;
  popupView._popupTemplates = GameScenePopupTemplates();

  // The HUD over the island, its regions shown and hidden by the scene's updater.
  views::HUDView& hud = host::Instantiate(views::HUDView::GameTemplate(), &canvas);
  // Collects the regions once. A region added to the HUD after this loop is not in the updater's
  // list, so the updater would neither show nor hide it.
  for (popups::HUDRegion* region : hud.gameObject().GetAllInChildren<popups::HUDRegion>(true)) {
    hudRegions._hudRegions.push_back(host::Ref<popups::HUDRegion>(region));
  }

  // The tutorials' dialog and pointers over the HUD, hidden until a tutorial runs.
  views::TutorialManagerView& tutorialView =
      views::TutorialManagerView::Build(canvas, canvas.Get<host::Canvas>());
  // Each call adds one group of tutorial views to the manager built above, so the manager has to
  // come first. A new group needs its own call here to exist in the game scene.
  views::AddInitialTutorialViews(tutorialView, canvas);
  views::AddBuildSequenceTutorialViews(tutorialView, canvas);
  views::AddBuildingShopTutorialViews(tutorialView, canvas);
  views::AddHabitatTutorialViews(tutorialView, canvas);
  views::AddCollectTutorialViews(tutorialView, canvas);
  views::AddHighlightTutorialViews(tutorialView, canvas);
  views::AddMilestonesEventTutorialViews(tutorialView, canvas);
  AbovePopups(tutorialView.gameObject(), true);

  // The character dialogs over the HUD; inactive until a dialog plays.
  views::DialogManagerView& dialogView = views::DialogManagerView::Build(canvas);
  AbovePopups(dialogView.gameObject(), true);

  // The splash over the island, drawn above the popups.
  host::GameObject& splashRoot = Stretched("SplashAnimation", canvas);
  // Alpha 1 makes the colour opaque, so the island and the popups are hidden wherever the splash
  // is drawn.
  splashRoot.Add<host::Image>().SetColor(host::Color{0.10f, 0.24f, 0.18f, 1});
  AbovePopups(splashRoot, true);
  auto& splashAnimator = splashRoot.Add<host::Animator>();
  splashAnimator.SetController(GameSplashAnimation());
  auto& splashView = splashRoot.Add<SplashScreenAnimationView>();
  splashView.SetAnimator(&splashAnimator);
  // The trigger lives under the services and not on the splash itself. It is handed the splash's
  // root, and from outside it can switch that root off without switching itself off.
  auto& splash = host::GameObject::Create("SplashScreenTrigger", &services).Add<SplashScreenTriggerView>();
  splash._splashScreenAnimationView = &splashView;
  splash._animationRoot = &splashRoot;

  // Takes the pointers to what was built above; there is no lookup by name, so each part the game
  // needs from the scene must be assigned here.
  auto& bootstrapper = host::GameObject::Create("GameBootstrapper").Add<GameBootstrapper>();
  bootstrapper._timingView = &timing;
  bootstrapper._islandsManagerView = &islandsView;
  bootstrapper._photoModeView = &photoMode;
  bootstrapper._gameStateView = &gameState;
  bootstrapper._splashScreenTriggerView = &splash;
  bootstrapper._popupManagerView = &popupView;
  bootstrapper._gameSceneLoader = &sceneLoader;
  // Nothing else in this scene needs the rating requester or the cross-promotion scheduler, so
  // each is created right where its pointer is stored.
  bootstrapper._ratingRequesterView =
      &host::GameObject::Create("RatingRequester", &services).Add<views::RatingRequesterView>();
  bootstrapper._performanceMonitorView = &performance;
  bootstrapper._crossPromoPopupSchedulerView =
      &host::GameObject::Create("CrossPromoPopupScheduler", &services).Add<views::CrossPromoPopupSchedulerView>();
  bootstrapper._currencyAnimationSpawner = &spawner;
  bootstrapper._currencyAnimator = &currencyAnimator;
  bootstrapper._buildingCurrencyAnimator = &buildingAnimator;
  bootstrapper._backButtonHandler = &back;
  bootstrapper._serverSyncer = &serverSyncer;
  bootstrapper._autoSaver = &autoSaver;
  bootstrapper._sessionRestarter = &restarter;
  bootstrapper._inputDisableRequestHandler = &inputDisable;
  bootstrapper._hudRegionUpdater = &hudRegions;
  bootstrapper._hudView = &hud;
  bootstrapper._tutorialManagerView = &tutorialView;
  bootstrapper._dialogManagerView = &dialogView;
  bootstrapper._rewardDistributorView = &rewardDistributor;
  bootstrapper._uiCamera = &uiCamera;
}

}  // namespace

// Joins the template lists of the popup libraries and the single popups into one list, returned by
// value. Anything missing from it never reaches the game scene's popup manager, so a new popup
// must be added either to one of the library lists or here.
std::vector<popups::PopupTemplate> GameScenePopupTemplates() {
  // The qualified name calls the views library's function of the same name; without the qualifier
  // this function would call itself without end.
  std::vector<popups::PopupTemplate> templates = views::GameScenePopupTemplates();
  for (const popups::PopupTemplate& economy : views::EconomyPopupTemplates()) templates.push_back(economy);
  for (const popups::PopupTemplate& island : views::IslandPopupTemplates()) templates.push_back(island);
  for (const popups::PopupTemplate& needs : views::FeedSpeedupPopupTemplates()) templates.push_back(needs);
  for (const popups::PopupTemplate& family : views::FamilyPopupTemplates()) templates.push_back(family);
  templates.push_back(views::MovieTheaterPopup::Template());
  templates.push_back(views::CardPackPopup::Template());
  templates.push_back(views::CardsPopup::Template());
  templates.push_back(views::CardPackContentsPopup::Template());
  templates.push_back(views::SellCardPopup::Template());
  templates.push_back(views::MilestonesEventPopup::Template());
  templates.push_back(views::MilestonesEventInfoPopup::Template());
  templates.push_back(views::EventBoostPopup::Template());
  templates.push_back(views::SimpleAnnouncementPopup::Template());
  templates.push_back(views::EventCalendarPopup::Template());
  return templates;
}

// The names come from the request types, and the opening sequence's from its popup, so the name
// asked for and the name registered are one constant and can't drift apart. Registering only
// stores the builders; the scenes are built when they are loaded.
void Register() {
  host::SceneManager::Register(LoadModelSceneRequest::SplashSceneName, BuildSplashScene);
  host::SceneManager::Register(GameSceneRequest::LoadingSceneName, BuildLoadingScene);
  host::SceneManager::Register(WelcomeSceneRequest::WelcomeSceneName, BuildWelcomeScene);
  host::SceneManager::Register(GameSceneRequest::GameSceneName, BuildGameScene);
  // Loaded beside the game scene while a card pack opens.
  host::SceneManager::Register(views::CardPackPopup::OpeningSequenceSceneName, views::BuildCardPackOpeningScene);
}

void BuildAssetCollections(const host::AssetStore& store) {
  host::GameObject& object = host::GameObject::Create("AssetCollections");
  object.Add<GameAssetCollections>(store);
  // Without this the collections would go with the scene that was open when they were made,
  // leaving later scenes without sprites and styles.
  host::Host::Get().KeepAcrossScenes(object);
}

// Builds into the current scene instead of registering a builder, because this scene comes before
// any request. The returned bootstrapper belongs to its game object; the caller gets a reference
// and must not delete it.
FirstBootstrapper& BuildFirstScene(std::shared_ptr<const ModelLoadingServices> services) {
  // For the whole run: the safe-area fitters of every scene refit when the phone turns.
  host::GameObject::Create("ScreenOrientationListener").Add<ui::safearea::ScreenOrientationListener>();
  auto& bootstrapper = host::GameObject::Create("FirstBootstrapper").Add<FirstBootstrapper>();
  // Moves the shared pointer in, so the caller's argument is spent here and the bootstrapper takes
  // over that share of the services.
  bootstrapper.SetServices(std::move(services));
  return bootstrapper;
}

}  // namespace fernwake::root::GameScenes
