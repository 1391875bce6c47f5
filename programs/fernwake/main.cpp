// fernwake: the headless game host. It starts the host and the ground-floor services (preferences,
// the translator, the trusted clock, the UI's asset collections), boots the game's first scene,
// which loads the model and the game from the save and opens the welcome scene, presses play there
// once the title screen's controls show (a scripted tap on the play button, logged) to enter the
// game scene, runs frames and shuts down cleanly; the game's subsystems join it as they are built.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "root/bootstrappers.h"
#include "root/game_scenes.h"
#include "root/scene_requests.h"
#include "app/web/server_settings.h"
#include "app/web/tavrin_server_url.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/input/input_state.h"
#include "host/loop/host.h"
#include "host/net/curl_transport.h"
#include "host/net/transport.h"
#include "host/render/frame_renderer.h"
#include "host/scenes/scene_manager.h"
#include "host/ui/rect_transform.h"
#include "host/storage/prefs.h"
#include "persistence/clock/anti_cheat_date_time.h"

namespace {

constexpr int kFramesPerSecond = 60;
// Exit statuses, as --help lists them.
constexpr int kExitFatal = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSaveFailed = 3;
constexpr int kExitScreenshotFailed = 4;

volatile std::sig_atomic_t stopSignal = 0;
// SIGUSR1 sends the app to the background (as a phone's home button would), SIGUSR2 brings it back.
volatile std::sig_atomic_t backgroundSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }
extern "C" void OnBackgroundSignal(int signal) { backgroundSignal = signal; }

void PrintHelp() {
  std::puts(
      "Usage: fernwake [--seconds N] [--data-dir DIR] [--game-api URL] [--stay-on-welcome]\n"
      "                [--screenshot FILE] [--screenshot-every SECONDS DIR]\n"
      "\n"
      "Runs the headless Fernwake game host: frames at 60 per second, paced to real time, with\n"
      "fixed frame deltas of 1/60 s. No window opens and no sound plays; frames are drawn (with\n"
      "OpenGL ES through EGL, offscreen, on Mesa's software rasteriser without a GPU) only for the\n"
      "screenshot options, at the screen's size of 1080 x 1920. The host starts the\n"
      "preference store, the translator (the starting language is chosen from the device's\n"
      "languages) and the trusted clock (kept in progress.dat), then boots the game: the splash\n"
      "scene runs the nine model-loading steps (each is logged; the consent prompts, the cloud\n"
      "services, the A/B tests, the analytics service, the backend sign-in and the cloud save are\n"
      "not in this build and are logged as left out), reads the save in DIR/FERNStorage (a damaged\n"
      "newest version falls back to an older one), builds the game from it and opens the welcome\n"
      "scene. Its title screen plays a 5.5 s intro, then shows the play button, the player id, the\n"
      "version and the social, terms and privacy buttons (the maker's addresses are build settings,\n"
      "empty unless configured, and an empty one opens nothing). Once the controls show, fernwake\n"
      "presses play with a scripted tap on the button (logged) and the game scene opens: the game\n"
      "scene holds the popup queue's views over a modal background (the quit confirmation, the\n"
      "generic message popup of every notice and confirmation, the spinner, the starting-\n"
      "currencies, daily bonus, zoo level-up and reward popups), the splash shown over the park\n"
      "after an absence, the flying currencies, the back key, the autosaver and the session\n"
      "restarter. It shows the popups the game requests (a new game in a country the balance\n"
      "lists asks for its starting currencies; a failed save shows its storage warning in the\n"
      "generic popup), and logs the screen each popup shows ([ScreenView]). There is no island\n"
      "yet. The game saves every 60 s, when sent to the background and at shut-down.\n"
      "\n"
      "Options:\n"
      "  --seconds N     run for N seconds (N > 0, fractions allowed), then shut down;\n"
      "                  without it, run until interrupted\n"
      "  --data-dir DIR  the app's persistent data folder, relative to the current folder\n"
      "                  (default: $XDG_DATA_HOME/fernwake, else ~/.local/share/fernwake)\n"
      "  --game-api URL  base address of the game API; the trusted clock checks the server's\n"
      "                  time there (URL/time.html), and the game API's scripts are reached at\n"
      "                  https://HOST/v2/fern/ (HOST: the URL without its scheme). Without it, no\n"
      "                  server time check is made and game API requests fail at once, unsent\n"
      "  --stay-on-welcome  keep the title screen: play is not pressed\n"
      "  --screenshot FILE  write the last frame of the run to FILE as a PNG\n"
      "  --screenshot-every SECONDS DIR\n"
      "                  write a frame every SECONDS of game time (SECONDS > 0), from the first\n"
      "                  frame on, to DIR/frame-00001.png, frame-00002.png, ... (DIR is created)\n"
      "  --help          show this text\n"
      "\n"
      "SIGINT (Ctrl-C) or SIGTERM stops it cleanly at the end of the current frame. SIGUSR1 sends\n"
      "it to the background (the game saves; frames stop), SIGUSR2 brings it back.\n"
      "Exit status: 0 after a clean shut-down, 1 on a fatal error, 2 on a bad command line,\n"
      "3 when the final save at shut-down failed (the preferences could not be written; a failed\n"
      "game save is logged), 4 when a screenshot asked for could not be drawn or written (the\n"
      "reason is logged; without EGL and OpenGL ES the host runs headless).");
}

std::optional<double> ParseSeconds(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value <= 0.0) return std::nullopt;
  return value;
}

int Usage(const std::string& problem) {
  std::fprintf(stderr, "fernwake: %s\nTry 'fernwake --help'.\n", problem.c_str());
  return kExitUsage;
}

struct Options {
  std::optional<double> seconds;
  std::string dataDir;
  std::string gameApi;
  bool stayOnWelcome = false;
  std::string screenshot;
  std::optional<double> screenshotEvery;
  std::string screenshotDir;
};

// Presses the welcome scene's play button once its controls show, as a finger would: down in one
// frame, up in the next, at the button's centre. Called before every frame; it presses once.
class ScriptedPlay {
 public:
  void BeforeFrame() {
    switch (_state) {
      case State::Waiting:
        if (const std::optional<host::Vector2> at = PlayButtonPosition()) {
          _at = *at;
          host::EngineLog::Log("Pressing play: a scripted tap at (" + std::to_string(static_cast<int>(_at.x)) + ", " +
                               std::to_string(static_cast<int>(_at.y)) + ")");
          host::InputState::SetTouches({host::Touch{0, _at, {}, host::TouchPhase::Began}});
          _state = State::Down;
        }
        break;
      case State::Down:
        host::InputState::SetTouches({host::Touch{0, _at, {}, host::TouchPhase::Ended}});
        _state = State::Up;
        break;
      case State::Up:
        host::InputState::SetTouches({});
        _state = State::Done;
        break;
      case State::Done:
        break;
    }
  }

 private:
  enum class State { Waiting, Down, Up, Done };

  // The centre of the play button in screen pixels, once the title screen shows its controls.
  static std::optional<host::Vector2> PlayButtonPosition() {
    const host::Scene scene = host::SceneManager::GetSceneByName("Welcome");
    if (!scene.IsValid()) return std::nullopt;
    for (host::GameObject* root : scene.GetRootGameObjects()) {
      auto* bootstrapper = root->Get<fernwake::root::WelcomeBootstrapper>();
      fernwake::root::WelcomeView* view = bootstrapper != nullptr ? bootstrapper->_welcomeView.get() : nullptr;
      if (view == nullptr || !view->IsShowingControls() || !view->_playButton) continue;
      host::GameObject& button = view->_playButton->gameObject();
      if (!button.activeInHierarchy()) continue;
      // The title screen's canvas is drawn over the screen, in screen pixels.
      const auto corners = host::RectTransform::Ensure(button).GetWorldCorners();
      return host::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    return std::nullopt;
  }

  State _state = State::Waiting;
  host::Vector2 _at;
};

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::string(xdg) + "/fernwake";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::string(home) + "/.local/share/fernwake";
  return "fernwake-data";
}

int Run(const Options& options) {
  const std::optional<double>& seconds = options.seconds;
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  struct sigaction background = {};
  background.sa_handler = OnBackgroundSignal;
  sigemptyset(&background.sa_mask);
  sigaction(SIGUSR1, &background, nullptr);
  sigaction(SIGUSR2, &background, nullptr);

  host::Host& host = host::Host::Get();
  host.SetTargetFrameRate(kFramesPerSecond);
  // Web requests go over the network, moved on once per frame.
  host::Http::SetTransport(std::make_shared<host::CurlTransport>());
  host::Http::PollEachFrame(host);
  // The dispatcher's runner must exist on the main thread before any callback from another thread
  // can reach it.
  fernwake::foundation::MainThreadDispatcher::Initialize();

  std::error_code folderError;
  std::filesystem::create_directories(options.dataDir, folderError);
  if (folderError) {
    host::EngineLog::Error("Cannot create the data folder " + options.dataDir + ": " + folderError.message());
    return kExitFatal;
  }
  host::EngineLog::Log("Data folder: " + options.dataDir);
  host::FilePrefStore prefs(options.dataDir + "/prefs");
  host::EnginePrefs::Set(&prefs);

  // The translator starts on first use and chooses the starting language from the device's.
  const auto culture = fernwake::foundation::Localization::CurrentCulture();
  if (culture) host::EngineLog::Log("Language: " + culture->Identifier());
  // The authored assets the views look up; a bad entry is logged and left out.
  host::EngineLog::Log("Assets loaded: " + std::to_string(host::AssetStore::Main().LoadFolder()));

  using fernwake::persistence::ACDT::AntiCheatDateTime;
  AntiCheatDateTime::Settings().PersistentDataPath = options.dataDir;
  AntiCheatDateTime::Settings().GameApiBaseUrl = options.gameApi;
  AntiCheatDateTime::Initialize();
  namespace app = fernwake::app;
  namespace root = fernwake::root;
  app::ServerSettings::Settings().GameApiHost = app::ServerSettings::HostFromAddress(options.gameApi);
  if (app::ServerSettings::Settings().GameApiHost.empty()) {
    host::EngineLog::Log("Game API: no host set; its requests fail at once and nothing is sent");
  } else {
    if (options.gameApi.find("://") != std::string::npos && options.gameApi.rfind("https://", 0) != 0) {
      host::EngineLog::Warning("The game API is always reached over https, not as given in " + options.gameApi);
    }
    host::EngineLog::Log("Game API: " + app::TavrinServerUrl::UserPropsUrl());
  }
  host::EngineLog::Log("Trusted time (UTC): " + AntiCheatDateTime::UtcNow().ToString());
  // The first scene's bootstrapper asks for the welcome scene in the first frame; the model loads
  // on the way there.
  root::GameScenes::Register();
  root::GameScenes::BuildAssetCollections(host::AssetStore::Main());
  root::GameScenes::BuildFirstScene(root::ModelLoadingServices::ForThisBuild(options.dataDir));
  std::optional<ScriptedPlay> play;
  if (options.stayOnWelcome) {
    host::EngineLog::Log("Staying on the title screen (--stay-on-welcome): play is not pressed");
  } else {
    play.emplace();
  }
  char length[64] = "until stopped";
  if (seconds) std::snprintf(length, sizeof length, "for %g s", *seconds);
  host::EngineLog::Log("Fernwake host started: " + std::to_string(kFramesPerSecond) + " frames per second, " +
                       length);

  // Frame k is due k/60 s after the start; pacing to a schedule keeps the rate from drifting.
  int64_t frameLimit = INT64_MAX;
  if (seconds && *seconds * kFramesPerSecond < 9e18) {
    frameLimit = std::max<int64_t>(1, std::llround(*seconds * kFramesPerSecond));
  }
  const auto start = std::chrono::steady_clock::now();
  const std::chrono::duration<double> frameLength(1.0 / kFramesPerSecond);
  int64_t frames = 0;
  bool screenshotsFailed = false;
  int64_t shotsTaken = 0;
  if (options.screenshotEvery) {
    std::error_code shotFolderError;
    std::filesystem::create_directories(options.screenshotDir, shotFolderError);
    if (shotFolderError) {
      host::EngineLog::Error("Cannot create the screenshot folder " + options.screenshotDir + ": " +
                             shotFolderError.message());
      return kExitFatal;
    }
  }
  while (frames < frameLimit && stopSignal == 0 && !host.HasQuit()) {
    if (const int signal = backgroundSignal; signal != 0) {
      backgroundSignal = 0;
      if (signal == SIGUSR1 && !host.InBackground()) {
        host::EngineLog::Log("Going to the background (SIGUSR1)");
        host.EnterBackground();
      } else if (signal == SIGUSR2 && host.InBackground()) {
        host::EngineLog::Log("Back from the background (SIGUSR2)");
        host.ReturnToForeground();
      }
    }
    if (play && !host.InBackground()) play->BeforeFrame();
    // Numbered frames are due every N seconds of frame time; each is drawn in its frame's render
    // phase.
    if (options.screenshotEvery && !host.InBackground() && !screenshotsFailed &&
        static_cast<double>(frames) / kFramesPerSecond >= static_cast<double>(shotsTaken) * *options.screenshotEvery) {
      ++shotsTaken;
      char name[32];
      std::snprintf(name, sizeof name, "/frame-%05lld.png", static_cast<long long>(shotsTaken));
      const std::string path = options.screenshotDir + name;
      host.RequestFrame([path, &screenshotsFailed] {
        if (host::WriteScreenshot(path)) {
          host::EngineLog::Log("Screenshot written: " + path);
        } else {
          screenshotsFailed = true;
        }
      });
    }
    host.Tick(1.0f / kFramesPerSecond);
    ++frames;
    const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength * frames);
    std::this_thread::sleep_until(due);
  }
  if (stopSignal != 0) {
    host::EngineLog::Log(std::string("Stop requested by ") + (stopSignal == SIGTERM ? "SIGTERM" : "SIGINT"));
  }
  // The last frame is the scene as the last frame left it.
  if (!options.screenshot.empty()) {
    if (host::WriteScreenshot(options.screenshot)) {
      host::EngineLog::Log("Screenshot written: " + options.screenshot);
    } else {
      screenshotsFailed = true;
    }
  }
  root::GameScenes::ShutDown();
  host::EngineLog::Log("Trusted time (UTC): " + AntiCheatDateTime::UtcNow().ToString());
  const bool saved = prefs.Save();
  host::EnginePrefs::Set(nullptr);
  // Transfers still running are dropped before the process tears down its statics.
  host::Http::ResetTransport();
  if (!saved) {
    host::EngineLog::Error("Fernwake host shut down after " + std::to_string(frames) +
                           " frames, but the final save failed: the preferences could not be written to " +
                           options.dataDir + "/prefs");
    return kExitSaveFailed;
  }
  if (screenshotsFailed) {
    host::EngineLog::Error("Fernwake host shut down after " + std::to_string(frames) +
                           " frames, but a screenshot asked for was not written");
    return kExitScreenshotFailed;
  }
  host::EngineLog::Log("Fernwake host shut down cleanly after " + std::to_string(frames) + " frames");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  options.dataDir = DefaultDataDir();
  std::optional<double>& seconds = options.seconds;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    }
    if (arg == "--seconds" || arg.rfind("--seconds=", 0) == 0) {
      std::string_view value;
      if (arg == "--seconds") {
        if (i + 1 >= argc) return Usage("--seconds needs a number of seconds");
        value = argv[++i];
      } else {
        value = arg.substr(std::string_view("--seconds=").size());
      }
      seconds = ParseSeconds(value);
      if (!seconds) return Usage("--seconds needs a number greater than 0, got '" + std::string(value) + "'");
      continue;
    }
    if (arg == "--stay-on-welcome") {
      options.stayOnWelcome = true;
      continue;
    }
    if (arg == "--screenshot") {
      if (i + 1 >= argc || *argv[i + 1] == '\0') return Usage("--screenshot needs a file name");
      options.screenshot = argv[++i];
      continue;
    }
    if (arg == "--screenshot-every") {
      if (i + 2 >= argc) return Usage("--screenshot-every needs a number of seconds and a folder");
      const std::string_view value = argv[++i];
      options.screenshotEvery = ParseSeconds(value);
      if (!options.screenshotEvery)
        return Usage("--screenshot-every needs a number greater than 0, got '" + std::string(value) + "'");
      options.screenshotDir = argv[++i];
      if (options.screenshotDir.empty()) return Usage("--screenshot-every needs a folder");
      continue;
    }
    if (arg == "--data-dir" || arg == "--game-api") {
      if (i + 1 >= argc || *argv[i + 1] == '\0') return Usage(std::string(arg) + " needs a value");
      (arg == "--data-dir" ? options.dataDir : options.gameApi) = argv[++i];
      continue;
    }
    return Usage("unknown option '" + std::string(arg) + "'");
  }
  // A relative folder is the caller's: it is fixed now, so the log shows where the data went.
  std::error_code absoluteError;
  const std::filesystem::path dataDir = std::filesystem::absolute(options.dataDir, absoluteError);
  if (absoluteError) {
    std::fprintf(stderr, "fernwake: cannot resolve the data folder %s: %s\n", options.dataDir.c_str(),
                 absoluteError.message().c_str());
    return kExitFatal;
  }
  options.dataDir = dataDir.lexically_normal().string();
  if (options.dataDir.size() > 1 && options.dataDir.back() == '/') options.dataDir.pop_back();

  host::EngineLog::SetEcho(true);
  try {
    return Run(options);
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("Fatal error: ") + e.what());
  } catch (...) {
    host::EngineLog::Error("Fatal error: unknown exception");
  }
  return kExitFatal;
}
