#pragma once
// The values that carry every position on an island: a cell (GridIndex), a fractional position
// (GridPoint), an extent in cells (GridSize) and a rectangle of cells (GridArea). Axis u runs towards
// the lower right of the screen, v towards the lower left; cell (0, 0) is the grid's top corner.
// Plain values, copied freely. The save form of a GridIndex ({"U": u, "V": v}) is written and read
// in persistence (persistence/storage/grid_storage.h), which sits above this library.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/text/enum_types.h"
#include "host/math/vector.h"

namespace fernwake::foundation {

struct GridPoint;

namespace grid_detail {
// The cell coordinate under a float: rounded down, or toward zero. A value outside the int range
// (or not a number) gives the nearest end of the range (NaN the lowest), never undefined behaviour.
int32_t FloorToCell(float value);
int32_t TruncateToCell(float value);
// u + 1000 × v with wrap-around, as a 32-bit hash.
constexpr int32_t Hash(int32_t u, int32_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(u) + 1000u * static_cast<uint32_t>(v));
}
}  // namespace grid_detail

// One cell.
struct GridIndex {
  static constexpr std::string_view UKey = "U";
  static constexpr std::string_view VKey = "V";
  static const GridIndex Invalid;  // (-1, -1)

  int32_t u = 0;
  int32_t v = 0;

  constexpr GridIndex() = default;
  constexpr GridIndex(int32_t u, int32_t v) : u(u), v(v) {}
  // Each coordinate rounded down.
  explicit GridIndex(const GridPoint& point);
  constexpr explicit GridIndex(host::Vector2Int pair) : u(pair.x), v(pair.y) {}

  constexpr bool IsInvalid() const { return u < 0 || v < 0; }
  constexpr host::Vector2Int ToVector2() const { return {u, v}; }

  // The adjacent cell: NW wins over SE on u and NE over SW on v; None gives the cell itself.
  constexpr GridIndex GetNeighbour(Direction direction) const {
    using E = std::underlying_type_t<Direction>;
    const E d = static_cast<E>(direction);
    int64_t nu = u, nv = v;
    if (d & static_cast<E>(Direction::NW)) nu -= 1;
    else if (d & static_cast<E>(Direction::SE)) nu += 1;
    if (d & static_cast<E>(Direction::NE)) nv -= 1;
    else if (d & static_cast<E>(Direction::SW)) nv += 1;
    // At the int limits the coordinate wraps, as the managed runtime's arithmetic does.
    return {static_cast<int32_t>(nu), static_cast<int32_t>(nv)};
  }
  // One of the four cells that share a side; a cell is not its own neighbour.
  constexpr bool IsNeighbour(GridIndex other) const {
    const int64_t du = int64_t{other.u} - u, dv = int64_t{other.v} - v;
    return (dv == 0 && (du == 1 || du == -1)) || (du == 0 && (dv == 1 || dv == -1));
  }

  // "(12,7)": also the key of a grid object's entry in the grid save.
  std::string ToString() const;
  constexpr int32_t HashCode() const { return grid_detail::Hash(u, v); }
  constexpr bool operator==(const GridIndex&) const = default;
};
inline constexpr GridIndex GridIndex::Invalid{-1, -1};

// A fractional position; its cell is the floor of each coordinate.
struct GridPoint {
  float U = 0;
  float V = 0;

  constexpr GridPoint() = default;
  constexpr GridPoint(float u, float v) : U(u), V(v) {}
  constexpr explicit GridPoint(host::Vector2 vector) : U(vector.x), V(vector.y) {}
  constexpr explicit GridPoint(GridIndex index) : U(static_cast<float>(index.u)), V(static_cast<float>(index.v)) {}

  // (U / d, V / d) with d = length + 0.00005, so the zero point stays (0, 0).
  GridPoint Normalized() const;
  // a + (b - a) × t, t clamped to 0..1.
  static GridPoint Lerp(GridPoint a, GridPoint b, float t);
  float DistanceTo(GridPoint other) const;

  // "(4, 3.5)"
  std::string ToString() const;
  constexpr bool operator==(const GridPoint&) const = default;

  constexpr GridPoint operator-(GridPoint o) const { return {U - o.U, V - o.V}; }
  constexpr GridPoint operator+(GridPoint o) const { return {U + o.U, V + o.V}; }
  constexpr GridPoint operator+(GridIndex i) const {
    return {U + static_cast<float>(i.u), V + static_cast<float>(i.v)};
  }
  constexpr GridPoint operator*(float s) const { return {U * s, V * s}; }
  constexpr GridPoint operator/(float s) const { return {U / s, V / s}; }
};
constexpr GridPoint operator+(GridIndex i, GridPoint p) { return p + i; }
constexpr GridPoint operator*(float s, GridPoint p) { return p * s; }

inline GridIndex::GridIndex(const GridPoint& point)
    : u(grid_detail::FloorToCell(point.U)), v(grid_detail::FloorToCell(point.V)) {}

// An extent of u × v cells.
struct GridSize {
  static const GridSize One;   // (1, 1)
  static const GridSize Zero;  // (0, 0)

  int32_t u = 0;
  int32_t v = 0;

  constexpr GridSize() = default;
  constexpr GridSize(int32_t u, int32_t v) : u(u), v(v) {}
  constexpr explicit GridSize(host::Vector2Int pair) : u(pair.x), v(pair.y) {}

  constexpr bool IsInvalid() const { return u < 0 || v < 0; }
  constexpr GridPoint Half() const { return {static_cast<float>(u) * 0.5f, static_cast<float>(v) * 0.5f}; }
  constexpr int64_t Magnitude() const { return int64_t{u} * int64_t{v}; }

  // "(2x3)"
  std::string ToString() const;
  constexpr int32_t HashCode() const { return grid_detail::Hash(u, v); }
  constexpr bool operator==(const GridSize&) const = default;
};
inline constexpr GridSize GridSize::One{1, 1};
inline constexpr GridSize GridSize::Zero{0, 0};

// A rectangle of cells. Index is the cell with the largest u and v (the front corner as drawn); the
// area covers Index - Size + 1 to Index on both axes, and no cell when either size is below 1.
struct GridArea {
  static const GridArea Invalid;  // Index (-1, -1), Size (-1, -1)

  GridIndex Index;
  GridSize Size;

  constexpr GridArea() = default;
  constexpr GridArea(int32_t u, int32_t v, int32_t w, int32_t h) : Index(u, v), Size(w, h) {}
  constexpr GridArea(GridIndex index, GridSize size) : Index(index), Size(size) {}

  // The smallest covered coordinates, in 64 bits so that no extreme value overflows.
  constexpr int64_t TopU() const { return int64_t{Index.u} - Size.u + 1; }
  constexpr int64_t TopV() const { return int64_t{Index.v} - Size.v + 1; }
  constexpr bool HasCells() const { return Size.u >= 1 && Size.v >= 1; }

  // The cell with the smallest coordinates.
  constexpr GridPoint Top() const { return {static_cast<float>(TopU()), static_cast<float>(TopV())}; }
  // Drawn at the middle of the area's footprint.
  constexpr GridPoint Center() const {
    return {static_cast<float>(Index.u) - static_cast<float>(Size.u) * 0.5f,
            static_cast<float>(Index.v) - static_cast<float>(Size.v) * 0.5f};
  }

  // The covered cells, v outer from the top row, u inner from the top column. The range keeps its
  // own copy of the area.
  class IndexRange;
  constexpr IndexRange Indices() const;

  // Whether the w × h rectangle whose largest cell is (u, v) lies wholly inside this area.
  constexpr bool IsWithinBounds(int32_t u, int32_t v, int32_t w, int32_t h) const {
    return Index.u >= u && Index.v >= v && TopU() <= int64_t{u} - w + 1 && TopV() <= int64_t{v} - h + 1;
  }
  constexpr bool IsWithinBounds(int32_t u, int32_t v, GridSize size) const {
    return IsWithinBounds(u, v, size.u, size.v);
  }
  constexpr bool IsWithinBounds(int32_t u, int32_t v) const { return IsWithinBounds(u, v, 1, 1); }
  // False for an index with a negative coordinate.
  constexpr bool IsWithinBounds(GridIndex index) const {
    return !index.IsInvalid() && IsWithinBounds(index.u, index.v, 1, 1);
  }
  constexpr bool IsWithinBounds(GridIndex index, GridSize size) const {
    return !index.IsInvalid() && IsWithinBounds(index.u, index.v, size.u, size.v);
  }
  constexpr bool IsWithinBounds(const GridArea& area) const { return IsWithinBounds(area.Index, area.Size); }
  // The cell under the point; false when it has a negative coordinate.
  bool IsWithinBounds(GridPoint point) const { return IsWithinBounds(GridIndex(point)); }

  // Whether the w × h rectangle whose largest cell is (u, v) shares a cell with this area.
  constexpr bool IsOverlapping(int32_t u, int32_t v, int32_t w, int32_t h) const {
    return TopU() <= u && int64_t{u} - w + 1 <= Index.u && TopV() <= v && int64_t{v} - h + 1 <= Index.v;
  }
  constexpr bool IsOverlapping(int32_t u, int32_t v) const { return IsOverlapping(u, v, 1, 1); }
  constexpr bool IsOverlapping(GridIndex index) const { return !index.IsInvalid() && IsOverlapping(index.u, index.v); }
  bool IsOverlapping(GridPoint point) const { return IsOverlapping(GridIndex(point)); }
  constexpr bool IsOverlapping(const GridArea& area) const {
    return IsOverlapping(area.Index.u, area.Index.v, area.Size.u, area.Size.v);
  }

  // Grown by range cells on every side.
  constexpr GridArea AddRange(int32_t range) const {
    auto wrap = [](int64_t x) { return static_cast<int32_t>(x); };
    return {GridIndex(wrap(int64_t{Index.u} + range), wrap(int64_t{Index.v} + range)),
            GridSize(wrap(int64_t{Size.u} + 2 * int64_t{range}), wrap(int64_t{Size.v} + 2 * int64_t{range}))};
  }

  // "((12,7);(2x3))"
  std::string ToString() const;
  constexpr int32_t HashCode() const {
    return static_cast<int32_t>(static_cast<uint32_t>(Index.HashCode()) + static_cast<uint32_t>(Size.HashCode()));
  }
  constexpr bool operator==(const GridArea&) const = default;
};
inline constexpr GridArea GridArea::Invalid{-1, -1, -1, -1};

class GridArea::IndexRange {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = GridIndex;
    using difference_type = std::ptrdiff_t;
    using pointer = const GridIndex*;
    using reference = GridIndex;

    constexpr iterator() = default;
    constexpr GridIndex operator*() const { return {static_cast<int32_t>(u_), static_cast<int32_t>(v_)}; }
    constexpr iterator& operator++() {
      if (++u_ > lastU_) {
        u_ = firstU_;
        if (++v_ > lastV_) done_ = true;
      }
      return *this;
    }
    constexpr iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    constexpr bool operator==(const iterator& o) const {
      return done_ == o.done_ && (done_ || (u_ == o.u_ && v_ == o.v_));
    }

   private:
    friend class IndexRange;
    // 64-bit so that stepping past the last column of an area at the int limit cannot overflow.
    int64_t u_ = 0, v_ = 0, firstU_ = 0, lastU_ = -1, lastV_ = -1;
    bool done_ = true;
  };

  constexpr explicit IndexRange(const GridArea& area) : area_(area) {}
  constexpr iterator begin() const {
    iterator it;
    if (!area_.HasCells()) return it;
    it.firstU_ = it.u_ = area_.TopU();
    it.v_ = area_.TopV();
    it.lastU_ = area_.Index.u;
    it.lastV_ = area_.Index.v;
    it.done_ = false;
    return it;
  }
  constexpr iterator end() const { return {}; }

 private:
  GridArea area_;
};

constexpr GridArea::IndexRange GridArea::Indices() const { return IndexRange(*this); }

}  // namespace fernwake::foundation

template <>
struct std::hash<fernwake::foundation::GridIndex> {
  size_t operator()(const fernwake::foundation::GridIndex& i) const noexcept {
    return static_cast<size_t>(static_cast<uint32_t>(i.HashCode()));
  }
};
template <>
struct std::hash<fernwake::foundation::GridSize> {
  size_t operator()(const fernwake::foundation::GridSize& s) const noexcept {
    return static_cast<size_t>(static_cast<uint32_t>(s.HashCode()));
  }
};
template <>
struct std::hash<fernwake::foundation::GridArea> {
  size_t operator()(const fernwake::foundation::GridArea& a) const noexcept {
    return static_cast<size_t>(static_cast<uint32_t>(a.HashCode()));
  }
};
