// fernwake: the game host. It starts the host and the ground-floor services (preferences, the
// translator, the trusted clock, the UI's asset collections), boots the game's first scene, which
// loads the model and the game from the save and opens the welcome scene, presses play there once
// the title screen's controls show (a scripted tap on the play button, logged) to enter the game
// scene, runs frames and shuts down cleanly; the game's subsystems join it as they are built. With
// --window it shows the game in a desktop window instead and a person plays it with the mouse.
// With --script a play script plays the session instead, and with --fixed-time the run repeats
// exactly: frames as fast as they compute, fixed clocks, seeded random sources, and one checksum
// line over the saves at the end.

#include <algorithm>
#include <charconv>
#include <fstream>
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
#include <system_error>
#include <thread>
#include <vector>

#include "ads/consent/ad_consent_manager.h"
#include "ads/consent/brevant_consent_manager.h"
#include "ads/consent/consent_api.h"
#include "ads/crosspromo/cross_promo_constants.h"
#include "analytics/ads/ad_analytics_events.h"
#include "analytics/attribution/adjust_manager.h"
#include "analytics/facade/analytics.h"
#include "analytics/ports/ad_consent.h"
#include "analytics/facade/user_properties.h"
#include "analytics/orvik/orvik_analytics.h"
#include "analytics/orvik/utilities.h"
#include "analytics/screens/screen_view.h"
#include "analytics/sdk/vrn_firebase.h"
#include "host/loop/app.h"
#include "host/sdk/ads_consent_service.h"
#include "host/sdk/notifications.h"
#include "host/sdk/deep_links.h"
#include "host/sdk/game_services.h"
#include "host/sdk/consent_dialog.h"
#include "host/sdk/standin_ad_screen.h"
#include "host/sdk/notification_banner.h"
#include "root/ad_ports.h"
#include "backend/content/content_paths.h"
#include "backend/havrel/havrel_backend_instance.h"
#include "backend/havrel/havrel_utils.h"
#include "host/storage/secure_store.h"
#include "events/feed/live_ops_settings.h"
#include "root/bootstrappers.h"
#include "root/error_reporting.h"
#include "root/game_scenes.h"
#include "root/scene_requests.h"
#include "app/scenes/loader.h"
#include "app/sharing/host_native_sharing.h"
#include "app/sharing/native_sharing_port.h"
#include "app/web/server_settings.h"
#include "app/web/tavrin_server_url.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/input/input_state.h"
#include "host/jobs/jobs.h"
#include "host/loop/host.h"
#include "host/net/curl_transport.h"
#include "host/net/transport.h"
#include "host/render/frame_renderer.h"
#include "host/scenes/scene_manager.h"
#include "host/loop/screen.h"
#include "host/math/rect.h"
#include "host/ui/rect_transform.h"
#include "host/storage/prefs.h"
#include "device/plugins/android_native_bindings.h"
#include "device/sharing/native_sharing.h"
#include "app/native/native_bindings.h"
#include "host/net/fake_transport.h"
#include "host/testing/fixed_time.h"
#include "host/testing/play_script.h"
#include "host/testing/play_script_runner.h"
#include "host/testing/save_checksum.h"
#include "host/window/apply_input.h"
#include "host/window/frame_source.h"
#include "host/window/sdl_window.h"
#include "host/window/window_input.h"
#include "persistence/clock/anti_cheat_date_time.h"

namespace {

constexpr int kFramesPerSecond = 60;
// A phone-like window unless --window says otherwise.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// What the window shows until frames are drawn.
constexpr host::Color kClearColor{0.10f, 0.12f, 0.14f, 1};
// Exit statuses, as --help lists them.
constexpr int kExitFatal = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSaveFailed = 3;
constexpr int kExitScreenshotFailed = 4;
constexpr int kExitScriptFailed = 5;

volatile std::sig_atomic_t stopSignal = 0;
// SIGUSR1 sends the app to the background (as a phone's home button would), SIGUSR2 brings it back.
volatile std::sig_atomic_t backgroundSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }
extern "C" void OnBackgroundSignal(int signal) { backgroundSignal = signal; }

void PrintHelp() {
  std::puts(
      "Usage: fernwake [--window [WIDTHxHEIGHT]] [--dpi N] [--seconds N] [--data-dir DIR]\n"
      "                [--game-api URL] [--backend URL] [--stay-on-welcome]\n"
      "                [--screenshot FILE] [--screenshot-every SECONDS DIR]\n"
      "                [--script FILE] [--event-feed FILE] [--fixed-time DATE] [--seed N] [--jobs inline|pool]\n"
      "                [--ads-consent yes|no] [--notifications allowed|ask|denied] [--deep-link URL]\n"
      "                [--consent-dialog accept|fail]\n"
      "\n"
      "Runs the headless Fernwake game host: frames at 60 per second, paced to real time, with\n"
      "fixed frame deltas of 1/60 s. No sound plays; frames are drawn (with OpenGL ES through EGL,\n"
      "offscreen, on Mesa's software rasteriser without a GPU) only for the screenshot options, at\n"
      "the screen's size of 1080 x 1920, and for the desktop window. The host starts the\n"
      "preference store, the translator (the starting language is chosen from the device's\n"
      "languages) and the trusted clock (kept in progress.dat), then boots the game: the splash\n"
      "scene runs the nine model-loading steps (each is logged; the analytics service is the\n"
      "host's stand-in, logged as [AnalyticsService], which sends nothing; the ads consent form\n"
      "is the host's stand-in too, answered as --ads-consent says, after the maker's consent\n"
      "dialog (answered as --consent-dialog says; the tracking permission is not asked on this\n"
      "platform); the engine's cloud services are not in this build and are logged as left out;\n"
      "the A/B tests sync, the backend signs in through the game-services stand-in and the cloud\n"
      "save syncs, each logged with its outcome), reads the save in DIR/FERNStorage (a damaged\n"
      "newest version falls back to an older one), builds the game from it and opens the welcome\n"
      "scene. Its title screen plays a 5.5 s intro, then shows the play button, the player id, the\n"
      "version and the social, terms and privacy buttons (the maker's addresses are build settings,\n"
      "empty unless configured, and an empty one opens nothing). Once the controls show, fernwake\n"
      "presses play with a scripted tap on the button (logged) and the game scene opens: the game\n"
      "scene holds the islands view on the open island (a new game opens Island01 with its\n"
      "starting buildings, which the log names), the popup queue's views over a modal background\n"
      "(the quit confirmation, the generic message popup of every notice and confirmation, the\n"
      "spinner, the starting-currencies, daily bonus, zoo level-up and reward popups), the\n"
      "splash shown over the park after an absence, the flying currencies, the back key, the\n"
      "autosaver and the session restarter, and the HUD: the cash, gold and crane bars, both level\n"
      "views, the settings, roads and warehouse buttons (the warehouse popup's stored buildings\n"
      "drag onto the island) and the magnifying glass (binding logs the HUD\n"
      "parts left out and what each waits for). A level reached opens the level-up and reward\n"
      "popups. It shows the popups the game requests (a new game in a country the balance lists\n"
      "asks for its starting currencies; a due daily bonus, a server gift and the pre-registration\n"
      "reward open theirs and pay through the reward queue; a failed save shows its storage\n"
      "warning in the generic popup), and logs the screen each popup shows ([ScreenView]). The\n"
      "game saves every 60 s, when sent to the background and at shut-down.\n"
      "\n"
      "With --window the game shows in a desktop window (SDL2; it needs a display) and nothing is\n"
      "pressed for you: once the title screen's controls show (logged, with the play button's\n"
      "place in the window), click play. The left button is one finger (click to tap, hold, drag);\n"
      "with Ctrl held at the press a second finger follows, mirrored around the press point (a\n"
      "pinch); the wheel pinches about the cursor; Escape or Backspace is the phone's back key.\n"
      "Resizing the window changes the screen's size (and orientation); minimising it sends the\n"
      "game to the background (it saves) and restoring it brings it back; closing it shuts down\n"
      "as SIGTERM does. Each frame drawn is shown in the window; all the art is stand-in.\n"
      "\n"
      "Options:\n"
      "  --window [WxH]  play in a desktop window of W x H pixels (default 540x960, resizable)\n"
      "  --dpi N         the screen's density in dots per inch (N > 0; default: the display's in\n"
      "                  a window, else unknown)\n"
      "  --seconds N     run for N seconds (N > 0, fractions allowed), then shut down;\n"
      "                  without it, run until interrupted\n"
      "  --data-dir DIR  the app's persistent data folder, relative to the current folder\n"
      "                  (default: $XDG_DATA_HOME/fernwake, else ~/.local/share/fernwake)\n"
      "  --game-api URL  base address of the game API; the trusted clock checks the server's\n"
      "                  time there (URL/time.html), and the game API's scripts are reached at\n"
      "                  https://HOST/v2/fern/ (HOST: the URL without its scheme). Without it, no\n"
      "                  server time check is made and game API requests fail at once, unsent\n"
      "  --backend URL   base address of the backend services (the stand-in of\n"
      "                  programs/backend-standin prints its own); the in-house analytics posts\n"
      "                  its events to URL/analytics/events and reads its settings from\n"
      "                  URL/analytics/get_properties. Without it, analytics events are kept in\n"
      "                  DIR/OrvikAnalytics/OrvikAnalytics.dat and nothing is sent. The live\n"
      "                  events' content comes from the CDN at URL/cdn/ and is kept in\n"
      "                  DIR/DownloadedAssets; without it no content is downloaded. Without\n"
      "                  --game-api, the game API's scripts and the server time check are\n"
      "                  reached at URL with URL's scheme (plain http only for a loopback\n"
      "                  address). The game signs in to the account backend at URL/api/fern/\n"
      "                  when the settings' sign-in toggle is on, through the platform's\n"
      "                  game services (the host's stand-in, answered as a play script's\n"
      "                  \"gameservices answer\" step says; by default the stand-in player signs\n"
      "                  in); without a backend its calls fail at once, as offline\n"
      "  --stay-on-welcome  keep the title screen: play is not pressed\n"
      "  --screenshot FILE  write the last frame of the run to FILE as a PNG\n"
      "  --screenshot-every SECONDS DIR\n"
      "                  write a frame every SECONDS of game time (SECONDS > 0), from the first\n"
      "                  frame on, to DIR/frame-00001.png, frame-00002.png, ... (DIR is created)\n"
      "  --script FILE   play the session the play script FILE describes (waits, taps, holds,\n"
      "                  drags and pinches on screen points or on objects by their path, the\n"
      "                  back key, background and foreground, device clock changes,\n"
      "                  screenshots, expected log lines; docs/play-scripts.md), then shut down.\n"
      "                  Play is not pressed for you. A bad line is refused before anything runs\n"
      "                  (status 2, with its line number); a step that fails ends the run with\n"
      "                  its line number (status 5, after the final save)\n"
      "  --deep-link URL\n"
      "                  the app is started by that link (its query's \"code\" redeems a reward\n"
      "                  code of the balance, its \"contentPackSale\" opens a content pack's\n"
      "                  offer); the link is only read, never opened\n"
      "  --event-feed FILE\n"
      "                  the live-ops event feed comes from FILE (a feed answer, such as those\n"
      "                  in data/events/), read at the game's start, instead of the live-ops\n"
      "                  service; without it and without a service address in the build, no\n"
      "                  feed is pulled\n"
      "  --fixed-time DATE\n"
      "                  a repeatable run: frames as fast as they compute with the fixed 1/60 s\n"
      "                  delta, the device clock and the trusted clock starting at DATE (UTC:\n"
      "                  2026-03-01, 2026-03-01T09:30 or 2026-03-01T09:30:15) and moving only\n"
      "                  with the frames, the time zone UTC, no network (requests fail at once),\n"
      "                  every random source seeded from --seed. After the final save it prints\n"
      "                  one line: the SHA-256 of the save files written (FERNStorage, prefs,\n"
      "                  progress.dat) and the frame count\n"
      "  --seed N        seed every random source with N (0 to 4294967295; default 0 with\n"
      "                  --fixed-time, else unseeded)\n"
      "  --jobs MODE     how the road distance fields are computed: \"pool\" on worker threads\n"
      "                  (the default), or \"inline\" on the main thread when each frame's\n"
      "                  rendering ends (the default with --fixed-time); both give the same park\n"
      "  --ads-consent yes|no\n"
      "                  what the player answers in the ads consent form of the ads SDK's\n"
      "                  consent service (the host's stand-in, logged as [AdsConsent]; nothing\n"
      "                  leaves the machine); default no. With --window a small dialog asks\n"
      "                  instead; a play script's \"ads consent\" step scripts other answers\n"
      "  --notifications allowed|ask|denied\n"
      "                  the phone's permission to post the game's local notifications (the\n"
      "                  host's stand-in, logged as [Notifications]); default allowed. With ask\n"
      "                  the game asks first, and the platform's prompt answers allow, or as a\n"
      "                  play script's \"notification permission\" step says\n"
      "  --consent-dialog accept|fail\n"
      "                  what the maker's privacy consent dialog does (the host's stand-in,\n"
      "                  logged as [ConsentDialog]): the player accepts, or the dialog cannot be\n"
      "                  shown; default accept. It shows at start-up until consent is stored;\n"
      "                  a play script's \"consent dialog\" step scripts other answers. The\n"
      "                  consent record (DIR/consent.dat) goes to URL/consent/ of --backend\n"
      "                  when it changed; without a backend it stays to be sent\n"
      "  --help          show this text\n"
      "\n"
      "SIGINT (Ctrl-C) or SIGTERM stops it cleanly at the end of the current frame. SIGUSR1 sends\n"
      "it to the background (the game saves; frames stop), SIGUSR2 brings it back.\n"
      "Exit status: 0 after a clean shut-down, 1 on a fatal error, 2 on a bad command line (or\n"
      "--window without a display, or when the window cannot open),\n"
      "3 when the final save at shut-down failed (the preferences could not be written; a failed\n"
      "game save is logged), 4 when a screenshot asked for could not be drawn or written (the\n"
      "reason is logged; without EGL and OpenGL ES the host runs headless), 5 when a step of\n"
      "the play script failed (logged with its line number).");
}

std::optional<double> ParsePositive(std::string_view text) {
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

// "WIDTHxHEIGHT", each from 1 to 16384.
std::optional<host::Vector2Int> ParseSize(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos || x == 0 || x + 1 >= text.size() || text.size() > 11) return std::nullopt;
  int size[2] = {0, 0};
  const std::string_view parts[2] = {text.substr(0, x), text.substr(x + 1)};
  for (int i = 0; i < 2; ++i) {
    for (const char c : parts[i]) {
      if (c < '0' || c > '9') return std::nullopt;
      size[i] = size[i] * 10 + (c - '0');
    }
    if (size[i] < 1 || size[i] > 16384) return std::nullopt;
  }
  return host::Vector2Int{size[0], size[1]};
}

struct Options {
  std::optional<double> seconds;
  std::string dataDir;
  std::string gameApi;
  std::string backend;
  std::string gameServicesPlayer;
  bool stayOnWelcome = false;
  std::string screenshot;
  std::optional<double> screenshotEvery;
  std::string screenshotDir;
  std::optional<host::Vector2Int> window;
  std::optional<double> dpi;
  std::string scriptFile;
  std::string eventFeed;
  std::string deepLink;
  host::PlayScript script;
  std::optional<int64_t> fixedTime;  // ticks
  std::string fixedTimeText;
  std::optional<uint32_t> seed;
  std::optional<host::JobMode> jobs;
  bool adsConsent = false;
  // The stand-in's permission status at start.
  host::sdk::NotificationPermission notifications = host::sdk::NotificationPermission::Allowed;
  host::sdk::ConsentDialogAction consentDialog = host::sdk::ConsentDialogAction::Accept;
};

// The save files a run writes, relative to the data folder, for the checksum line.
const std::vector<std::string> kSaveEntries = {"FERNStorage", "prefs", "progress.dat"};

// The welcome scene's play button in screen pixels (from the bottom-left corner), once the title
// screen shows its controls.
std::optional<host::Rect> PlayButtonRect() {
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
    return host::Rect{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  return std::nullopt;
}

std::optional<host::Vector2> PlayButtonPosition() {
  const std::optional<host::Rect> rect = PlayButtonRect();
  if (!rect) return std::nullopt;
  return host::Vector2{rect->x + rect->width / 2, rect->y + rect->height / 2};
}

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

  State _state = State::Waiting;
  host::Vector2 _at;
};

// In a window a person presses play: the log says once when and where the button shows, in window
// pixels from the top-left corner (where a pointer tool clicks).
class PlayButtonNotice {
 public:
  void AfterFrame() {
    if (_told) return;
    const std::optional<host::Rect> button = PlayButtonRect();
    if (!button) return;
    _told = true;
    // The middle of the part of the button inside the window: the title screen is scaled to the
    // window, so that is the whole button unless something else cuts it off.
    const float screenHeight = static_cast<float>(host::Screen::height());
    const float left = std::max(button->x, 0.0f);
    const float right = std::min(button->x + button->width, static_cast<float>(host::Screen::width()));
    const float bottom = std::max(button->y, 0.0f);
    const float top = std::min(button->y + button->height, screenHeight);
    if (!(left < right && bottom < top)) {
      host::EngineLog::Warning("The title screen shows its controls, but the play button lies outside the window: "
                               "try a larger --window");
      return;
    }
    const int x = static_cast<int>(std::floor((left + right) / 2));
    const int y = static_cast<int>(std::floor(screenHeight - (bottom + top) / 2));
    host::EngineLog::Log("The title screen shows its controls: the play button is at (" + std::to_string(x) + ", " +
                         std::to_string(y) + ") in the window");
  }

 private:
  bool _told = false;
};

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::string(xdg) + "/fernwake";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::string(home) + "/.local/share/fernwake";
  return "fernwake-data";
}

int Run(const Options& options, host::SdlWindow* window) {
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
  const bool fixedTime = options.fixedTime.has_value();
  // Before anything reads a clock or draws a number.
  if (fixedTime) {
    host::StartFixedTime(*options.fixedTime);
    host::EngineLog::Log("Fixed time: the clocks start at " + options.fixedTimeText +
                         " UTC and move only with the frames; seed " + std::to_string(*options.seed));
  }
  if (options.seed) host::SeedRandomSources(*options.seed);
  // The fields' jobs: inline in a repeatable run unless asked otherwise, else on worker threads.
  host::Jobs::SetMode(options.jobs.value_or(fixedTime ? host::JobMode::InlineOnComplete : host::JobMode::ThreadPool));
  host::EngineLog::Log(std::string("Jobs: ") + (host::Jobs::Mode() == host::JobMode::ThreadPool
                                                    ? "on a pool of " + std::to_string(host::Jobs::WorkerCount()) + " threads"
                                                    : std::string("inline, when each frame's rendering ends")));
  std::shared_ptr<host::CurlTransport> network;
  if (fixedTime) {
    // An answer from the network would differ from run to run: nothing leaves the machine.
    auto offline = std::make_shared<host::FakeTransport>();
    offline->SetClock([&host] { return host.clocks().realtimeSinceStartup; });
    host::Http::SetTransport(offline);
  } else {
    // Web requests go over the network, moved on once per frame.
    network = std::make_shared<host::CurlTransport>();
    host::Http::SetTransport(network);
  }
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
  // The device's facts and platform actions come from its native bindings.
  fernwake::device::AndroidNativeBindings deviceBindings(prefs);
  fernwake::app::NativeBindings::Install(&deviceBindings);
  struct BindingsGuard {
    ~BindingsGuard() { fernwake::app::NativeBindings::Install(nullptr); }
  } bindingsGuard;

  // The translator starts on first use and chooses the starting language from the device's.
  const auto culture = fernwake::foundation::Localization::CurrentCulture();
  if (culture) host::EngineLog::Log("Language: " + culture->Identifier());
  // The authored assets the views look up; a bad entry is logged and left out.
  host::EngineLog::Log("Assets loaded: " + std::to_string(host::AssetStore::Main().LoadFolder()));

  using fernwake::persistence::ACDT::AntiCheatDateTime;
  AntiCheatDateTime::Settings().PersistentDataPath = options.dataDir;
  // --game-api wins; without it the backend's address serves the game API's scripts and time page.
  const std::string gameApiAddress = !options.gameApi.empty() ? options.gameApi : options.backend;
  AntiCheatDateTime::Settings().GameApiBaseUrl = gameApiAddress;
  AntiCheatDateTime::Initialize();
  namespace app = fernwake::app;
  namespace root = fernwake::root;
  fernwake::events::LiveOpsSettings::Settings().FeedFile = options.eventFeed;
  if (!options.deepLink.empty()) host::sdk::DeepLinks::SetLaunchLink(options.deepLink);
  app::ServerSettings::Settings().GameApiHost = app::ServerSettings::HostFromAddress(gameApiAddress);
  app::ServerSettings::Settings().GameApiScheme = app::ServerSettings::SchemeForAddress(gameApiAddress);
  if (app::ServerSettings::Settings().GameApiHost.empty()) {
    host::EngineLog::Log("Game API: no host set; its requests fail at once and nothing is sent");
  } else {
    const std::string& gameApiHost = app::ServerSettings::Settings().GameApiHost;
    if (app::ServerSettings::Settings().GameApiScheme == "http") {
      // The stand-in on this machine (programs/backend-standin) speaks no TLS.
      host::EngineLog::Log("Game API: the stand-in at " + gameApiHost + " is reached over plain http (loopback only)");
    } else if (gameApiAddress.find("://") != std::string::npos && gameApiAddress.rfind("https://", 0) != 0) {
      host::EngineLog::Warning("The game API is always reached over https, not as given in " + gameApiAddress);
    }
    host::EngineLog::Log("Game API: " + app::TavrinServerUrl::UserPropsUrl());
  }
  host::EngineLog::Log("Trusted time (UTC): " + AntiCheatDateTime::UtcNow().ToString());
  if (!options.gameServicesPlayer.empty()) host::sdk::GameServices::SetPlayerId(options.gameServicesPlayer);
  // The in-house analytics starts with the first scene; its file lives in the data folder.
  {
    namespace analytics = fernwake::analytics;
    std::string base = options.backend;
    if (!base.empty() && base.back() != '/') base += '/';
    if (!base.empty()) base += "analytics/";
    analytics::Utilities::Settings() = analytics::OrvikSettings{options.dataDir, base};
    if (options.seed) analytics::Utilities::SeedEventIds(*options.seed);
    host::EngineLog::Log(base.empty() ? std::string("Analytics: no backend set; events are kept and not sent")
                                      : "Analytics: " + base);
  }
  // The ads consent of the ads SDK's consent service (the host's stand-in): the analytics service
  // and the views follow it; the form answers as --ads-consent says.
  host::sdk::AdsConsentService::SetDecision(options.adsConsent);
  // The phone's notification permission, as --notifications says.
  host::sdk::LocalNotifications::Script().permission = static_cast<int32_t>(options.notifications);
  host::EngineLog::Log(std::string("[AdsConsent] The consent form answers: ") + (options.adsConsent ? "yes" : "no"));
  fernwake::analytics::AdConsentManager::Install(&fernwake::ads::AdConsentManager::AnalyticsConsent());
  root::AdConsentViewsPort adConsentViews;
  fernwake::ui::AdConsentManager::Install(&adConsentViews);
  struct AdConsentGuard {
    ~AdConsentGuard() {
      fernwake::ui::AdConsentManager::Install(nullptr);
      fernwake::analytics::AdConsentManager::Install(nullptr);
    }
  } adConsentGuard;
  // The maker's consent dialog answers as --consent-dialog says; the consent record lives in the
  // data folder and goes to the backend's "consent/".
  host::sdk::ConsentDialog::SetAction(options.consentDialog);
  {
    std::string base = options.backend;
    if (!base.empty() && base.back() != '/') base += '/';
    if (!base.empty()) base += "consent/";
    fernwake::ads::BrevantConsent::Settings() = fernwake::ads::BrevantConsent::ConsentSettings{options.dataDir, base};
    host::EngineLog::Log(base.empty() ? std::string("Consent: no backend set; the consent record is kept and not sent")
                                      : "Consent: " + base);
  }
  // The cross-promotion package keeps its rules and creatives in the data folder's "promocache"; its
  // service is the backend's "crosspromo".
  {
    namespace ads = fernwake::ads;
    std::string base = options.backend;
    if (!base.empty() && base.back() != '/') base += '/';
    if (!base.empty()) base += "crosspromo";
    ads::CrossPromoConstants::SetPersistentDataPath(options.dataDir);
    ads::CrossPromoConstants::SetServiceUrl(base);
    host::EngineLog::Log(base.empty() ? std::string("Cross-promotion: no backend set; no promotions")
                                      : "Cross-promotion: " + base);
  }
  // The account backend is URL/api/fern/; without a backend its calls fail at once, as offline.
  // The remembered username sign-in lives in the data folder, its hash sealed under a key file
  // there that only its owner may read.
  {
    std::string base = options.backend;
    if (!base.empty() && base.back() != '/') base += '/';
    fernwake::backend::HavrelBackendInstance::DefaultHavrelAPIUrl = base;
    fernwake::backend::HavrelUtils::Configure(options.dataDir);
    host::SecureStore::Configure(options.dataDir + "/" + std::string(host::SecureStore::KeyFileName));
    host::EngineLog::Log(base.empty() ? std::string("Backend: no backend set; sign-in fails at once")
                                      : "Backend: " + base + "api/fern/");
  }
  // The events' downloadable content comes from the backend's "cdn/" and is kept in the data
  // folder's "DownloadedAssets"; without a backend none is downloaded.
  {
    std::string base = options.backend;
    if (!base.empty() && base.back() != '/') base += '/';
    if (!base.empty()) base += "cdn/";
    fernwake::backend::ContentPaths::Configure(base, options.dataDir);
    host::EngineLog::Log(base.empty() ? std::string("Content CDN: no backend set; no event content is downloaded")
                                      : "Content CDN: " + fernwake::backend::ContentPaths::URL());
  }
  // The analytics service (the host's stand-in: nothing leaves the machine) starts with the model's
  // loading; its cloud messages, remote values and analytics go through FirebaseManager.
  fernwake::analytics::VRNFirebase firebase;
  app::FirebaseManager::Install(&firebase);
  struct FirebaseGuard {
    ~FirebaseGuard() { fernwake::app::FirebaseManager::Install(nullptr); }
  } firebaseGuard;
  // The analytics events, ad events and user properties go to the analytics service and the
  // in-house pipeline; the attribution goes to the host's stand-in of its SDK, started on first use
  // (nothing leaves the machine); the exception reporter stays with the recorder.
  fernwake::analytics::Analytics analyticsEvents;
  fernwake::analytics::AdAnalyticsEvents adEvents;
  fernwake::analytics::UserProperties userProperties;
  fernwake::analytics::AdjustManager attribution;
  app::Analytics::Install(&analyticsEvents);
  app::AdAnalyticsEvents::Install(&adEvents);
  app::StoryChapterAnalytics::Install(&analyticsEvents);
  app::SpecialDealAnalytics::Install(&analyticsEvents);
  app::ContentPackAnalytics::Install(&analyticsEvents);
  app::UserProperties::Install(&userProperties);
  app::AdjustManager::Install(&attribution);
  struct AnalyticsGuard {
    ~AnalyticsGuard() {
      fernwake::app::AdjustManager::Install(nullptr);
      fernwake::app::AdAnalyticsEvents::Install(nullptr);
      fernwake::app::UserProperties::Install(nullptr);
      fernwake::app::ContentPackAnalytics::Install(nullptr);
      fernwake::app::SpecialDealAnalytics::Install(nullptr);
      fernwake::app::StoryChapterAnalytics::Install(nullptr);
      fernwake::app::Analytics::Install(nullptr);
    }
  } analyticsGuard;
  // The screen trail, which the crash reports' metadata carries.
  fernwake::analytics::LogMetadata crashMetadata;
  fernwake::analytics::ScreenView screenViews;
  app::LogMetadata::Install(&crashMetadata);
  app::ScreenView::Install(&screenViews);
  struct ScreenGuard {
    ~ScreenGuard() {
      fernwake::app::ScreenView::Install(nullptr);
      fernwake::app::LogMetadata::Install(nullptr);
    }
  } screenGuard;
  // From before the first scene on, the errors, failed assertions and exceptions go to the game
  // API's error script; the first exception is the crash, which ends the app once reported.
  root::ErrorReporting errorReporting(&screenViews);
  // The first scene's bootstrapper asks for the welcome scene in the first frame; the model loads
  // on the way there.
  // Pictures go to the phone's share sheet (the host's logs what it would show), saved first in the
  // cache folder. Without a renderer there is no picture to share and photo mode stays off.
  if ((window != nullptr || !options.screenshot.empty() || options.screenshotEvery) &&
      host::FrameRenderer::Get().Available()) {
    const std::string cache = options.dataDir + "/cache";
    app::NativeSharing::InstallFactory(
        [cache]() -> std::unique_ptr<app::INativeSharing> { return fernwake::device::NativeSharing::CreateNativeSharing(cache); });
    host::EngineLog::Log("Sharing: pictures are saved in " + cache + "/" +
                         fernwake::device::NativeSharing::ScreenshotsFolderName);
  }
  if (window != nullptr && !host::FrameRenderer::Get().Available()) {
    host::EngineLog::Warning("The window shows a plain colour instead of the game: " +
                             host::FrameRenderer::Get().failure());
  }
  root::GameScenes::Register();
  root::GameScenes::BuildAssetCollections(host::AssetStore::Main());
  root::GameScenes::BuildFirstScene(root::ModelLoadingServices::ForThisBuild(options.dataDir));
  std::optional<ScriptedPlay> play;
  PlayButtonNotice playNotice;
  if (window != nullptr) {
    host::EngineLog::Log("Playing in a window: press play on the title screen");
    window->AskForPurchases();
    window->AskForAdsConsent();
    window->AskForConsentDialog();
    window->AskForNotificationPermission();
    // What the phone would show while the game is away shows as a banner in the window on return.
    host::sdk::NotificationBanner::InstallAsPresenter();
    window->AskForGameServicesSignIn();
    // Each ad the SDK's stand-in shows puts up the stand-in ad screen: watch the count down and
    // close it, or skip it.
    host::sdk::StandInAdScreen::InstallAsPresenter();
  } else if (options.stayOnWelcome) {
    host::EngineLog::Log("Staying on the title screen (--stay-on-welcome): play is not pressed");
  } else if (!options.scriptFile.empty()) {
    host::EngineLog::Log("Playing " + options.scriptFile + " (" + std::to_string(options.script.steps.size()) +
                         " steps)");
  } else {
    play.emplace();
  }
  char length[64] = "until stopped";
  if (seconds) std::snprintf(length, sizeof length, "for %g s", *seconds);
  if (!options.scriptFile.empty()) std::snprintf(length, sizeof length, "to the script's end");
  host::EngineLog::Log("Fernwake host started: " + std::to_string(kFramesPerSecond) + " frames per second" +
                       (fixedTime ? " of game time, as fast as they compute, " : ", ") + length);

  // Frame k is due k/60 s after the start; pacing to a schedule keeps the rate from drifting.
  int64_t frameLimit = INT64_MAX;
  if (seconds && *seconds * kFramesPerSecond < 9e18) {
    frameLimit = std::max<int64_t>(1, std::llround(*seconds * kFramesPerSecond));
  }
  const auto start = std::chrono::steady_clock::now();
  // Processing time only: the time spent inside frames, for the fixed-time speed report.
  std::chrono::steady_clock::duration processing{};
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
  std::optional<host::WindowInput> input;
  if (window != nullptr) input.emplace(host::Screen::width(), host::Screen::height());
  // The window shows the frame the renderer draws, or a cleared one where it cannot draw.
  const host::FrameSource clearedFrame = host::ClearedFrame(kClearColor);
  host::RenderedFrame rendered;
  const host::FrameSource frameSource = [&](int width, int height, std::vector<uint8_t>& rgba) {
    if (host::FrameRenderer::Get().RenderCurrentFrame(width, height, rendered)) {
      rgba.swap(rendered.rgba);
    } else {
      clearedFrame(width, height, rgba);
    }
  };
  std::vector<uint8_t> pixels;
  std::vector<host::WindowEvent> events;
  bool windowClosed = false;
  // One turn of the loop: false once the run must end (the length reached, a stop signal, the
  // window closed, the game quit).
  const auto runFrame = [&]() -> bool {
    if (frames >= frameLimit || stopSignal != 0 || windowClosed || host.HasQuit() ||
        host::Application::EndNowRequests() > 0)
      return false;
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
    host::FrameInput frameInput;
    if (window != nullptr) {
      events.clear();
      window->Poll(events);
      input->Push(events);
      frameInput = input->NextFrame();
      if (frameInput.close) {
        windowClosed = true;
        return false;
      }
      if (frameInput.returnToForeground && host.InBackground()) {
        host::EngineLog::Log("Back from the background (the window was restored)");
        host.ReturnToForeground();
      }
      if (frameInput.screenSize) {
        host::EngineLog::Log("The window is now " + std::to_string(frameInput.screenSize->x) + " x " +
                             std::to_string(frameInput.screenSize->y) + " pixels");
      }
      host::ApplyToInputAndScreen(frameInput);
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
    const auto frameStart = std::chrono::steady_clock::now();
    host.Tick(1.0f / kFramesPerSecond);
    processing += std::chrono::steady_clock::now() - frameStart;
    ++frames;
    if (window != nullptr) {
      playNotice.AfterFrame();
      if (frameInput.enterBackground && !host.InBackground()) {
        host::EngineLog::Log("Going to the background (the window was minimised)");
        host.EnterBackground();
      }
      if (!host.InBackground()) {
        frameSource(host::Screen::width(), host::Screen::height(), pixels);
        window->Present(pixels, host::Screen::width(), host::Screen::height());
      }
    }
    if (!fixedTime) {
      const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength * frames);
      std::this_thread::sleep_until(due);
    }
    return true;
  };
  bool scriptFailed = false;
  if (!options.scriptFile.empty()) {
    host::PlayScriptRunner runner(runFrame, 1.0f / kFramesPerSecond);
    if (runner.Play(options.script)) {
      host::EngineLog::Log("Play script " + options.scriptFile + " played to its end after " + std::to_string(frames) +
                           " frames");
    } else {
      scriptFailed = true;
      host::EngineLog::Error("Play script " + options.scriptFile + " failed at " + runner.Failure());
    }
  } else {
    while (runFrame()) {
    }
  }
  if (host::Application::EndNowRequests() > 0) {
    // The app ends at once, as the phone ends it: no quit callbacks, no final save.
    host::EngineLog::Log("Fernwake host ended at once after a crash, after " + std::to_string(frames) + " frames");
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(kExitFatal);
  }
  if (fixedTime) {
    const double busy = std::chrono::duration<double>(processing).count();
    char report[160];
    std::snprintf(report, sizeof report, "Fixed time: %lld frames (%.2f s of game time) in %.3f s of processing, %.0f frames per second",
                  static_cast<long long>(frames), static_cast<double>(frames) / kFramesPerSecond, busy,
                  busy > 0 ? static_cast<double>(frames) / busy : 0.0);
    host::EngineLog::Log(report);
  }
  if (stopSignal != 0) {
    host::EngineLog::Log(std::string("Stop requested by ") + (stopSignal == SIGTERM ? "SIGTERM" : "SIGINT"));
  } else if (windowClosed) {
    host::EngineLog::Log("Stop requested by closing the window");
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
  // The package saved its file at the quit; its core goes before the host's statics do.
  fernwake::analytics::OrvikAnalytics::Release();
  fernwake::ads::BrevantConsentManager::Release();
  host::EngineLog::Log("Trusted time (UTC): " + AntiCheatDateTime::UtcNow().ToString());
  const bool saved = prefs.Save();
  host::EnginePrefs::Set(nullptr);
  // Transfers still running are dropped before the process tears down its statics.
  host::Http::ResetTransport();
  if (fixedTime || !options.scriptFile.empty()) {
    // After the final save: one line to compare runs by.
    std::string problem;
    if (const auto checksum = host::ChecksumSaveFiles(options.dataDir, kSaveEntries, problem)) {
      std::string files;
      for (const std::string& file : checksum->files) files += (files.empty() ? "" : ", ") + file;
      std::printf("Save checksum: %s (SHA-256 of %zu files: %s) after %lld frames\n", checksum->sha256.c_str(),
                  checksum->files.size(), files.c_str(), static_cast<long long>(frames));
      std::fflush(stdout);
    } else {
      host::EngineLog::Error("The save checksum cannot be made: " + problem);
    }
  }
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
  if (scriptFailed) {
    host::EngineLog::Error("Fernwake host shut down after " + std::to_string(frames) +
                           " frames, but the play script failed");
    return kExitScriptFailed;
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
      seconds = ParsePositive(value);
      if (!seconds) return Usage("--seconds needs a number greater than 0, got '" + std::string(value) + "'");
      continue;
    }
    if (arg == "--window" || arg.rfind("--window=", 0) == 0) {
      options.window = host::Vector2Int{kWindowWidth, kWindowHeight};
      std::string_view value;
      if (arg != "--window") {
        value = arg.substr(std::string_view("--window=").size());
      } else if (i + 1 < argc && *argv[i + 1] != '-') {
        value = argv[++i];
      }
      if (!value.empty() || arg != "--window") {
        options.window = ParseSize(value);
        if (!options.window) {
          return Usage("--window takes a size WIDTHxHEIGHT (each 1 to 16384), got '" + std::string(value) + "'");
        }
      }
      continue;
    }
    if (arg == "--dpi" || arg.rfind("--dpi=", 0) == 0) {
      std::string_view value;
      if (arg == "--dpi") {
        if (i + 1 >= argc) return Usage("--dpi needs a number of dots per inch");
        value = argv[++i];
      } else {
        value = arg.substr(std::string_view("--dpi=").size());
      }
      options.dpi = ParsePositive(value);
      if (!options.dpi || *options.dpi > 10000) {
        return Usage("--dpi needs a number greater than 0 (at most 10000), got '" + std::string(value) + "'");
      }
      continue;
    }
    if (arg == "--consent-dialog") {
      if (i + 1 >= argc) return Usage("--consent-dialog needs accept or fail");
      const std::string_view value = argv[++i];
      if (value != "accept" && value != "fail")
        return Usage("--consent-dialog needs accept or fail, got '" + std::string(value) + "'");
      options.consentDialog = *host::sdk::ParseConsentDialogAction(value);
      continue;
    }
    if (arg == "--ads-consent") {
      if (i + 1 >= argc) return Usage("--ads-consent needs yes or no");
      const std::string_view value = argv[++i];
      if (value != "yes" && value != "no") return Usage("--ads-consent needs yes or no, got '" + std::string(value) + "'");
      options.adsConsent = value == "yes";
      continue;
    }
    if (arg == "--notifications") {
      if (i + 1 >= argc) return Usage("--notifications needs allowed, ask or denied");
      const std::string_view value = argv[++i];
      if (value == "allowed") {
        options.notifications = host::sdk::NotificationPermission::Allowed;
      } else if (value == "ask") {
        options.notifications = host::sdk::NotificationPermission::NotRequested;
      } else if (value == "denied") {
        options.notifications = host::sdk::NotificationPermission::Denied;
      } else {
        return Usage("--notifications needs allowed, ask or denied, got '" + std::string(value) + "'");
      }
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
      options.screenshotEvery = ParsePositive(value);
      if (!options.screenshotEvery)
        return Usage("--screenshot-every needs a number greater than 0, got '" + std::string(value) + "'");
      options.screenshotDir = argv[++i];
      if (options.screenshotDir.empty()) return Usage("--screenshot-every needs a folder");
      continue;
    }
    if (arg == "--script") {
      if (i + 1 >= argc || *argv[i + 1] == '\0') return Usage("--script needs a file name");
      options.scriptFile = argv[++i];
      continue;
    }
    if (arg == "--deep-link") {
      if (i + 1 >= argc || *argv[i + 1] == '\0') return Usage("--deep-link needs a link");
      options.deepLink = argv[++i];
      continue;
    }
    if (arg == "--event-feed") {
      if (i + 1 >= argc || *argv[i + 1] == '\0') return Usage("--event-feed needs a file name");
      options.eventFeed = argv[++i];
      if (!std::ifstream(options.eventFeed)) return Usage("--event-feed cannot read '" + options.eventFeed + "'");
      continue;
    }
    if (arg == "--fixed-time") {
      if (i + 1 >= argc) return Usage("--fixed-time needs a date");
      options.fixedTimeText = argv[++i];
      options.fixedTime = host::ParseUtcDate(options.fixedTimeText);
      if (!options.fixedTime) {
        return Usage("--fixed-time takes a UTC date such as 2026-03-01, 2026-03-01T09:30 or 2026-03-01T09:30:15, got '" +
                     options.fixedTimeText + "'");
      }
      continue;
    }
    if (arg == "--jobs") {
      const std::string_view mode = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
      if (mode == "pool") options.jobs = host::JobMode::ThreadPool;
      else if (mode == "inline") options.jobs = host::JobMode::InlineOnComplete;
      else return Usage("--jobs takes inline or pool, got '" + std::string(mode) + "'");
      continue;
    }
    if (arg == "--seed") {
      if (i + 1 >= argc) return Usage("--seed needs a number");
      const std::string_view value = argv[++i];
      uint32_t seed = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
        return Usage("--seed needs a whole number from 0 to 4294967295, got '" + std::string(value) + "'");
      }
      options.seed = seed;
      continue;
    }
    if (arg == "--gameservices-player") {
      if (i + 1 >= argc || *argv[i + 1] == '\0') return Usage("--gameservices-player needs a value");
      options.gameServicesPlayer = argv[++i];
      continue;
    }
    if (arg == "--data-dir" || arg == "--game-api" || arg == "--backend") {
      if (i + 1 >= argc || *argv[i + 1] == '\0') return Usage(std::string(arg) + " needs a value");
      (arg == "--data-dir" ? options.dataDir : arg == "--game-api" ? options.gameApi : options.backend) = argv[++i];
      continue;
    }
    return Usage("unknown option '" + std::string(arg) + "'");
  }
  if (!options.scriptFile.empty()) {
    if (options.window) return Usage("--script plays the session itself: it cannot be combined with --window");
    if (options.stayOnWelcome) return Usage("--script presses what it says: it cannot be combined with --stay-on-welcome");
    if (seconds) return Usage("--script ends the run at its last line: it cannot be combined with --seconds");
    std::string problem;
    options.script = host::PlayScript::Load(options.scriptFile, problem);
    if (!problem.empty()) {
      std::fprintf(stderr, "fernwake: the play script %s is refused, nothing was played: %s\n",
                   options.scriptFile.c_str(), problem.c_str());
      return kExitUsage;
    }
  }
  if (options.fixedTime) {
    if (options.window) return Usage("--fixed-time runs frames as fast as they compute: it cannot be combined with --window");
    if (!options.gameApi.empty()) return Usage("--fixed-time runs offline: it cannot be combined with --game-api");
    if (!options.backend.empty()) return Usage("--fixed-time runs offline: it cannot be combined with --backend");
    if (!options.seed) options.seed = 0;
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

  if (options.dpi) host::Screen::Facts().dpi = static_cast<float>(*options.dpi);
  // The window opens before the game starts, so that a missing display fails at once.
  std::unique_ptr<host::SdlWindow> window;
  if (options.window) {
    std::string problem;
    window = host::SdlWindow::Open("Fernwake", options.window->x, options.window->y, problem);
    if (window == nullptr) {
      std::fprintf(stderr,
                   "fernwake: --window cannot open a window: %s\n"
                   "Run it on a desktop (or under Xvfb), or leave out --window: the headless mode needs no "
                   "display.\n",
                   problem.c_str());
      return kExitUsage;
    }
    host::ScreenFacts& screen = host::Screen::Facts();
    screen.width = window->width();
    screen.height = window->height();
    screen.orientation =
        screen.height >= screen.width ? host::ScreenOrientation::Portrait : host::ScreenOrientation::LandscapeLeft;
    if (!options.dpi) {
      if (const std::optional<float> dpi = window->DisplayDpi()) screen.dpi = *dpi;
    }
  }

  host::EngineLog::SetEcho(true);
  if (window != nullptr) {
    char dpi[32] = "unknown";
    if (host::Screen::dpi() > 0) std::snprintf(dpi, sizeof dpi, "%g", static_cast<double>(host::Screen::dpi()));
    host::EngineLog::Log("Window: " + std::to_string(host::Screen::width()) + " x " +
                         std::to_string(host::Screen::height()) + " pixels, " + dpi + " dpi, drawn by SDL's " +
                         window->RendererName() + " renderer");
  }
  try {
    return Run(options, window.get());
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("Fatal error: ") + e.what());
  } catch (...) {
    host::EngineLog::Error("Fatal error: unknown exception");
  }
  return kExitFatal;
}
