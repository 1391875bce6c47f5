#pragma once
// The asset store: the authored data the views look up by kind and name (textures, sprites and
// atlases, shaders, materials, fonts, sound clips and mixers, particle settings, animator
// controllers), read from protobuf text-format manifests under the data folder. Tests add assets
// in memory; templates are registered by name in code.
//
// Bad input never stops a load: a manifest entry that does not parse, an unknown field, a missing
// file or a reference to an absent asset is logged as an error naming the file and line, and only
// that asset is left out.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "host/anim/animator.h"
#include "host/audio/sound.h"
#include "host/core/game_object.h"
#include "host/fx/particle_system.h"
#include "host/render/material.h"
#include "host/render/sprite.h"
#include "host/render/texture.h"
#include "host/ui/font.h"

namespace host {

class AssetStore {
 public:
  // The store the game reads from: a service of the running host (Host::Services), made empty on
  // first use and freed by Host::ResetForTesting, so keep no reference to it across a reset. With
  // no host made yet, Host::Get makes the process's host, and the store is that host's. A tool
  // that wants a store of its own (a benchmark, a fuzz target) makes a local AssetStore instead.
  static AssetStore& Main();

  // Every "*.txtpb" in the folder (a resource path below the data folder), in name order, read as
  // one: references may point into any of the files. Answers how many assets were added.
  size_t LoadFolder(std::string_view folder = "Assets");
  // One manifest given as text; `file` names it in log lines. References may point to assets
  // already in the store.
  size_t LoadManifestText(std::string_view file, std::string_view text);

  template <class T>
  std::shared_ptr<T> Find(std::string_view name) const {
    const auto& items = std::get<Shelf<T>>(shelves_).items;
    auto it = items.find(name);
    return it == items.end() ? nullptr : it->second;
  }
  // Adds or replaces an asset (tests, and assets made at run time).
  template <class T>
  void Add(std::string name, std::shared_ptr<T> asset) {
    std::get<Shelf<T>>(shelves_).items.insert_or_assign(std::move(name), std::move(asset));
  }
  template <class T>
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, asset] : std::get<Shelf<T>>(shelves_).items) names.push_back(name);
    return names;
  }
  size_t Count() const;
  // Forgets every asset and template (the shader registry is left alone).
  void Clear();

  // Templates: factories that build an object tree under a parent (nullptr: at the root).
  using TemplateFactory = std::function<GameObject&(GameObject* parent)>;
  void RegisterTemplate(std::string name, TemplateFactory factory);
  // A new copy of the named template, or nullptr (with an error logged) when none is registered.
  GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr) const;
  bool HasTemplate(std::string_view name) const { return templates_.contains(name); }

 private:
  template <class T>
  struct Shelf {
    std::map<std::string, std::shared_ptr<T>, std::less<>> items;
  };
  struct Source {
    std::string file;
    std::string text;
  };
  size_t Load(const std::vector<Source>& sources);
  friend class ManifestBuilder;

  std::tuple<Shelf<Texture>, Shelf<Sprite>, Shelf<SpriteAtlas>, Shelf<Shader>, Shelf<Material>, Shelf<Font>,
             Shelf<SoundClip>, Shelf<SoundMixer>, Shelf<ParticleSettings>, Shelf<AnimatorController>>
      shelves_;
  std::map<std::string, TemplateFactory, std::less<>> templates_;
};

}  // namespace host
