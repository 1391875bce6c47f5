#pragma once
// The game's scenes, built in code: the first scene's bootstrapper, the splash loader scene
// ("SplashBrevant"), the loading scene ("Loading"), the welcome scene ("Welcome") and the game
// scene ("Game"). The values set here (clip lengths, fade, save interval, layout) are this build's
// authored scene data; the looks are stand-ins.
//
// The welcome scene: the title screen on an overlay canvas (the intro, then the play button, the
// player id and version, the social, terms and privacy buttons), its quit and load-failure popups
// over a modal background, the back key, the autosaver and the performance views.
// The game scene: the UI camera, the root canvas with the HUD region updater, the popup parent with
// the modal background and every popup template of the popup libraries, the splash animation
// shown over the island after an absence, the spend sound, the flying-currency animators, the back
// key, the autosaver, the session restarter, the server syncer and the game's bootstrapper.

#include <memory>
#include <vector>

#include "root/scene_requests.h"
#include "popups/popup_template.h"

namespace host {
class AssetStore;
}

namespace fernwake::root {
using namespace app;

class FirstBootstrapper;

namespace GameScenes {

// Authored lengths of the splash animation's clips, in seconds.
inline constexpr float SplashIntroSeconds = 1.0f;
inline constexpr float SplashOutroSeconds = 0.5f;

// Registers the four loadable scenes with the host.
void Register();
// The first scene's content, in the scene open now: its bootstrapper starts the welcome request
// when its first frame runs.
FirstBootstrapper& BuildFirstScene(std::shared_ptr<const ModelLoadingServices> services);

// The UI's asset collections (sprites, fonts, styles, sounds ...) from the store's assets and the
// data folder's manifests, registered on an object kept across scenes for as long as the host
// runs. The store must outlive them.
void BuildAssetCollections(const host::AssetStore& store);

// The end of a run, wherever it stops: the host quits (every scene's quit handlers run; a bound
// scene saves its model's game and releases the model), then a model that only the loader's
// pending request holds (a stop while the model loads or a scene switches) gets the same quit,
// with its save when its game exists, and the loader drops the request. Nothing of the game
// outlives this call. Call it on the main thread, outside a frame.
void ShutDown();

// Every popup template the game scene holds.
std::vector<popups::PopupTemplate> GameScenePopupTemplates();

}  // namespace GameScenes

}  // namespace fernwake::root
