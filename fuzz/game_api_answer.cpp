// Server text through the game API client's pull answer and the A/B client's answer, on a test
// device. Whatever the text holds, applying it never throws; the client then offers exactly what
// the text's lines give, stores the text, and a client built from the stored save offers the same.
// The same text, cut at each form feed into the bodies of successive pulls, never takes the
// install's identity away: after every body the client holds the identity of the last body that
// carried a numeric "userId", or the one it started with.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/device/device.h"
#include "app/properties/server_properties.h"
#include "app/server/mab_manager.h"
#include "app/telemetry/telemetry.h"
#include "app/web/web_service.h"
#include "device_environment.h"
#include "foundation/general/parsing_utility.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "persistence/cloud/havrel_cloud_storage.h"
#include "persistence/storage/storage_controller.h"

using fernwake::app::Device;
using fernwake::app::MABManager;
using fernwake::app::ServerProperties;
using fernwake::app::WebService;
using fernwake::persistence::StorageDictionary;

namespace {

// The backend is never asked: the A/B client only reads the cloud storage's save lineage.
class NoBackend final : public fernwake::persistence::IHavrelServer {
 public:
  bool IsAuthenticated() const override { return false; }
  std::optional<fernwake::persistence::MasterAccountUserData> CachedMasterAccountUserData() const override {
    return std::nullopt;
  }
  host::Event<>& CachedMasterAccountDataChangedEvent() override { return changed_; }
  host::Event<>& AuthenticatingStateChangedEvent() override { return authenticating_; }
  void PushCloudStorage(const fernwake::persistence::HavrelCloudGameState&, const std::optional<std::string>&,
                        const std::string&, PushSuccess, ErrorCallback) override {}
  void GetCloudStorage(const std::string&, GetSuccess, ErrorCallback) override {}
  bool TryDecompressSaveData(const std::string&, std::string&) override { return false; }
  void CreateException(const fernwake::persistence::HavrelErrorResponse&) override {}
  void LogErrorResponse(const fernwake::persistence::HavrelErrorResponse&, std::string_view,
                        std::string_view) override {}

 private:
  host::Event<> changed_;
  host::Event<> authenticating_;
};

struct World {
  World() {
    files.CreateDirectory("/data");
    controller = std::make_unique<fernwake::persistence::StorageController>("/data", nullptr, &files, &prefs);
    cloud = std::make_unique<fernwake::persistence::HavrelCloudStorage>(
        backend, nullptr, *controller, fernwake::persistence::HavrelCloudStorage::Services{});
    device = std::make_unique<Device>(deviceRoot);
  }
  host::MemoryFileSystem files;
  host::MemoryPrefStore prefs;
  std::unique_ptr<fernwake::persistence::StorageController> controller;
  NoBackend backend;
  std::unique_ptr<fernwake::persistence::HavrelCloudStorage> cloud;
  StorageDictionary deviceRoot;
  std::unique_ptr<Device> device;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = [] {
    fernwake::fuzzing::SetUpDeviceEnvironment();
    return new World();
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ServerProperties expected(text, "WebService");

  StorageDictionary webNode;
  WebService web(webNode, *world->device);
  web.HandlePullResponse(text);
  Check(web.LastSyncSuccess() && web.LastResponse() == text);
  Check(web.Properties() == expected.Properties());
  Check(web.GetPropertyOverrides() == expected.OverrideProperties());
  Check(web.UserId() == fernwake::foundation::ParsingUtility::Get(expected.Properties(), "userId", int64_t{-1}));
  if (auto key = expected.Properties().find("userKey"); key != expected.Properties().end()) {
    Check(world->device->User().UserKey() == key->second);
  }
  WebService reread(web.Serialize(), *world->device);
  Check(reread.Properties() == web.Properties() && reread.UserId() == web.UserId() &&
        reread.CheaterFlag() == web.CheaterFlag());

  StorageDictionary abNode;
  MABManager ab(abNode, web, world->device->User(), *world->cloud);
  ab.HandleServerResponse(text);
  Check(ab.LastResponse() == text && ab.GetPropertyOverrides() == expected.OverrideProperties());
  MABManager abReread(ab.Serialize(), web, world->device->User(), *world->cloud);
  Check(abReread.GetPropertyOverrides() == ab.GetPropertyOverrides());
  StorageDictionary pulledNode;
  pulledNode.Set("LastResponse", std::string("userId = 7\nuserKey = K7"));
  WebService pulled(pulledNode, *world->device);
  int64_t userId = 7;
  std::string userKey = "K7";
  std::string stored = "userId = 7\nuserKey = K7";
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\f', start);
    if (end == std::string::npos) end = text.size();
    const std::string body = text.substr(start, end - start);
    const ServerProperties parsed(body, "WebService");
    int64_t carried = 0;
    const auto id = parsed.Properties().find("userId");
    const bool hasId =
        id != parsed.Properties().end() && fernwake::foundation::ParsingUtility::TryParseInt64(id->second, carried);
    Check(pulled.HandlePulledBody(body) == hasId && pulled.LastSyncSuccess() == hasId);
    if (hasId) {
      userId = carried;
      stored = body;
      if (auto key = parsed.Properties().find("userKey"); key != parsed.Properties().end()) userKey = key->second;
    }
    Check(pulled.UserId() == userId && world->device->User().UserKey() == userKey && pulled.LastResponse() == stored);
    start = end + 1;
  }

  // What the telemetry sink kept of this input goes with it, so no input seems to leak.
  fernwake::app::TelemetryRecorder::Default().Clear();
  return 0;
}
