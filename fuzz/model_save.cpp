// Puts arbitrary bytes in the newest save file of the data folder, starts the model and its game on
// it and saves again. Whatever the file holds, nothing crashes: a file that cannot be read falls back
// as the storage does, and a model that cannot be built or started fails with an exception, which
// the model-loading sequence reports (the model is then released).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "app/root/model.h"
#include "device_environment.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"
#include "persistence/storage/storage_controller.h"

namespace app = fernwake::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static host::HeadlessHost* fx = new host::HeadlessHost(1.0f);
  (void)fx;

  host::MemoryFileSystem files;
  host::MemoryPrefStore prefs;
  files.CreateDirectory("/data");
  const std::string folder = "/data/" + std::string(fernwake::persistence::StorageController::RootFolder);
  files.CreateDirectory(folder);
  // An older readable version beside it, so a damaged newest one has somewhere to fall back to.
  static constexpr uint8_t kEmptySave[] = {'{', 0};
  files.PutFile(folder + "/Data1", kEmptySave);
  files.PutFile(folder + "/Data2", std::span<const uint8_t>(data, size));

  std::unique_ptr<app::Model> model;
  try {
    model = std::make_unique<app::Model>("/data", nullptr, &files, &prefs);
    model->StartGame();
    model->Game()->ApplicationPaused(true);
    model->Game()->ApplicationPaused(false);
    model->StorageController().Save();
    model->ApplicationQuit();
  } catch (const std::exception&) {
    // Reported by the loading sequence, which releases the model.
    if (model) model->Release();
  }
  return 0;
}
