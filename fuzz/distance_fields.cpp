// Arbitrary sequences of road and building changes of every road type and tracked kind on a 32 x 32
// island, with updates forced and frames rendered at random points, run once with the jobs inline
// and once on the thread pool, with the containers' guard on.
// Whenever the fields are current, every field of every walker type must equal a plain flood from
// the building kind's seed cells over that walker type's road cells, and every field direction must
// point to a closest neighbour no farther than the cell.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "foundation/text/enum_extensions.h"
#include "fuzz_bytes.h"
#include "host/jobs/jobs.h"
#include "walkers/fields/distance_field_manager.h"

namespace {

using fernwake::foundation::Direction;
using fernwake::foundation::GridArea;
using fernwake::foundation::GridIndex;
using fernwake::foundation::GridSize;
using fernwake::foundation::RoadType;
using fernwake::foundation::WalkerType;
using fernwake::walkers::CalculateDistancesJob;
using fernwake::walkers::DistanceFieldManager;
namespace EE = fernwake::foundation::EnumExtensions;

// Side of the square island. Cells are drawn modulo this, and the flat arrays in CheckField are
// indexed as u * kSize + v, so both depend on the same value.
constexpr int kSize = 32;

struct Kind final : fernwake::app::GridTileProperties {
  explicit Kind(const fernwake::app::IPropertyDictionary& node) : GridTileProperties(node) {}
};

// Six tracked kinds of assorted footprints.
const std::vector<std::shared_ptr<Kind>>& Kinds() {
  // Built once and kept for the whole process, so a kind has the same record address in each
  // world. Buildings store a position in this list, not a pointer.
  static const std::vector<std::shared_ptr<Kind>> kinds = [] {
    std::string text;
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {2, 5}, {6, 6}};
    for (int i = 0; i < 6; ++i) {
      const std::string key = "kind" + std::to_string(i);
      text += key + ".type = kind\n" + key + ".blocksX = " + std::to_string(sizes[i].first) + "\n" + key +
              ".blocksY = " + std::to_string(sizes[i].second) + "\n" + key + ".surface = Grass\n";
    }
    // Static so that it outlives the records made from its nodes: it is constructed before the
    // list is complete and therefore destroyed after it.
    static auto root = fernwake::app::PropertiesFileParser::ParsePropertyFileFormat(text);
    auto made = root->GetPropertyDictionariesWithType(
        "kind", [](const fernwake::app::IPropertyDictionary& n) { return std::make_shared<Kind>(n); });
    return std::vector<std::shared_ptr<Kind>>(made.begin(), made.end());
  }();
  return kinds;
}

// Every road type: the five layers and the crossings of two.
constexpr RoadType kRoads[] = {RoadType::Path,          RoadType::StonePath,       RoadType::WoodPath,
                               RoadType::Asphalt,       RoadType::Canal,           RoadType::StoneOverPath,
                               RoadType::WoodOverPath,  RoadType::WoodOverStonePath, RoadType::AsphaltOverPath,
                               RoadType::StoneOverAsphalt, RoadType::WoodOverAsphalt, RoadType::PathOverCanal,
                               RoadType::StoneOverCanal, RoadType::WoodOverCanal,  RoadType::AsphaltOverCanal};

struct Building {
  // The manager knows a building by address: this one stays put while the list moves.
  std::unique_ptr<int> id;
  // Position in Kinds(), used to find the record again when the building is moved or removed.
  size_t kind;
  GridArea area;
};

// Keeps a plain model of roads and buildings beside the manager. Run applies each accepted change
// to both, and Check recomputes the distances from the model alone, so a change made to only one
// side would show up as a mismatch.
class World {
 public:
  World() : _fields(GridSize(kSize, kSize)) {}

  void Run(FuzzBytes& in) {
    // Four values are read whatever the operation is, so steps keep the same length in the input
    // and changing one operation does not shift the meaning of later ones.
    const uint8_t op = in.Next() % 8;
    const int u = in.Next() % kSize, v = in.Next() % kSize;
    const uint8_t extra = in.Next();
    switch (op) {
      case 0:
      case 1: {
        const RoadType type = kRoads[extra % std::size(kRoads)];
        // A cell holds one road at most and never a road under a building. Refused steps change
        // neither side.
        if (_roads.count({u, v}) || Covered(u, v)) break;
        _roads[{u, v}] = type;
        _fields.AddRoad(type, {u, v});
        break;
      }
      case 2: {
        auto it = _roads.find({u, v});
        if (it == _roads.end()) break;
        // The manager is given the type stored when the road was added, so this has to come before
        // the erase that invalidates the iterator.
        _fields.RemoveRoad(it->second, {u, v});
        _roads.erase(it);
        break;
      }
      case 3: {
        const size_t kind = extra % Kinds().size();
        const GridArea area(u, v, Kinds()[kind]->Size().u, Kinds()[kind]->Size().v);
        // Ids count up from 0, so -1 matches no building and none is left out of the overlap test.
        if (!Free(area, -1)) break;
        _buildings.push_back({std::make_unique<int>(_nextId++), kind, area});
        _fields.AddTrackedBuilding(_buildings.back().id.get(), *Kinds()[kind], area);
        break;
      }
      case 4: {
        if (_buildings.empty()) break;
        const size_t at = extra % _buildings.size();
        // Erasing frees the id whose address the manager knows the building by, so the removal is
        // reported first.
        _fields.RemoveTrackedBuilding(_buildings[at].id.get(), *Kinds()[_buildings[at].kind]);
        _buildings.erase(_buildings.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      }
      case 5: {
        if (_buildings.empty()) break;
        Building& b = _buildings[extra % _buildings.size()];
        const GridArea area(u, v, b.area.Size.u, b.area.Size.v);
        // The building's own id is ignored, so it may move onto cells it covers now, such as a 2 x
        // 2 building shifted by one cell.
        if (!Free(area, *b.id)) break;
        b.area = area;
        _fields.MoveTrackedBuilding(b.id.get(), *Kinds()[b.kind], area);
        break;
      }
      case 6: _fields.ForceImmediateUpdate(); break;
      default:
        // A frame's rendering: nothing changes between its begin and its end (game logic never runs
        // there); a forced update in it finds the jobs running and does nothing.
        _fields.OnFrameRenderingBegins();
        if (extra & 1) _fields.ForceImmediateUpdate();
        _fields.OnFrameRenderingEnds();
        break;
    }
  }

  void Check() {
    if (_fields.IsJobRunning()) std::abort();
    // Changes may still be waiting for an update, so stored distances need not match the model yet
    // and the comparison is put off.
    if (_fields.IsDirty()) return;
    for (size_t k = 0; k < Kinds().size(); ++k)
      for (WalkerType walker : DistanceFieldManager::WalkerTypes()) CheckField(k, walker);
  }

  void Finish() {
    // Forced so that changes made after the input's last update are compared too, before the
    // fields are disposed of.
    _fields.ForceImmediateUpdate();
    Check();
    _fields.Dispose();
  }

 private:
  bool Covered(int u, int v) const {
    for (const Building& b : _buildings)
      if (b.area.IsWithinBounds(GridIndex(u, v))) return true;
    return false;
  }
  bool Free(const GridArea& area, int ignore) const {
    // Index is tested against the upper edge and TopU and TopV against the lower one, so a
    // footprint hanging over either side is refused before its cells are walked.
    if (area.TopU() < 0 || area.TopV() < 0 || area.Index.u >= kSize || area.Index.v >= kSize) return false;
    for (const GridIndex cell : area.Indices()) {
      if (_roads.count({cell.u, cell.v})) return false;
      for (const Building& b : _buildings)
        if (*b.id != ignore && b.area.IsWithinBounds(cell)) return false;
    }
    return true;
  }

  // Computes the expected distances by repeated relaxation, slow but independent of the manager's
  // jobs, then compares them cell by cell. In dist, -1 means not reached.
  void CheckField(size_t kind, WalkerType walker) {
    const RoadType walkable = EE::ToRoadType(walker);
    std::vector<int> road(kSize * kSize, 0), dist(kSize * kSize, -1);
    for (const auto& [cell, type] : _roads)
      if (EE::HasOverlap(walkable, type)) road[cell.first * kSize + cell.second] = 1;
    // Seeds are sources at 0 that hold no value themselves; relax until nothing changes.
    std::vector<GridIndex> seeds;
    for (const Building& b : _buildings)
      if (b.kind == kind) CalculateDistancesJob::Seeds(b.area, seeds);
    // Has to be tested before indexing: cell (3, -1) would give 3 * 32 - 1 = 95, which is really
    // cell (2, 31), and (32, 5) would give 1029, past the 1024 entries.
    auto at = [&](GridIndex c) { return c.u >= 0 && c.v >= 0 && c.u < kSize && c.v < kSize; };
    for (bool changed = true; changed;) {
      changed = false;
      auto relax = [&](GridIndex c, int d) {
        // Walls, buildings and roads of other walkers stop the flood here, as does the distance
        // limit.
        if (!at(c) || !road[c.u * kSize + c.v] || d > CalculateDistancesJob::MaxDistance) return;
        int& slot = dist[c.u * kSize + c.v];
        // A slot is only filled or lowered, so the passes must come to an end. A cell at 5 beside
        // one at 2 drops to 3 and asks for another pass.
        if (slot < 0 || d < slot) slot = d, changed = true;
      };
      for (const GridIndex s : seeds)
        for (Direction side : {Direction::NE, Direction::NW, Direction::SE, Direction::SW}) relax(s.GetNeighbour(side), 1);
      // Values written in this scan are used later in the same scan, but a road running against
      // the scan order gains only one cell per pass, hence the outer loop.
      for (int u = 0; u < kSize; ++u)
        for (int v = 0; v < kSize; ++v)
          if (dist[u * kSize + v] > 0)
            for (Direction side : {Direction::NE, Direction::NW, Direction::SE, Direction::SW})
              relax(GridIndex(u, v).GetNeighbour(side), dist[u * kSize + v] + 1);
    }
    const Kind& record = *Kinds()[kind];
    for (int u = 0; u < kSize; ++u)
      for (int v = 0; v < kSize; ++v) {
        int32_t got = 0;
        const bool has = _fields.TryGetDistanceValue(record, walker, {u, v}, got);
        const int want = dist[u * kSize + v];
        // Both ways count: a value on an unreached cell is as wrong as a missing or different one
        // on a reached cell.
        if (has != (want >= 0) || (has && got != want)) std::abort();
        Direction direction = Direction::None;
        if (_fields.TryGetFieldDirection(walker, record, {u, v}, direction)) {
          int32_t next = 0;
          if (!_fields.TryGetDistanceValue(record, walker, GridIndex(u, v).GetNeighbour(direction), next) || next > got)
            std::abort();
          // The check above accepts an equal distance. This one also demands the best choice: a
          // cell at 3 with neighbours at 2 and 3 must point to the 2. Neighbours can lie off the
          // island, where the lookup has to answer false.
          for (Direction side : {Direction::NE, Direction::NW, Direction::SE, Direction::SW}) {
            int32_t other = 0;
            if (_fields.TryGetDistanceValue(record, walker, GridIndex(u, v).GetNeighbour(side), other) && other < next)
              std::abort();
          }
        }
      }
  }

  DistanceFieldManager _fields;
  // Keyed by (u, v), with the exact type each road was added with.
  std::map<std::pair<int, int>, RoadType> _roads;
  std::vector<Building> _buildings;
  int _nextId = 0;
};

// Sets the job mode before the world exists, then replays the input from its first byte, so both
// runs make the same changes. The step limit bounds the cost of long inputs, since a check can
// flood the grid for each kind and walker type.
void Play(const uint8_t* data, size_t size, host::JobMode mode) {
  host::Jobs::SetMode(mode, 2);
  World world;
  FuzzBytes in(data, size);
  for (int steps = 0; steps < 300 && !in.Empty(); ++steps) {
    world.Run(in);
    world.Check();
  }
  world.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietFuzzLog();
  host::Jobs::SetGuardEnabled(true);
  Play(data, size, host::JobMode::InlineOnComplete);
  Play(data, size, host::JobMode::ThreadPool);
  // The mode is shared by the process, so it is put back rather than left on the thread pool after
  // the input.
  host::Jobs::SetMode(host::JobMode::InlineOnComplete);
  return 0;
}
