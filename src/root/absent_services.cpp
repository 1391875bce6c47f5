/*
 * Gives callers an asset handle that remembers its key but never becomes downloaded; the expiry
 * passed in is ignored.
 */
#include "root/absent_services.h"

#include <algorithm>

namespace fernwake::root {
namespace {

// A download that is asked for and never arrives.
class OfflineAsset final : public events::RequestableAsset {
 public:
  explicit OfflineAsset(std::string key) : _key(std::move(key)) {}
  const std::string& Key() const override { return _key; }
  bool Downloaded() const override { return false; }
  // Nothing is recorded or reported, so Downloaded stays false however often this is called.
  void DownloadAsset() override {}
  // Callers must be ready for a null asset.
  std::shared_ptr<const events::LoadedAsset> LoadAsset() override { return nullptr; }
  void Dispose() override {}

 private:
  std::string _key;
};

}  // namespace

std::unique_ptr<events::RequestableAsset> UnavailableRequestableAssets::CreateAsset(
    const std::string& key, std::optional<foundation::DateTime>) {
  if (key.empty()) return nullptr;
  return std::make_unique<OfflineAsset>(key);
}

}  // namespace fernwake::root
