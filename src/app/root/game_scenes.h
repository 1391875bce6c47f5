#pragma once
// The game's scenes, built in code: the first scene's bootstrapper, the splash loader scene
// ("SplashBrevant"), the loading scene ("Loading"), the welcome scene ("Welcome") and the game
// scene ("Game", registered without content until its bootstrapper lands). The values set here
// (clip lengths, fade, save interval) are this build's authored scene data.

#include <memory>

#include "app/root/scene_requests.h"

namespace fernwake::app {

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

}  // namespace GameScenes

}  // namespace fernwake::app
