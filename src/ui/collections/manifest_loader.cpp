/*
 * Parses text manifests into entries, resolves the names those entries hold, and can parse several
 * manifests at once on worker threads. ParseCollectionManifest serves both the single and the
 * parallel path and returns its errors as data, which leaves the logging to the load.
 * PreparsedCollectionManifests reads the texts first, divides them with Shares, and waits for its
 * workers before it fills the list that Find searches.
 */
#include "ui/collections/manifest_loader.h"

#include <google/protobuf/text_format.h>

#include <algorithm>
#include <array>
#include <future>
#include <numeric>
#include <thread>
#include <utility>

#include "foundation/general/run_aside.h"
#include "host/assets/manifest_text.h"
#include "host/core/log.h"
#include "host/storage/resources.h"

namespace fernwake::ui {

// The output is cleared first, so an optional sprite without a name succeeds with null. A name
// that is given must resolve, even for an optional sprite.
bool ManifestAssets::Sprite(const std::string& name, bool required, std::shared_ptr<host::Sprite>& sprite) {
  sprite = nullptr;
  if (name.empty()) return required ? Fail("a sprite is missing") : true;
  return Asset(name, "sprite", sprite);
}

bool ManifestAssets::Sprites(const google::protobuf::RepeatedPtrField<std::string>& names,
                             foundation::SharedSpriteList& sprites) {
  // Built apart and handed over at the end, so a failure leaves `sprites` as it was. A blank name
  // fails the list, but no names at all give an empty one.
  foundation::SpriteList list;
  for (const auto& name : names) {
    std::shared_ptr<host::Sprite> sprite;
    if (!Sprite(name, true, sprite)) return false;
    list.push_back(std::move(sprite));
  }
  sprites = foundation::MakeSpriteList(std::move(list));
  return true;
}

bool ManifestAssets::AnimationMode(const std::string& name, foundation::AnimationMode& mode) {
  using M = foundation::AnimationMode;
  static constexpr std::array<std::pair<std::string_view, M>, 6> kModes{{{"Loop", M::Loop},
                                                                         {"PingEndPong", M::PingEndPong},
                                                                         {"Random", M::Random},
                                                                         {"Single", M::Single},
                                                                         {"SyncedLoop", M::SyncedLoop},
                                                                         {"PingPongEnd", M::PingPongEnd}}};
  // Loop is set before the search, so it is the mode for a blank name and also what remains after
  // an unknown one fails.
  mode = M::Loop;
  if (name.empty()) return true;
  for (const auto& [text, value] : kModes) {
    if (text == name) {
      mode = value;
      return true;
    }
  }
  return Fail("unknown animation mode \"" + name + "\"");
}

ParsedCollectionManifest ParseCollectionManifest(std::string_view text) {
  ParsedCollectionManifest parsed;
  google::protobuf::TextFormat::Parser parser;
  // Parsing chunk by chunk confines a syntax error to its own chunk. The error collector is new
  // for each one, so first() cannot report an earlier chunk's error.
  for (const auto& chunk : host::SplitManifestEntries(text)) {
    host::ManifestErrors errors(chunk.line);
    parser.RecordErrorsTo(&errors);
    manifest_pb::CollectionManifest manifest;
    if (!parser.ParseFromString(std::string(chunk.text), &manifest)) {
      parsed.unparsed.push_back({chunk.line, errors.first().empty() ? "it does not parse" : errors.first()});
      continue;
    }
    // Only a chunk that sets the flag changes it; without the test, later chunks would put the
    // default back. If several set it, the last one wins.
    if (manifest.has_log_missing_asset()) parsed.logMissingAsset = manifest.log_missing_asset();
    for (auto& entry : *manifest.mutable_entry()) parsed.entries.push_back({chunk.line, std::move(entry)});
  }
  // The parser keeps a bare pointer to the collector, and the last collector ended with the loop.
  parser.RecordErrorsTo(nullptr);
  return parsed;
}

void LogSkippedEntry(std::string_view file, int line, const std::string& key, const std::string& why) {
  host::EngineLog::Error("[AssetCollection] " + std::string(file) + ":" + std::to_string(line) + ": entry" +
                         (key.empty() ? std::string() : " '" + key + "'") + " left out: " + why);
}

void LogUnreadableManifest(std::string_view path) {
  host::EngineLog::Error("[AssetCollection] " + std::string(path) + ": cannot be read");
}

std::optional<std::string> ReadCollectionManifest(std::string_view path) {
  auto text = host::Resources::LoadText(path);
  if (!text) LogUnreadableManifest(path);
  return text;
}

namespace {

// Each thread's share of the files, largest first onto the least loaded thread, so that the
// threads end close together.
std::vector<std::vector<size_t>> Shares(const std::vector<std::optional<std::string>>& texts, int threads) {
  std::vector<size_t> order(texts.size());
  std::iota(order.begin(), order.end(), size_t{0});
  auto size = [&texts](size_t i) { return texts[i] ? texts[i]->size() : size_t{0}; };
  // The stable sort keeps equal sizes in path order, so the same texts give the same shares on
  // every run.
  std::stable_sort(order.begin(), order.end(), [&size](size_t a, size_t b) { return size(a) > size(b); });
  std::vector<std::vector<size_t>> shares(static_cast<size_t>(std::max(threads, 1)));
  std::vector<size_t> load(shares.size(), 0);
  // Text length serves as the measure of work. Sizes 50, 40, 30, 20 on two threads: 50 goes to the
  // first, 40 and then 30 to the second (70), and 20 to the first (70). An unreadable file joins
  // no share, so its result stays empty.
  for (size_t i : order) {
    if (!texts[i]) continue;
    const size_t least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
    shares[least].push_back(i);
    load[least] += size(i);
  }
  return shares;
}

}  // namespace

PreparsedCollectionManifests::PreparsedCollectionManifests(std::vector<std::string> paths, int threads) {
  std::vector<std::optional<std::string>> texts;
  texts.reserve(paths.size());
  for (const std::string& path : paths) texts.push_back(host::Resources::LoadText(path));
  // Sized in full before a worker starts and not resized after, so the slots stay put while the
  // threads write to them.
  std::vector<std::optional<ParsedCollectionManifest>> parsed(paths.size());
  // Every thread parses only its own share and writes only its own files' slots.
  auto parseShare = [&texts, &parsed](const std::vector<size_t>& share) {
    for (size_t i : share) parsed[i] = ParseCollectionManifest(*texts[i]);
  };
  const std::vector<std::vector<size_t>> shares = Shares(texts, threads > 0 ? threads : DefaultThreads());
  std::vector<std::future<void>> workers;
  for (size_t t = 1; t < shares.size(); ++t) {
    if (shares[t].empty()) continue;
    workers.push_back(foundation::RunAside([&parseShare, &share = shares[t]] { parseShare(share); }));
  }
  parseShare(shares[0]);
  // The workers use this constructor's locals by reference, so they must finish before files_
  // takes over the results; get() also rethrows what a worker threw.
  for (auto& worker : workers) worker.get();

  files_.reserve(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) files_.push_back({std::move(paths[i]), std::move(parsed[i])});
}

int PreparsedCollectionManifests::DefaultThreads() {
  // hardware_concurrency may answer 0 when the count is unknown: 0 gives 1, 2 gives 2, 16 gives 4.
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// The pointer refers into files_, so it lasts no longer than this object. The path must match
// exactly; of duplicates the first is found.
const PreparsedCollectionManifests::File* PreparsedCollectionManifests::Find(std::string_view path) const {
  for (const File& file : files_) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

}  // namespace fernwake::ui
