/*
 * Loads named assets from text manifests and hands out objects from registered templates. Load
 * splits each source into entries and parses them one by one, then ManifestBuilder checks them and
 * adds the good ones to the store. A bad entry is logged with its file and line and left out while
 * the rest go on. Parsing finishes before building starts, so an entry may refer to one in a later
 * file of the same load. References to assets from an earlier load resolve as well, since lookups
 * go to the store itself.
 */
#include "host/assets/asset_store.h"

#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <span>

#include "host/assets/asset_manifest.pb.h"
#include "host/assets/manifest_text.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/storage/resources.h"

namespace host {

namespace pb = host::assets;

namespace {

// Bounds the sides of a texture declared by size alone.
constexpr int kMaxTextureSide = 8192;

// A channel that is absent reads as 1, so a colour left out altogether is opaque white, while a
// channel written as 0 stays 0.
Color ToColor(const pb::ColorValue& c) {
  return {c.has_r() ? c.r() : 1.0f, c.has_g() ? c.g() : 1.0f, c.has_b() ? c.b() : 1.0f, c.has_a() ? c.a() : 1.0f};
}

// Without a max the value is a plain constant; with one, the constant is the lower end of the
// range.
MinMaxFloat ToMinMax(const pb::MinMax& m) {
  return m.has_max() ? MinMaxFloat::Range(m.constant(), m.max()) : MinMaxFloat(m.constant());
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// Turns parsed entries into assets, kind by kind so that references resolve whatever the order of
// the files.
class ManifestBuilder {
 public:
  // The file pointer refers to the path inside the caller's source list, which must outlive the
  // entries. The line is where the entry starts.
  struct Entry {
    const std::string* file;
    int line;
    pb::Manifest manifest;
  };

  explicit ManifestBuilder(AssetStore& store) : store_(store) {}

  // Each pass over the entries adds what later passes look up: shaders, then textures, then
  // atlases and sprites, then the rest. A new kind that refers to another must go in a later pass
  // than that one. Within a pass the entries keep their order, which decides who gets a contested
  // name.
  size_t Build(const std::vector<Entry>& entries) {
    for (const auto& e : entries) {
      for (const auto& s : e.manifest.shader()) Shader(e, s);
    }
    for (const auto& e : entries) {
      for (const auto& t : e.manifest.texture()) Texture(e, t);
    }
    for (const auto& e : entries) {
      for (const auto& a : e.manifest.atlas()) Atlas(e, a);
      for (const auto& s : e.manifest.sprite()) Sprite(e, s, "");
    }
    for (const auto& e : entries) {
      for (const auto& m : e.manifest.material()) Material(e, m);
      for (const auto& f : e.manifest.font()) Font(e, f);
      for (const auto& c : e.manifest.clip()) Clip(e, c);
      for (const auto& m : e.manifest.mixer()) Mixer(e, m);
      for (const auto& p : e.manifest.particles()) Particles(e, p);
      for (const auto& a : e.manifest.animator()) Animator(e, a);
    }
    return added_;
  }

 private:
  // Returns void so that the void methods below can report and leave in one statement, "return
  // Fail(...)".
  void Fail(const Entry& e, std::string_view kind, const std::string& name, const std::string& why) {
    EngineLog::Error("[AssetStore] " + *e.file + ":" + std::to_string(e.line) + ": " + std::string(kind) + " \"" +
                     name + "\" left out: " + why);
  }

  // Checks the name without reserving it: it becomes taken in Keep, so an entry that fails later
  // leaves it free for another. The lookup is by asset type, and the first holder wins; loading
  // the same name again does not replace it.
  template <class T>
  bool Claim(const Entry& e, std::string_view kind, const std::string& name) {
    if (name.empty()) {
      Fail(e, kind, name, "it has no name");
      return false;
    }
    if (store_.Find<T>(name)) {
      Fail(e, kind, name, "the name is taken");
      return false;
    }
    return true;
  }

  // Called once an asset is complete, so the store does not see half-built ones. The count becomes
  // the result of Build.
  template <class T>
  void Keep(const std::string& name, std::shared_ptr<T> asset) {
    store_.Add<T>(name, std::move(asset));
    ++added_;
  }

  // Methods here share names with asset types and hide them, hence host::Shader as a template
  // argument. Before "::" the language ignores functions, so Shader::Register still finds the
  // type.
  void Shader(const Entry& e, const pb::Shader& s) {
    if (!Claim<host::Shader>(e, "shader", s.name())) return;
    Keep(s.name(), Shader::Register(s.name()));
  }

  void Texture(const Entry& e, const pb::Texture& t) {
    if (!Claim<host::Texture>(e, "texture", t.name())) return;
    std::shared_ptr<host::Texture> texture;
    if (!t.png().empty()) {
      auto bytes = Resources::LoadText(t.png());
      if (!bytes) return Fail(e, "texture", t.name(), "missing file \"" + t.png() + "\"");
      // The initial size is a placeholder; LoadImage needs a texture to decode into.
      texture = std::make_shared<host::Texture>(1, 1);
      std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
      if (!texture->LoadImage(data)) return Fail(e, "texture", t.name(), "\"" + t.png() + "\" does not decode");
    } else {
      if (t.width() <= 0 || t.height() <= 0 || t.width() > kMaxTextureSide || t.height() > kMaxTextureSide)
        return Fail(e, "texture", t.name(), "it needs a png or a size from 1 to " + std::to_string(kMaxTextureSide));
      texture = std::make_shared<host::Texture>(t.width(), t.height());
      texture->Apply(false, true);  // a size without pixels
    }
    texture->name = t.name();
    Keep(t.name(), std::move(texture));
  }

  // Builds a sprite without storing it, for lone sprites and those of an atlas; nullptr means the
  // failure is already logged. An atlas sprite may leave its texture out or repeat the atlas's,
  // while a lone sprite, whose atlasTexture is empty, has to name one.
  std::shared_ptr<host::Sprite> MakeSprite(const Entry& e, const pb::Sprite& s, const std::string& atlasTexture) {
    const std::string& textureName = s.texture().empty() ? atlasTexture : s.texture();
    if (!atlasTexture.empty() && !s.texture().empty() && s.texture() != atlasTexture) {
      Fail(e, "sprite", s.name(), "its texture differs from its atlas's");
      return nullptr;
    }
    auto texture = store_.Find<host::Texture>(textureName);
    if (!texture) {
      Fail(e, "sprite", s.name(), "no texture \"" + textureName + "\"");
      return nullptr;
    }
    Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    if (s.has_rect()) rect = {s.rect().x(), s.rect().y(), s.rect().width(), s.rect().height()};
    // The rect may touch the texture's edge but not cross it: in a texture 256 wide, x 200 with
    // width 56 fits, and width 60 ends at 260 and is refused.
    const bool inside = Finite(rect.x) && Finite(rect.y) && Finite(rect.width) && Finite(rect.height) && rect.x >= 0 &&
                        rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                        rect.x + rect.width <= static_cast<float>(texture->width()) &&
                        rect.y + rect.height <= static_cast<float>(texture->height());
    if (!inside) {
      Fail(e, "sprite", s.name(), "its rect lies outside texture \"" + textureName + "\"");
      return nullptr;
    }
    const float ppu = s.has_pixels_per_unit() ? s.pixels_per_unit() : 100.0f;
    // Written as a negation so that NaN, which fails any comparison, is refused too.
    if (!(ppu > 0) || !Finite(ppu)) {
      Fail(e, "sprite", s.name(), "pixels per unit must be above 0");
      return nullptr;
    }
    const auto& b = s.border();
    // Opposite borders may meet but not overlap: in a rect 64 wide, 32 and 32 fit, 40 and 40 do
    // not.
    const bool borderFits = b.left() >= 0 && b.right() >= 0 && b.bottom() >= 0 && b.top() >= 0 &&
                            b.left() + b.right() <= rect.width && b.bottom() + b.top() <= rect.height;
    if (!borderFits) {
      Fail(e, "sprite", s.name(), "its border does not fit its rect");
      return nullptr;
    }
    Vector2 pivot = s.has_pivot() ? Vector2{s.pivot().x(), s.pivot().y()} : Vector2{0.5f, 0.5f};
    auto sprite = host::Sprite::Create(texture, rect, pivot, ppu);
    sprite->name = s.name();
    // The order is left, bottom, right, top.
    sprite->border = {b.left(), b.bottom(), b.right(), b.top()};
    return sprite;
  }

  void Sprite(const Entry& e, const pb::Sprite& s, const std::string& atlasTexture) {
    if (!Claim<host::Sprite>(e, "sprite", s.name())) return;
    if (auto sprite = MakeSprite(e, s, atlasTexture)) Keep(s.name(), std::move(sprite));
  }

  // A bad sprite is skipped and the atlas is kept with the others, but a missing texture drops the
  // atlas together with its sprites. Each sprite is also stored under its own name, so an atlas of
  // three good sprites adds four to the count.
  void Atlas(const Entry& e, const pb::Atlas& a) {
    if (!Claim<SpriteAtlas>(e, "atlas", a.name())) return;
    if (!store_.Find<host::Texture>(a.texture())) return Fail(e, "atlas", a.name(), "no texture \"" + a.texture() + "\"");
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = a.name();
    for (const auto& s : a.sprite()) {
      if (!Claim<host::Sprite>(e, "sprite", s.name())) continue;
      if (auto sprite = MakeSprite(e, s, a.texture())) {
        // Takes its share by copy before the next line moves the pointer away.
        atlas->sprites.push_back(sprite);
        Keep(s.name(), std::move(sprite));
      }
    }
    Keep(a.name(), std::move(atlas));
  }

  // One missing texture leaves out the whole material. A texture property with an empty texture
  // name is allowed and sets just the offset.
  void Material(const Entry& e, const pb::Material& m) {
    if (!Claim<host::Material>(e, "material", m.name())) return;
    auto shader = Shader::Find(m.shader());
    if (!shader) return Fail(e, "material", m.name(), "no shader \"" + m.shader() + "\"");
    auto material = std::make_shared<host::Material>(std::move(shader));
    material->name = m.name();
    for (const auto& c : m.color()) material->SetColor(c.name(), ToColor(c.value()));
    for (const auto& t : m.texture()) {
      if (!t.texture().empty()) {
        auto texture = store_.Find<host::Texture>(t.texture());
        if (!texture) return Fail(e, "material", m.name(), "no texture \"" + t.texture() + "\"");
        material->SetTexture(t.name(), std::move(texture));
      }
      material->SetTextureOffset(t.name(), {t.offset().x(), t.offset().y()});
    }
    Keep(m.name(), std::move(material));
  }

  void Font(const Entry& e, const pb::Font& f) {
    if (!Claim<host::Font>(e, "font", f.name())) return;
    // Files are checked before loading, so that the log tells a missing file from one that is no
    // font. The bold face is optional, but once named it must load, or the font is left out.
    for (const std::string* path : {&f.path(), &f.bold_path()}) {
      std::error_code ec;
      if (path == &f.bold_path() && path->empty()) continue;
      if (path->empty() || !std::filesystem::is_regular_file(*path, ec))
        return Fail(e, "font", f.name(), "missing file \"" + *path + "\"");
    }
    auto font = host::Font::Load(f.name(), f.path(), f.bold_path());
    if (!font || !font->HasFace()) return Fail(e, "font", f.name(), "\"" + f.path() + "\" is no font");
    if (!f.bold_path().empty() && !font->HasBoldFace())
      return Fail(e, "font", f.name(), "\"" + f.bold_path() + "\" is no font");
    Keep(f.name(), std::move(font));
  }

  // A length of 0 is accepted; negative, infinite and NaN lengths are not.
  void Clip(const Entry& e, const pb::SoundClip& c) {
    if (!Claim<SoundClip>(e, "clip", c.name())) return;
    if (!Finite(c.length()) || c.length() < 0) return Fail(e, "clip", c.name(), "its length must be 0 or more");
    Keep(c.name(), SoundClip::Create(c.name(), c.length()));
  }

  void Mixer(const Entry& e, const pb::SoundMixer& m) {
    if (!Claim<SoundMixer>(e, "mixer", m.name())) return;
    std::vector<std::string> parameters(m.exposed_parameter().begin(), m.exposed_parameter().end());
    if (std::any_of(parameters.begin(), parameters.end(), [](const std::string& p) { return p.empty(); }))
      return Fail(e, "mixer", m.name(), "an exposed parameter has no name");
    Keep(m.name(), std::make_shared<SoundMixer>(m.name(), std::move(parameters)));
  }

  // Fields tested with has_ keep the default of ParticleSettings when the entry omits them. The
  // others are assigned regardless, so an omitted start colour becomes white whatever that default
  // is.
  void Particles(const Entry& e, const pb::ParticleSettings& p) {
    if (!Claim<ParticleSettings>(e, "particles", p.name())) return;
    auto settings = std::make_shared<ParticleSettings>();
    settings->name = p.name();
    auto& main = settings->main;
    if (p.has_duration()) main.duration = p.duration();
    if (p.has_loop()) main.loop = p.loop();
    if (p.has_start_lifetime()) main.startLifetime = ToMinMax(p.start_lifetime());
    if (p.has_start_size()) main.startSize = ToMinMax(p.start_size());
    main.startColor = ToColor(p.start_color());
    main.startRotation = ToMinMax(p.start_rotation());
    if (p.has_start_speed()) main.startSpeed = ToMinMax(p.start_speed());
    if (p.has_max_particles()) main.maxParticles = p.max_particles();
    main.scalingMode = p.scaling_mode() == pb::ParticleSettings::HIERARCHY ? ParticleSystemScalingMode::Hierarchy
                       : p.scaling_mode() == pb::ParticleSettings::SHAPE   ? ParticleSystemScalingMode::Shape
                                                                           : ParticleSystemScalingMode::Local;
    main.simulationSpace = p.simulation_space() == pb::ParticleSettings::SIMULATION_WORLD
                               ? ParticleSystemSimulationSpace::World
                               : ParticleSystemSimulationSpace::Local;
    if (p.has_rate_over_time()) settings->emission.rateOverTime = p.rate_over_time();
    settings->textureSheetAnimationEnabled = p.texture_sheet_animation();
    settings->randomSeed = p.random_seed();
    // Checked after merging, so the values tested are the ones that will be used, defaults
    // included. The negated comparisons also turn away NaN.
    if (!(main.duration > 0) || !Finite(main.duration) || main.maxParticles < 0 || main.startLifetime.constantMin < 0 ||
        !Finite(main.startLifetime.Max()) || !(settings->emission.rateOverTime >= 0))
      return Fail(e, "particles", p.name(),
                  "duration must be above 0, lifetimes, rates and the particle limit 0 or more");
    Keep(p.name(), std::move(settings));
  }

  // Fills a controller of its own and stores it at the end, so one bad state, event or transition
  // leaves out the whole animator. States come first because transitions and the default state are
  // checked against them.
  void Animator(const Entry& e, const pb::AnimatorController& a) {
    if (!Claim<AnimatorController>(e, "animator", a.name())) return;
    auto controller = std::make_shared<AnimatorController>();
    controller->name = a.name();
    for (const auto& s : a.state()) {
      if (s.name().empty() || controller->FindState(s.name()))
        return Fail(e, "animator", a.name(), "state names must be given and unique");
      if (!Finite(s.length()) || s.length() < 0)
        return Fail(e, "animator", a.name(), "state \"" + s.name() + "\" has a bad length");
      std::vector<AnimationEvent> events;
      for (const auto& ev : s.event()) {
        if (ev.function().empty() || !Finite(ev.time()))
          return Fail(e, "animator", a.name(), "an event of state \"" + s.name() + "\" has no method or time");
        events.push_back({ev.time(), ev.function(), ev.int_parameter(), ev.float_parameter(), ev.string_parameter()});
      }
      controller->AddState(s.name(), s.length(), s.loop(), std::move(events));
    }
    for (const auto& t : a.transition()) {
      if ((!t.from().empty() && !controller->FindState(t.from())) || !controller->FindState(t.to()))
        return Fail(e, "animator", a.name(), "a transition names a state it does not have");
      // A transition without a trigger means "at the end of the clip" to the Animator; a manifest
      // cannot declare one, and those it does declare carry no conditions.
      if (t.trigger().empty()) return Fail(e, "animator", a.name(), "a transition has no trigger");
      controller->AddTransition({t.from(), t.trigger(), t.to()});
    }
    // Triggers used by a transition are known already; this list adds those that no transition
    // takes, which SetTrigger would otherwise warn about. Repeats do no harm in a set.
    for (const auto& trigger : a.trigger()) controller->AddTrigger(trigger);
    if (!a.default_state().empty()) {
      if (!controller->FindState(a.default_state()))
        return Fail(e, "animator", a.name(), "no default state \"" + a.default_state() + "\"");
      controller->SetDefaultState(a.default_state());
    }
    Keep(a.name(), std::move(controller));
  }

  AssetStore& store_;
  size_t added_ = 0;
};

// The host's service registry owns the store, which is created on first use, so a Host must exist
// by then.
AssetStore& AssetStore::Main() {
  ServiceRegistry& services = Host::Get().Services();
  if (AssetStore* store = services.Get<AssetStore>()) return *store;
  return services.Provide(std::make_unique<AssetStore>());
}

// Reads the .txtpb files directly in the folder, without going into subfolders. An error while
// listing gives up the folder and returns 0, whereas a single unreadable file is logged and
// skipped.
size_t AssetStore::LoadFolder(std::string_view folder) {
  const std::filesystem::path root = std::filesystem::path(Resources::Root()) / std::string(folder);
  std::vector<std::string> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".txtpb") files.push_back(it->path().filename().string());
  }
  if (ec) {
    EngineLog::Error("[AssetStore] cannot read folder \"" + root.string() + "\": " + ec.message());
    return 0;
  }
  // Directory order is unspecified; sorting makes it the same on each run which file wins a name
  // that two of them claim.
  std::sort(files.begin(), files.end());
  std::vector<Source> sources;
  for (const auto& f : files) {
    const std::string path = std::string(folder) + "/" + f;
    auto text = Resources::LoadText(path);
    if (!text) {
      EngineLog::Error("[AssetStore] " + path + ": cannot be read");
      continue;
    }
    sources.push_back({path, std::move(*text)});
  }
  return Load(sources);
}

// The file name serves as a label in error messages; nothing is opened.
size_t AssetStore::LoadManifestText(std::string_view file, std::string_view text) {
  return Load({{std::string(file), std::string(text)}});
}

// Returns how many assets were added, which may differ from the number of entries, as one entry
// can hold several assets.
size_t AssetStore::Load(const std::vector<Source>& sources) {
  std::vector<ManifestBuilder::Entry> entries;
  google::protobuf::TextFormat::Parser parser;
  for (const auto& source : sources) {
    for (const auto& chunk : SplitManifestEntries(source.text)) {
      // A fresh collector for each entry, given the entry's starting line, so errors of one entry
      // do not show up under the next.
      ManifestErrors errors(chunk.line);
      parser.RecordErrorsTo(&errors);
      ManifestBuilder::Entry entry{&source.file, chunk.line, {}};
      if (!parser.ParseFromString(std::string(chunk.text), &entry.manifest)) {
        EngineLog::Error("[AssetStore] " + source.file + ":" + std::to_string(chunk.line) +
                         ": entry left out: " + (errors.first().empty() ? "it does not parse" : errors.first()));
        continue;
      }
      entries.push_back(std::move(entry));
    }
  }
  // The collectors lived inside the loop and are gone, so the parser must not keep a pointer to
  // the last one.
  parser.RecordErrorsTo(nullptr);
  return ManifestBuilder(*this).Build(entries);
}

// Adds up the items of each shelf; registered templates are not counted.
size_t AssetStore::Count() const {
  return std::apply([](const auto&... shelf) { return (shelf.items.size() + ...); }, shelves_);
}

// Drops the store's share of the assets; one still held elsewhere through a shared_ptr lives on.
// Templates go too and must be registered again before Instantiate can find them.
void AssetStore::Clear() {
  std::apply([](auto&... shelf) { (shelf.items.clear(), ...); }, shelves_);
  templates_.clear();
}

// Unlike an asset, a template registered under a taken name replaces the earlier one.
void AssetStore::RegisterTemplate(std::string name, TemplateFactory factory) {
  templates_.insert_or_assign(std::move(name), std::move(factory));
}

GameObject* AssetStore::Instantiate(std::string_view name, GameObject* parent) const {
  auto it = templates_.find(name);
  // An empty factory is treated like an unknown name, since calling an empty std::function would
  // throw.
  if (it == templates_.end() || !it->second) {
    EngineLog::Error("[AssetStore] no template \"" + std::string(name) + "\"");
    return nullptr;
  }
  // The factory returns a reference, so nullptr from this method means the template was not found.
  // The parent is passed on as given, null included.
  return &it->second(parent);
}

}  // namespace host
