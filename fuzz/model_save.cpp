// Puts arbitrary bytes in the newest save file of the data folder and runs a start of the app on it:
// the model is built on the save, the loading sequence starts its game and opens the welcome scene,
// play is pressed, the game scene binds to the game (its HUD reads the saved balance, levels and
// cranes) and runs a few frames with the popups that the save makes the game request (the scenes
// read the save only through the model), then the host
// pauses (which saves), resumes and quits (which saves again). Whatever the file holds, nothing
// crashes: a file that cannot be read falls back as the storage does, and a model that cannot be
// built or started fails with an exception, which the loading sequence reports (the welcome scene
// then opens without a model).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "root/bootstrappers.h"
#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "app/scenes/loader.h"
#include "device_environment.h"
#include "host/net/http.h"
#include "host/scenes/scene_manager.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"
#include "persistence/storage/storage_controller.h"

namespace root = fernwake::root;
namespace app = fernwake::app;

namespace {

template <class T>
T* FindIn(const char* sceneName) {
  const host::Scene scene = host::SceneManager::GetSceneByName(sceneName);
  if (!scene.IsValid()) return nullptr;
  for (host::GameObject* root : scene.GetRootGameObjects())
    if (T* found = root->Get<T>()) return found;
  return nullptr;
}

// Runs frames until the condition holds, at most `limit`.
template <class F>
bool StepUntil(host::HeadlessHost& fx, F done, int limit = 600) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    fx.Step();
  }
  return done();
}

// The UI's asset collections stay out: the views run without art, and each input stays quick.
void PlayThroughTheScenes(host::HeadlessHost& fx, std::shared_ptr<root::Model> model) {
  fx.host.ResetForTesting();
  host::Http::PollEachFrame(fx.host);
  app::Loader::ResetForTesting();
  root::GameScenes::Register();
  // The loading steps find the model started already and keep it.
  auto services = std::make_shared<root::ModelLoadingServices>();
  services->createModel = [model] { return model; };
  services->lastConfirmedTimestampSource = [] { return fernwake::persistence::ACDT::TimestampSource::Server; };
  root::GameScenes::BuildFirstScene(services);
  root::WelcomeBootstrapper* welcome = nullptr;
  StepUntil(fx, [&] {
    welcome = FindIn<root::WelcomeBootstrapper>("Welcome");
    return welcome != nullptr && !app::Loader::IsLoading();
  });
  if (welcome != nullptr && welcome->_welcomeView) {
    welcome->_welcomeView->OnSkipAnimationClicked();
    fx.Step();
    welcome->_welcomeView->OnPlayClick();
    StepUntil(fx, [] { return FindIn<root::GameBootstrapper>("Game") != nullptr && !app::Loader::IsLoading(); });
    fx.Step(5);
  }
  fx.Background(1);
  fx.Step(2);
  fx.host.Quit();
  fx.host.ResetForTesting();
  app::Loader::ResetForTesting();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static host::HeadlessHost* fx = new host::HeadlessHost(1.0f);

  host::MemoryFileSystem files;
  host::MemoryPrefStore prefs;
  files.CreateDirectory("/data");
  const std::string folder = "/data/" + std::string(fernwake::persistence::StorageController::RootFolder);
  files.CreateDirectory(folder);
  // An older readable version beside it, so a damaged newest one has somewhere to fall back to.
  static constexpr uint8_t kEmptySave[] = {'{', 0};
  files.PutFile(folder + "/Data1", kEmptySave);
  files.PutFile(folder + "/Data2", std::span<const uint8_t>(data, size));

  std::shared_ptr<root::Model> model;
  try {
    model = std::make_shared<root::Model>("/data", nullptr, &files, &prefs);
  } catch (const std::exception&) {
    // Reported by the loading sequence, which opens the welcome scene without a model.
    return 0;
  }
  PlayThroughTheScenes(*fx, model);
  model->Release();
  return 0;
}
