/*
 * Validates a setup once when it is built, then answers surface lookups by cell; a negative size
 * throws, while a short surface map is only logged.
 */
#include "island/island_setup.h"

#include <stdexcept>
#include <utility>

#include "host/core/log.h"

namespace fernwake::island {

namespace {
std::string Named(const IslandSetup::Fields& f) { return f.SourceFile.empty() ? std::string("an island setup") : f.SourceFile; }
}  // namespace

IslandSetup::IslandSetup(Fields fields) : _f(std::move(fields)) {
  if (_f.Size.x < 0 || _f.Size.y < 0) {
    throw std::invalid_argument("Island setup size (" + std::to_string(_f.Size.x) + ", " + std::to_string(_f.Size.y) +
                                ") is negative.");
  }
  // Widened to 64 bits before multiplying, so two large sides cannot overflow.
  const int64_t cells = int64_t{_f.Size.x} * _f.Size.y;
  if (static_cast<int64_t>(_f.Tiles.size()) < cells) {
    host::EngineLog::Error("[IslandSetup] " + Named(_f) + ": the surface map holds " + std::to_string(_f.Tiles.size()) +
                           " of " + std::to_string(_f.Size.x) + " x " + std::to_string(_f.Size.y) +
                           " cells; the missing cells have no surface.");
  }
  if (_f.XBackgroundImages < 1) {
    host::EngineLog::Error("[IslandSetup] " + Named(_f) + ": " + std::to_string(_f.XBackgroundImages) +
                           " background images per row; taken as 1.");
    _f.XBackgroundImages = 1;
  }
}

foundation::SurfaceType IslandSetup::operator()(int32_t u, int32_t v) const {
  if (u < 0 || v < 0 || u >= _f.Size.x || v >= _f.Size.y) return foundation::SurfaceType::None;
  // Rows of Size.x cells follow one another: at width 10, cell (3, 2) is entry 3 + 2 * 10 = 23.
  const int64_t entry = int64_t{u} + int64_t{v} * _f.Size.x;
  // A short map leaves cells inside the size without an entry: with 20 tiles stored, entry 23
  // reads as None.
  if (entry >= static_cast<int64_t>(_f.Tiles.size())) return foundation::SurfaceType::None;
  return _f.Tiles[static_cast<size_t>(entry)];
}

}  // namespace fernwake::island
