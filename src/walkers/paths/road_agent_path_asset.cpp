/*
 * Reads the text manifest of ways and road entries into a collection and answers lookups on it.
 * Parse checks a whole line before storing anything from it, so a bad line leaves nothing half
 * entered. Ways go into one table per walker path type, found by entry and exit side; road entries
 * are grouped by single road type, and GetRoadPathDatas joins the groups of a combined type.
 * LoadShipped feeds the same parser from the resources.
 */
#include "walkers/paths/road_agent_path_asset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "host/storage/resources.h"

namespace fernwake::walkers {

using foundation::Direction;
using foundation::RoadType;
using foundation::WalkerType;

NeighbourType RoadAgentPathAsset::GetNeighbourType(Direction direction) const {
  switch (direction) {
    case Direction::NE: return _ne;
    case Direction::SE: return _se;
    case Direction::SW: return _sw;
    case Direction::NW: return _nw;
    default: return NeighbourType::Block;
  }
}

int RoadAgentPathAssets::Slot(Direction side) {
  switch (side) {
    case Direction::NE: return 0;
    case Direction::SE: return 1;
    case Direction::SW: return 2;
    case Direction::NW: return 3;
    default: return -1;
  }
}

void RoadAgentPathAssets::Add(RoadAgentPathAsset asset) {
  const int from = Slot(asset.EntryDirection()), to = Slot(asset.ExitDirection());
  // The slots are tested before they index the table, as Slot gives -1 for None or a union of
  // sides. Such a way is dropped without a log entry, and so is a duplicate.
  if (from < 0 || to < 0 || _byPair[from][to] != 0) return;
  _pathAssets.push_back(std::move(asset));
  // The size after the push is the new index + 1: the first way stores 1, so the zero-filled table
  // reads as "no way" from the start. GetPathAsset subtracts the 1 again.
  _byPair[from][to] = static_cast<int32_t>(_pathAssets.size());
}

const RoadAgentPathAsset* RoadAgentPathAssets::GetPathAsset(Direction entry, Direction exit) const {
  const int from = Slot(entry), to = Slot(exit);
  if (from < 0 || to < 0 || _byPair[from][to] == 0) return nullptr;
  // The pointer leads into the vector, so a later Add that makes it grow leaves the pointer
  // dangling. Add every way before keeping any of these pointers.
  return &_pathAssets[static_cast<size_t>(_byPair[from][to] - 1)];
}

namespace {

constexpr std::string_view Prefix = "[RoadPathAssetCollection] ";

// The words are views into the caller's text and must not outlive it. Counting '\r' as a blank
// lets lines ending in "\r\n" parse like the others.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// An enumerator named exactly (no numbers, no lists).
template <class E>
std::optional<E> Named(std::string_view word) {
  for (const auto& [name, value] : foundation::EnumInfo<E>::Values)
    if (name == word) return value;
  return std::nullopt;
}

std::optional<Direction> Side(std::string_view word) {
  std::optional<Direction> d = Named<Direction>(word);
  // Anything else the enum names is refused here, because the lookup table has slots for these
  // four sides alone.
  if (!d || (*d != Direction::NE && *d != Direction::SE && *d != Direction::SW && *d != Direction::NW))
    return std::nullopt;
  return d;
}

std::optional<float> Number(std::string_view word) {
  float value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so "0.5x" is refused although from_chars reads 0.5 from it. It
  // also accepts "inf" and "nan", which the last test turns away.
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<WalkerPathType> PathTypeNamed(std::string_view word) {
  if (word == "Straight") return WalkerPathType::Straight;
  if (word == "Rounded") return WalkerPathType::Rounded;
  if (word == "Sidewalk") return WalkerPathType::Sidewalk;
  return std::nullopt;
}

std::optional<NeighbourType> NeighbourNamed(std::string_view word) {
  if (word == "Ignore") return NeighbourType::Ignore;
  if (word == "Block") return NeighbourType::Block;
  return std::nullopt;
}

bool IsSingle(RoadType type) {
  const auto bits = static_cast<uint32_t>(type);
  // Subtracting 1 flips the lowest set bit and those below it, so a lone flag leaves nothing in
  // common: 4 & 3 is 0, but 6 & 5 is 4.
  return bits != 0 && (bits & (bits - 1)) == 0;
}

}  // namespace

// Lines, after '#' comments:
//   way <path type> <entry side> <exit side> <NE> <SE> <SW> <NW> <x y rotation>...
//   road <road type> <entry road type> <walker type> <path type>
RoadPathAssetCollection RoadPathAssetCollection::Parse(std::string_view text, std::string_view sourceName) {
  RoadPathAssetCollection collection;
  size_t lineNumber = 0;
  size_t start = 0;
  // With <=, a text ending in a newline gets one more pass over an empty last line, which the
  // check against text.size() then ends. An empty text likewise makes one pass and gives an empty
  // collection.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    // This only logs. Nothing is stored for the line because each call sits in its own branch of
    // the chains below.
    auto skip = [&](const std::string& why) {
      host::EngineLog::Error(std::string(Prefix) + std::string(sourceName) + " line " + std::to_string(lineNumber) +
                             ": " + why + "; the line is skipped.");
    };
    if (w[0] == "way") {
      // The size test must come first, since the later ones read w[1] to w[7]. A way with two
      // waypoints has 8 + 2 * 3 = 14 words; 13 fails the multiple-of-three test, while 11 passes
      // it and is refused later for having one waypoint.
      if (w.size() < 8) {
        skip("a way needs a path type, two sides and four neighbour types");
      } else if (!PathTypeNamed(w[1])) {
        skip("unknown walker path type '" + std::string(w[1]) + "'");
      } else if (!Side(w[2]) || !Side(w[3])) {
        skip("the entry and the exit must each be one side (NE, SE, SW or NW)");
      } else if (!NeighbourNamed(w[4]) || !NeighbourNamed(w[5]) || !NeighbourNamed(w[6]) || !NeighbourNamed(w[7])) {
        skip("a neighbour type must be Ignore or Block");
      } else if ((w.size() - 8) % 3 != 0) {
        skip("a waypoint is three numbers: x, y and rotation");
      } else {
        std::vector<RoadAgentPathAsset::Waypoint> points;
        bool numbers = true;
        for (size_t i = 8; i + 2 < w.size() && numbers; i += 3) {
          auto x = Number(w[i]), y = Number(w[i + 1]), r = Number(w[i + 2]);
          if (!x || !y || !r) numbers = false;
          else points.push_back({*x, *y, *r});
        }
        // Equal neighbouring waypoints are accepted as long as the way has some length in all;
        // RoadAgentPath::Position copes with the empty segment.
        double length = 0;
        for (size_t i = 1; i < points.size(); ++i)
          length += std::hypot(double{points[i]._positionX} - points[i - 1]._positionX,
                               double{points[i]._positionY} - points[i - 1]._positionY);
        // The names were checked above, so the optionals can be dereferenced from here on. The
        // duplicate is looked up before Add because Add would drop it silently, without the logged
        // line number.
        const WalkerPathType type = *PathTypeNamed(w[1]);
        if (!numbers) skip("a waypoint value is not a finite number");
        else if (points.size() < 2) skip("a way needs at least two waypoints");
        else if (!(length > 0)) skip("a way of length 0");
        else if (collection._assets[static_cast<size_t>(type)].GetPathAsset(*Side(w[2]), *Side(w[3])))
          skip("a second way between the same sides");
        else
          collection._assets[static_cast<size_t>(type)].Add(RoadAgentPathAsset(
              *Side(w[2]), *Side(w[3]), std::move(points),
              {*NeighbourNamed(w[4]), *NeighbourNamed(w[5]), *NeighbourNamed(w[6]), *NeighbourNamed(w[7])}));
      }
    } else if (w[0] == "road") {
      // Each lookup depends on the word count, so a short line never reads past the end of w; the
      // first test below then reports it.
      std::optional<RoadType> road = w.size() == 5 ? Named<RoadType>(w[1]) : std::nullopt;
      std::optional<RoadType> entryRoad = w.size() == 5 ? Named<RoadType>(w[2]) : std::nullopt;
      std::optional<WalkerType> walker = w.size() == 5 ? Named<WalkerType>(w[3]) : std::nullopt;
      std::optional<WalkerPathType> pathType = w.size() == 5 ? PathTypeNamed(w[4]) : std::nullopt;
      // The first road type is the key of a group and must be a single flag. The second is stored
      // as given and just has to be known and not None.
      if (w.size() != 5) skip("a road entry is a road type, a road type, a walker type and a walker path type");
      else if (!road || !IsSingle(*road)) skip("a road entry names one single road type");
      else if (!entryRoad || *entryRoad == RoadType::None) skip("unknown road type '" + std::string(w[2]) + "'");
      else if (!walker) skip("unknown walker type '" + std::string(w[3]) + "'");
      else if (!pathType) skip("unknown walker path type '" + std::string(w[4]) + "'");
      else {
        // Groups keep the order in which their road types first appear, and entries the order of
        // their lines; repeated entries are kept. insert returns an iterator to the new group,
        // which stays usable even if the vector moved its storage.
        auto it = std::find_if(collection._roadPathDatas.begin(), collection._roadPathDatas.end(),
                               [&](const auto& e) { return e.first == *road; });
        if (it == collection._roadPathDatas.end())
          it = collection._roadPathDatas.insert(collection._roadPathDatas.end(), {*road, {}});
        it->second.push_back({*entryRoad, *walker, *pathType});
      }
    } else {
      skip("unknown entry '" + std::string(w[0]) + "'");
    }
    if (end == text.size()) break;
  }
  return collection;
}

RoadPathAssetCollection RoadPathAssetCollection::LoadShipped() {
  std::optional<std::string> text = host::Resources::LoadText(ManifestPath);
  if (!text) {
    host::EngineLog::Error(std::string(Prefix) + "The ways manifest " + ManifestPath +
                           " cannot be read; roads offer walkers no ways.");
    // An empty collection still answers every lookup, with null or an empty list, so callers need
    // no special case for a failed load.
    return {};
  }
  return Parse(*text, ManifestPath);
}

const RoadAgentPathAsset* RoadPathAssetCollection::GetPathAsset(WalkerPathType pathType, Direction from,
                                                                Direction to) const {
  const auto i = static_cast<size_t>(pathType);
  // A value outside the enum's tables, a negative one included, becomes an index too large for the
  // array and is answered with null.
  if (i >= _assets.size()) return nullptr;
  return _assets[i].GetPathAsset(from, to);
}

const RoadAgentPathAssets& RoadPathAssetCollection::Assets(WalkerPathType pathType) const {
  // Being static, the empty table can be returned by reference and outlives the call.
  static const RoadAgentPathAssets none;
  const auto i = static_cast<size_t>(pathType);
  return i < _assets.size() ? _assets[i] : none;
}

const std::vector<RoadPathData>& RoadPathAssetCollection::RoadPathDatasOf(RoadType singleRoadType) const {
  static const std::vector<RoadPathData> none;
  for (const auto& [type, datas] : _roadPathDatas)
    if (type == singleRoadType) return datas;
  return none;
}

std::vector<RoadPathData> RoadPathAssetCollection::GetRoadPathDatas(RoadType roadType) const {
  std::vector<RoadPathData> all;
  const auto bits = static_cast<uint32_t>(roadType);
  // Testing flag against 0 ends the loop when the shift pushes the top bit out; otherwise a type
  // with bit 31 set would loop forever. For bits = 5 it appends the entries of 1, skips 2, appends
  // those of 4 and stops at 8.
  for (uint32_t flag = 1; flag != 0 && flag <= bits; flag <<= 1) {
    if ((bits & flag) == 0) continue;
    const auto& datas = RoadPathDatasOf(static_cast<RoadType>(flag));
    all.insert(all.end(), datas.begin(), datas.end());
  }
  return all;
}

}  // namespace fernwake::walkers
