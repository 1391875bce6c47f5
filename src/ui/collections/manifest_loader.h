#pragma once
// Fills a collection's authored entries from its manifest (data/ui/*.txtpb, protobuf text format).
// An entry that does not parse, names an unknown key or a missing asset is logged with the file,
// the line and the key, and left out; the rest load.
//
//   LoadCollectionFile(uiSprites, "ui/ui_sprites.txtpb", host::AssetStore::Main());

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/anim/sprite_animator.h"
#include "foundation/text/enum_types.h"
#include "host/assets/asset_store.h"
#include "ui/collections/collection_manifest.pb.h"

namespace fernwake::ui {

namespace manifest_pb = ::fernwake::ui::collections;

// Resolves the names of one entry; the first failure is kept in `why`.
class ManifestAssets {
 public:
  explicit ManifestAssets(const host::AssetStore& store) : store_(store) {}

  // An empty name gives none unless the value is required.
  bool Sprite(const std::string& name, bool required, std::shared_ptr<host::Sprite>& sprite);
  bool Sprites(const google::protobuf::RepeatedPtrField<std::string>& names, foundation::SharedSpriteList& sprites);
  bool AnimationMode(const std::string& name, foundation::AnimationMode& mode);

  template <class T>
  bool Asset(const std::string& name, const char* kind, std::shared_ptr<T>& asset) {
    asset = store_.Find<T>(name);
    if (!asset) Fail(std::string("no ") + kind + " \"" + name + "\"");
    return asset != nullptr;
  }

  // A key by its exact enumerator name.
  template <class E>
  bool Key(const std::string& text, E& key) {
    for (const auto& [name, value] : foundation::EnumInfo<E>::Values) {
      if (name == text) {
        key = value;
        return true;
      }
    }
    Fail("unknown key");
    return false;
  }

  bool Fail(std::string why) {
    if (why_.empty()) why_ = std::move(why);
    return false;
  }
  const std::string& why() const { return why_; }
  const host::AssetStore& Store() const { return store_; }

 private:
  const host::AssetStore& store_;
  std::string why_;
};

struct ParsedCollectionManifest {
  struct Item {
    int line;
    manifest_pb::CollectionEntry entry;
  };
  // A chunk of the text that does not parse: where it starts and its first error.
  struct Unparsed {
    int line;
    std::string why;
  };
  bool logMissingAsset = true;
  std::vector<Item> entries;
  std::vector<Unparsed> unparsed;
};

// Logs nothing (the load logs what did not parse), so that it may run on any thread.
ParsedCollectionManifest ParseCollectionManifest(std::string_view text);
void LogSkippedEntry(std::string_view file, int line, const std::string& key, const std::string& why);
void LogUnreadableManifest(std::string_view path);
// The manifest's text, or none (logged) when it cannot be read.
std::optional<std::string> ReadCollectionManifest(std::string_view path);

// Manifests read on the calling thread and parsed side by side on worker threads before their
// collections load them. Each load then logs what a load of its own file logs, in the same order
// (a file that cannot be read, the chunks that do not parse, then the entries left out), so the log
// reads the same as if every file were parsed at its load.
class PreparsedCollectionManifests {
 public:
  struct File {
    std::string path;
    std::optional<ParsedCollectionManifest> parsed;  // none when the file cannot be read
  };

  // `threads` counts the calling thread; 0 takes the default.
  explicit PreparsedCollectionManifests(std::vector<std::string> paths, int threads = 0);
  // One for the calling thread and up to three workers: the shipped manifests are a few hundred
  // small entries, and more threads cost more to start than they save.
  static int DefaultThreads();

  // The file of `path`, or null when it is not one of the paths.
  const File* Find(std::string_view path) const;
  const std::vector<File>& Files() const { return files_; }

 private:
  std::vector<File> files_;
};

// C::EntryFromManifest (entry, assets) answers the collection's entry, or none after assets.Fail.
template <class C>
size_t LoadParsedCollectionManifest(C& collection, std::string_view file, const ParsedCollectionManifest& parsed,
                                    const host::AssetStore& store) {
  for (const auto& unparsed : parsed.unparsed) LogSkippedEntry(file, unparsed.line, "", unparsed.why);
  collection.SetLogMissingAsset(parsed.logMissingAsset);
  size_t added = 0;
  for (const auto& item : parsed.entries) {
    ManifestAssets assets(store);
    auto entry = C::EntryFromManifest(item.entry, assets);
    if (!entry) {
      LogSkippedEntry(file, item.line, item.entry.key(), assets.why().empty() ? "it is incomplete" : assets.why());
      continue;
    }
    collection.Assets().push_back(std::move(*entry));
    ++added;
  }
  return added;
}

template <class C>
size_t LoadCollectionManifest(C& collection, std::string_view file, std::string_view text,
                              const host::AssetStore& store) {
  return LoadParsedCollectionManifest(collection, file, ParseCollectionManifest(text), store);
}

// Reads the manifest at a resource path below the data folder, or takes it from `preparsed` when
// it is one of its files.
template <class C>
size_t LoadCollectionFile(C& collection, std::string_view path, const host::AssetStore& store,
                          const PreparsedCollectionManifests* preparsed = nullptr) {
  if (const PreparsedCollectionManifests::File* file = preparsed ? preparsed->Find(path) : nullptr) {
    if (!file->parsed) {
      LogUnreadableManifest(path);
      return 0;
    }
    return LoadParsedCollectionManifest(collection, path, *file->parsed, store);
  }
  auto text = ReadCollectionManifest(path);
  return text ? LoadCollectionManifest(collection, path, *text, store) : 0;
}

}  // namespace fernwake::ui
