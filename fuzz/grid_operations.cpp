// Arbitrary add, remove, move and flip sequences on a small island grid, checking after every step
// that a cell holds at most one object, that an object's cells are exactly the area it stands on,
// that every object on the grid is listed and saved once under its index and that the grid listens
// to the moves of exactly the objects on it. A refused move must throw the grid's own error.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "island/isometric_grid.h"
#include "../tests/island/test_grid_object.h"

namespace {

using fernwake::foundation::GridArea;
using fernwake::foundation::GridIndex;
using fernwake::foundation::SurfaceType;
using fernwake::island::IGridObject;
using fernwake::island::IsometricGrid;
using fernwake::island::IslandSetup;
using fernwake::island::testing::TestGridObject;

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  // A small signed value, so that areas reach past the grid's edges on both sides.
  int32_t Small(int range) { return static_cast<int32_t>(Next() % (2 * range + 1)) - range; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "grid invariant broken: %s\n", what);
    abort();
  }
}

void CheckInvariants(const IsometricGrid& grid, const std::vector<std::unique_ptr<TestGridObject>>& objects,
                     const std::vector<bool>& on) {
  const auto size = grid.Size();
  std::set<const IGridObject*> seen;
  for (int32_t v = 0; v < size.v; ++v) {
    for (int32_t u = 0; u < size.u; ++u) {
      const IGridObject* held = grid.FindGridObject(u, v);
      if (!held) continue;
      seen.insert(held);
      Check(held->Area().IsOverlapping(u, v), "a cell holds an object that does not cover it");
    }
  }
  size_t count = 0;
  std::set<std::string> keys;
  for (size_t i = 0; i < objects.size(); ++i) {
    TestGridObject& object = *objects[i];
    Check(grid.ContainsGridObject(object) == on[i] || (!on[i] && grid.FindGridObject(object.UniqueIdentifier()) != &object),
          "the listing disagrees with what entered");
    Check(object.MovedEvent().Count() == (on[i] ? 1u : 0u), "the grid listens to the wrong objects");
    if (!on[i]) {
      Check(!seen.count(&object), "an object off the grid still holds a cell");
      continue;
    }
    ++count;
    Check(grid.FindGridObject(object.UniqueIdentifier()) == &object, "an object on the grid is not listed");
    Check(object.Area().Size.u >= 1 && object.Area().Size.v >= 1, "an object without cells stands on the grid");
    for (GridIndex cell : object.Area().Indices()) {
      Check(grid.FindGridObject(cell) == &object, "an object's cell holds something else");
    }
    Check(keys.insert(object.Area().Index.ToString()).second, "two objects share a save key");
  }
  Check(seen.size() == count, "a cell holds an object that is not listed");
  Check(grid.Serialize().InternalDictionary()->size() == count, "the save lost or added an entry");
  Check(grid.GetInArea(GridArea(size.u - 1, size.v - 1, size.u, size.v)).size() == count,
        "the whole grid does not list every object once");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    host::EngineLog::SetEcho(false);
    return true;
  }();
  (void)quiet;
  Bytes in(data, size);
  IslandSetup::Fields f;
  f.Size = {1 + in.Next() % 12, 1 + in.Next() % 12};
  f.Tiles.clear();
  const SurfaceType surfaces[] = {SurfaceType::None, SurfaceType::Grass, SurfaceType::Water, SurfaceType::Sand};
  for (int i = 0; i < f.Size.x * f.Size.y; ++i) f.Tiles.push_back(surfaces[(in.Next() >> 6) & 3]);
  const bool visiting = in.Next() & 1;
  IsometricGrid grid(IslandSetup(f), visiting);

  const SurfaceType masks[] = {SurfaceType::None, SurfaceType::Grass, SurfaceType::AnyTypeOfLand, SurfaceType::All};
  std::vector<std::unique_ptr<TestGridObject>> objects;
  std::vector<bool> on;
  for (int i = 0; i < 8; ++i) {
    // Two objects share an identifier, so that a second entry under one identifier is tried too.
    const std::string id = i == 7 ? "object0" : "object" + std::to_string(i);
    objects.push_back(std::make_unique<TestGridObject>(
        id, GridArea(in.Small(14), in.Small(14), in.Small(4), in.Small(4)), masks[in.Next() & 3]));
    on.push_back(false);
  }
  while (!in.Empty()) {
    const uint8_t op = in.Next();
    const size_t which = (op >> 2) % objects.size();
    TestGridObject& object = *objects[which];
    switch (op & 3) {
      case 0:
        if (grid.AddGridObject(object)) on[which] = true;
        break;
      case 1:
        if (grid.RemoveGridObject(object)) on[which] = false;
        break;
      case 2: {
        const GridArea area(in.Small(14), in.Small(14), in.Small(4), in.Small(4));
        if (!on[which]) {
          object.SetAreaSilently(area);
          break;
        }
        const bool open = area.Size.u >= 1 && area.Size.v >= 1 &&
                          grid.IsOpenArea(area, object.SurfaceType(), &object);
        try {
          object.MoveTo(area);
          Check(open, "a move onto a closed area was accepted");
        } catch (const std::invalid_argument& e) {
          Check(!open, "a move onto an open area was refused");
          Check(std::string(e.what()) == IsometricGrid::IllegalMoveMessage, "a refused move threw another error");
        }
        break;
      }
      case 3:
        object.Flip();
        break;
    }
    CheckInvariants(grid, objects, on);
  }
  return 0;
}
