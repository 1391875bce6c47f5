/*
 * Turns protobuf-text files into IslandSetup objects in two stages. ParseText only parses and may
 * run on a worker; FromParsed then calls Build on the thread that takes the result, where the
 * images are read and faults are logged. ReadAhead starts the first stage for a whole folder and
 * LoadAll finishes it, while Parse runs both stages at once for a single text. File names and
 * parse results travel as two lists with matching indices. A fault that would make the island's
 * data meaningless drops the file, whereas a lesser one is logged and replaced by a default.
 */
#include "island/island_setup_loader.h"

#include <google/protobuf/text_format.h>

#include <future>
#include <memory>
#include <set>
#include <utility>

#include "foundation/general/run_aside.h"
#include "foundation/text/enum_extensions.h"
#include "host/assets/manifest_text.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "island/island_setup.pb.h"

namespace fernwake::island {

namespace {

namespace pb = setup;
using foundation::IslandId;
using foundation::SurfaceType;
using google::protobuf::TextFormat;

const std::string Prefix = "[IslandSetups] ";

// A broken setup: where and why.
struct Broken {
  // 1-based, as LineOf gives it, and printed right after the file name.
  int line;
  std::string reason;
};

// The 1-based line of a field (or of one of its entries), 1 when the text does not set it.
int LineOf(const TextFormat::ParseInfoTree& tree, const pb::IslandSetup& message, int number, int index = -1) {
  // The callers pass the field's number in the message, and for a repeated field also the entry's
  // index; -1 is for singular fields.
  const auto* field = message.GetDescriptor()->FindFieldByNumber(number);
  const auto location = tree.GetLocation(field, index);
  // The parser counts lines from 0 and gives -1 for a field it never saw, so a stored 0 becomes 1
  // and a stored 11 becomes 12.
  return location.line < 0 ? 1 : location.line + 1;
}

// Keeps the trailing slash so that a file name can be appended directly: "IslandSetups/a.txtpb"
// gives "IslandSetups/", and a name without a slash gives an empty string.
std::string FolderOf(std::string_view file) {
  const auto slash = file.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash + 1));
}

// A name beside the setup: no folder part, nothing that leaves the folder.
bool IsPlainFileName(std::string_view name) {
  // Backslashes are refused as well as slashes, since some platforms take them as separators, and
  // an embedded NUL because it would cut the path short in C interfaces.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

host::Vector2Int Pair(const pb::Int2& v) { return {v.x(), v.y()}; }
host::Vector3 Triple(const pb::Float3& v) { return {v.x(), v.y(), v.z()}; }

// The match is exact and case-sensitive. None and Count are listed among the enum's values but are
// not islands, so their names are refused like unknown ones.
std::optional<IslandId> IslandOfName(std::string_view name) {
  for (const auto& [valueName, value] : foundation::EnumInfo<IslandId>::Values) {
    if (value != IslandId::None && value != IslandId::Count && valueName == name) return value;
  }
  return std::nullopt;
}

// Fills f from the parsed message. A returned Broken is not logged here; the caller does that and
// must drop f, which may be half filled by then. Faults that can be repaired are logged on the
// way, so a file that is finally left out may have produced several lines.
std::optional<Broken> Build(std::string_view file, const pb::IslandSetup& message,
                            const TextFormat::ParseInfoTree& tree, IslandSetup::Fields& f) {
  const std::optional<IslandId> id = IslandOfName(message.island_id());
  if (!id) return Broken{LineOf(tree, message, 1), "unknown island \"" + message.island_id() + "\""};
  f.IslandId = *id;
  f.BaseHappiness = message.base_happiness();
  // Presence is tested so that a file without a size gets the 1 × 1 default, while one that writes
  // a size of 0 keeps it.
  f.Size = message.has_size() ? Pair(message.size()) : host::Vector2Int{1, 1};
  if (f.Size.x < 0 || f.Size.y < 0) {
    return Broken{LineOf(tree, message, 3),
                  "negative size (" + std::to_string(f.Size.x) + ", " + std::to_string(f.Size.y) + ")"};
  }
  // With both sides at most 4096 the cell count stays at or below 4096 × 4096 = 16,777,216, so u +
  // v × x fits an int32_t.
  if (f.Size.x > IslandSetupLoader::MaxSide || f.Size.y > IslandSetupLoader::MaxSide) {
    return Broken{LineOf(tree, message, 3), "size (" + std::to_string(f.Size.x) + ", " + std::to_string(f.Size.y) +
                                                ") is larger than " + std::to_string(IslandSetupLoader::MaxSide) +
                                                " cells a side"};
  }

  // Row v holds the cells u = 0 .. x - 1; a short row is padded so that cell (u, v) stays entry
  // u + v × x. Missing rows are left to the setup's own check (their cells read no surface).
  f.Tiles.clear();
  // Reserves for the rows that will be kept only: 6 rows in the text with a Size.y of 4 reserve 4
  // × Size.x entries.
  const int rows = std::min(message.surface_row_size(), f.Size.y);
  f.Tiles.reserve(static_cast<size_t>(rows) * static_cast<size_t>(f.Size.x));
  // Walks all rows, even those past Size.y, and checks every letter before anything is cut off. A
  // wrong letter therefore breaks the setup even where the cell itself would have been ignored.
  for (int v = 0; v < message.surface_row_size(); ++v) {
    const std::string& row = message.surface_row(v);
    for (size_t u = 0; u < row.size(); ++u) {
      if (!IslandSetupLoader::SurfaceOfLetter(row[u])) {
        std::string letter = (static_cast<unsigned char>(row[u]) < 0x20 || static_cast<unsigned char>(row[u]) > 0x7e)
                                 ? "\\x" + std::to_string(static_cast<unsigned char>(row[u]))
                                 : std::string(1, row[u]);
        return Broken{LineOf(tree, message, 4, v),
                      "unknown surface letter '" + letter + "' in row " + std::to_string(v) + ", column " +
                          std::to_string(u)};
      }
    }
    // Extra rows have had their letters checked and add no tiles; they are reported together after
    // the loop.
    if (v >= f.Size.y) continue;
    if (row.size() != static_cast<size_t>(f.Size.x)) {
      host::EngineLog::Error(Prefix + std::string(file) + ":" + std::to_string(LineOf(tree, message, 4, v)) + ": row " +
                             std::to_string(v) + " has " + std::to_string(row.size()) + " cells of " +
                             std::to_string(f.Size.x) +
                             (row.size() > static_cast<size_t>(f.Size.x) ? "; the rest are ignored"
                                                                          : "; the missing cells have no surface"));
    }
    // Pushes exactly Size.x entries whatever the row's length. With a width of 3, "GG" gives
    // Grass, Grass, None and "GGBW" loses its W. The optional can be dereferenced because the loop
    // above has already refused unknown letters.
    for (int u = 0; u < f.Size.x; ++u) {
      f.Tiles.push_back(static_cast<size_t>(u) < row.size() ? *IslandSetupLoader::SurfaceOfLetter(row[static_cast<size_t>(u)])
                                                            : SurfaceType::None);
    }
  }
  // The line reported is that of the first surplus row: with Size.y = 4 and 5 rows it is the row
  // with index 4.
  if (message.surface_row_size() > f.Size.y) {
    host::EngineLog::Error(Prefix + std::string(file) + ":" + std::to_string(LineOf(tree, message, 4, f.Size.y)) +
                           ": " + std::to_string(message.surface_row_size()) + " surface rows of " +
                           std::to_string(f.Size.y) + "; the rest are ignored");
  }

  f.Offset = {message.offset().x(), message.offset().y()};
  for (const pb::Expansion& e : message.expansion()) {
    IslandSetupExpansion expansion;
    expansion.Index = Pair(e.index());
    expansion.InitiallyUnlocked = e.initially_unlocked();
    expansion.AutomaticallyUnlocked = e.automatically_unlocked();
    // Testing for presence keeps a written 0 apart from an unset field: 0 gives a block without
    // scenery, unset leaves the default of 8. The chest flag below works the same way, so a
    // written false overrides its default of true.
    if (e.has_scenery_item_count()) expansion.SceneryItemCount = e.scenery_item_count();
    if (e.has_has_expansion_chest()) expansion.HasExpansionChest = e.has_expansion_chest();
    f.Expansions.push_back(expansion);
  }
  // A written value below 1 passes through here; the IslandSetup constructor logs it and takes 1.
  f.XBackgroundImages = message.has_x_background_images() ? message.x_background_images() : 1;

  const std::string folder = FolderOf(file);
  for (int i = 0; i < message.background_image_size(); ++i) {
    const std::string& name = message.background_image(i);
    const std::string where = Prefix + std::string(file) + ":" + std::to_string(LineOf(tree, message, 8, i)) + ": ";
    std::optional<std::vector<uint8_t>> bytes;
    // The order of these tests matters: nothing is loaded unless the name is plain, and the bytes
    // are looked at only once the load has succeeded.
    if (!IsPlainFileName(name)) {
      host::EngineLog::Error(where + "background image \"" + name + "\" is not a file name beside the setup; left empty");
    } else if (!(bytes = host::Resources::LoadBytes(folder + name))) {
      // Reached when LoadBytes gave nothing, which leaves bytes empty for the push below.
      host::EngineLog::Error(where + "background image \"" + name + "\" cannot be read; left empty");
    } else if (bytes->size() < 3 || (*bytes)[0] != 0xFF || (*bytes)[1] != 0xD8 || (*bytes)[2] != 0xFF) {
      // Only the opening bytes FF D8 FF are tested, after the size check that makes indexing them
      // valid. A damaged image with a proper start still passes.
      host::EngineLog::Error(where + "background image \"" + name + "\" is not a JPEG file; left empty");
      bytes.reset();
    }
    // An unreadable image keeps its place, so that the rows of the others stay where they belong.
    f.BackgroundImageBytes.push_back(bytes ? std::move(*bytes) : std::vector<uint8_t>{});
  }

  f.IslandBounds.center = Triple(message.island_bounds().center());
  f.IslandBounds.extents = Triple(message.island_bounds().extents());
  for (int i = 0; i < message.special_building_size(); ++i) {
    const pb::SpecialBuilding& s = message.special_building(i);
    // The text format takes any number for an enum field; only the three kinds exist.
    if (!pb::SpecialBuildingType_IsValid(s.type())) {
      return Broken{LineOf(tree, message, 10, i), "unknown special building type " + std::to_string(s.type())};
    }
    IslandSetupSpecialBuilding special;
    special.Index = Pair(s.index());
    // The number is carried over unchanged, so the message's enum and the foundation enum must
    // give the same kinds the same numbers.
    special.Type = static_cast<foundation::SpecialBuildingType>(s.type());
    special.Flipped = s.flipped();
    special.BaseKey = s.base_key();
    f.SpecialBuildings.push_back(std::move(special));
  }
  for (const pb::StartingBuilding& s : message.starting_building()) {
    f.StartingBuildings.emplace_back(s.name(), Pair(s.index()), s.flipped());
  }
  // An empty name counts as no template, so the optional never holds an empty string.
  if (!message.weather_manager_view_template().empty()) f.WeatherManagerViewTemplate = message.weather_manager_view_template();
  if (!message.particles_template().empty()) f.ParticlesTemplate = message.particles_template();
  f.SourceFile = std::string(file);
  return std::nullopt;
}

}  // namespace

// Letters are case-sensitive, and 'N' stands for snow because 'S' is sand. Build relies on nullopt
// to refuse a row, so a new surface needs its letter here before a file can use it.
std::optional<SurfaceType> IslandSetupLoader::SurfaceOfLetter(char letter) {
  switch (letter) {
    case '.': return SurfaceType::None;
    case 'G': return SurfaceType::Grass;
    case 'B': return SurfaceType::Beach;
    case 'W': return SurfaceType::Water;
    case 'S': return SurfaceType::Sand;
    case 'R': return SurfaceType::Rock;
    case 'M': return SurfaceType::Mud;
    case 'N': return SurfaceType::Snow;
    case 'P': return SurfaceType::Plaza;
    default: return std::nullopt;
  }
}

// Message and tree stay together because LineOf needs both to find a field's line after parsing is
// over.
struct IslandSetupLoader::Ahead::Parsed {
  pb::IslandSetup message;
  TextFormat::ParseInfoTree tree;
  bool parsed = false;
  std::string why;  // the first parse error
};

namespace {

// Pure (logs nothing), so that it may run on a worker thread.
std::unique_ptr<IslandSetupLoader::Ahead::Parsed> ParseText(std::string_view text) {
  // On the heap, so the tree's address given to the parser stays valid when the result is handed
  // to another thread.
  auto result = std::make_unique<IslandSetupLoader::Ahead::Parsed>();
  TextFormat::Parser parser;
  host::ManifestErrors errors(1);
  parser.RecordErrorsTo(&errors);
  parser.WriteLocationsTo(&result->tree);
  // The text parser takes at most 2 GiB; a larger file is no setup either.
  result->parsed = text.size() < (1u << 30) && parser.ParseFromString(std::string(text), &result->message);
  // Can be empty although parsing failed: an oversized text never reaches the parser. FromParsed
  // then uses a general wording.
  result->why = errors.first();
  return result;
}

// Second stage, and the one that logs. It reads image files through Build, so its cost is not
// covered by the worker's parsing.
std::optional<IslandSetup> FromParsed(std::string_view file, const IslandSetupLoader::Ahead::Parsed& parsed) {
  if (!parsed.parsed) {
    host::EngineLog::Error(Prefix + std::string(file) + ": left out: " +
                           (parsed.why.empty() ? "it does not parse" : parsed.why));
    return std::nullopt;
  }
  IslandSetup::Fields fields;
  if (const std::optional<Broken> broken = Build(file, parsed.message, parsed.tree, fields)) {
    host::EngineLog::Error(Prefix + std::string(file) + ":" + std::to_string(broken->line) + ": left out: " +
                           broken->reason);
    return std::nullopt;
  }
  // The constructor still checks the fields, for example for missing surface rows.
  return IslandSetup(std::move(fields));
}

// Keeps one entry per text, null where the file could not be read, so that index i still belongs
// to file i in LoadAll.
std::vector<std::unique_ptr<IslandSetupLoader::Ahead::Parsed>> ParseTexts(
    const std::vector<std::optional<std::string>>& texts) {
  std::vector<std::unique_ptr<IslandSetupLoader::Ahead::Parsed>> parsed;
  for (const auto& text : texts) parsed.push_back(text ? ParseText(*text) : nullptr);
  return parsed;
}

}  // namespace

// These four are defined here because the header only declares Parsed, and destroying a unique_ptr
// to it needs the full type.
IslandSetupLoader::Ahead::Ahead() = default;
IslandSetupLoader::Ahead::Ahead(Ahead&&) noexcept = default;
IslandSetupLoader::Ahead& IslandSetupLoader::Ahead::operator=(Ahead&&) noexcept = default;
IslandSetupLoader::Ahead::~Ahead() = default;

std::optional<IslandSetup> IslandSetupLoader::Parse(std::string_view file, std::string_view text) {
  return FromParsed(file, *ParseText(text));
}

IslandSetupLoader::Ahead IslandSetupLoader::ReadAhead(std::string_view folder) {
  std::string prefix(folder);
  // Accepts the folder with or without its final slash; an empty folder stays empty.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  Ahead ahead;
  std::vector<std::optional<std::string>> texts;
  for (const std::string& name : host::Resources::List(prefix)) {
    // A file named just ".txtpb" is skipped too, since something must stand before the extension.
    if (name.size() <= Extension.size() || name.compare(name.size() - Extension.size(), Extension.size(), Extension) != 0)
      continue;
    // Both lists grow together, and an unreadable file still gets its place, so that LoadAll can
    // report it by name.
    ahead.files_.push_back(prefix + name);
    texts.push_back(host::Resources::LoadText(ahead.files_.back()));
  }
  // Shared with the worker, which may outlive this call; kept here too for the fallback.
  auto shared = std::make_shared<const std::vector<std::optional<std::string>>>(std::move(texts));
  ahead.parsed_ = foundation::RunAside([shared] { return ParseTexts(*shared); });
  return ahead;
}

std::vector<IslandSetup> IslandSetupLoader::LoadAll(std::string_view folder) {
  return LoadAll(ReadAhead(folder));
}

std::vector<IslandSetup> IslandSetupLoader::LoadAll(Ahead ahead) {
  // Blocks until the worker is done. A future gives its value only once, which is why Ahead is
  // taken by value and used up here.
  const std::vector<std::unique_ptr<Ahead::Parsed>> parsed = ahead.parsed_.get();
  std::vector<IslandSetup> setups;
  std::set<IslandId> read;
  for (size_t i = 0; i < ahead.files_.size(); ++i) {
    const std::string& file = ahead.files_[i];
    if (!parsed[i]) {
      host::EngineLog::Error(Prefix + file + ": cannot be read");
      continue;
    }
    std::optional<IslandSetup> setup = FromParsed(file, *parsed[i]);
    if (!setup) continue;
    const std::string id = foundation::EnumExtensions::EnumName(setup->IslandId());
    // The island is claimed only after its setup was built, so a broken file does not keep a
    // later, valid file for the same island from loading.
    if (!read.insert(setup->IslandId()).second) {
      // Two setups of one island would build two islands on one save node.
      host::EngineLog::Error(Prefix + file + ":1: left out: " + id + " is already read from an earlier file");
      continue;
    }
    host::EngineLog::Log(Prefix + "Read " + id + " (" + std::to_string(setup->Size().x) + " x " +
                         std::to_string(setup->Size().y) + " cells) from " + file);
    setups.push_back(std::move(*setup));
  }
  return setups;
}

}  // namespace fernwake::island
