#pragma once
// A plain grid object for the grid's tests, the grid benchmark and the grid fuzz target: it moves
// and flips when told and saves its identifier into a node of its own.

#include <memory>
#include <string>
#include <utility>

#include "island/grid_object.h"

namespace fernwake::island::testing {

class TestGridObject final : public IGridObject {
 public:
  TestGridObject(std::string id, foundation::GridArea area,
                 foundation::SurfaceType surface = foundation::SurfaceType::AnyPlayerBuildable,
                 std::string baseKey = "testTile")
      : _id(std::move(id)), _baseKey(std::move(baseKey)), _area(area), _surface(surface) {}

  foundation::IslandId IslandId() const override { return foundation::IslandId::Island01; }
  foundation::GridArea Area() const override { return _area; }
  bool IsFlipped() const override { return _flipped; }
  foundation::SurfaceType SurfaceType() const override { return _surface; }
  const std::string& UniqueIdentifier() const override { return _id; }
  const std::string& BaseKey() const override { return _baseKey; }
  grid_events::MovedEvent& MovedEvent() override { return _moved; }
  grid_events::FlippedEvent& FlippedEvent() override { return _flippedEvent; }

  // Into its own node, kept between saves as a tile's is; after WriteFreshNodes, into a new node
  // for every save that holds the kept one as a part, as a road holds its module's.
  persistence::StorageDictionary Serialize() const override {
    _node.Set("Id", _id);
    if (!_freshNodes) return _node;
    persistence::StorageDictionary fresh;
    fresh.Set("Id", _id);
    fresh.Set("Note", _note);
    fresh.Set("Part", _node);
    return fresh;
  }
  void WriteFreshNodes() { _freshNodes = true; }
  void SetNote(std::string note) { _note = std::move(note); }
  // Another kept node, holding what the last one held.
  void ReplaceNode() { _node = persistence::StorageDictionary(std::make_shared<persistence::SaveMap>(*_node.InternalDictionary())); }

  // Changes the area and raises the moved event, as a building does. A grid that refuses the move
  // throws out of the raise; the object then takes its old area back, as a caller would.
  void MoveTo(foundation::GridArea area) {
    const foundation::GridArea from = _area;
    _area = area;
    try {
      _moved.Raise(*this, from);
    } catch (...) {
      _area = from;
      throw;
    }
  }
  // Only the area, without telling anyone.
  void SetAreaSilently(foundation::GridArea area) { _area = area; }
  void SetBaseKey(std::string baseKey) { _baseKey = std::move(baseKey); }
  void Flip() {
    _flipped = !_flipped;
    _flippedEvent.Raise(*this);
  }

 private:
  std::string _id;
  std::string _baseKey;
  foundation::GridArea _area;
  foundation::SurfaceType _surface;
  bool _flipped = false;
  grid_events::MovedEvent _moved;
  grid_events::FlippedEvent _flippedEvent;
  mutable persistence::StorageDictionary _node;
  bool _freshNodes = false;
  std::string _note;
};

}  // namespace fernwake::island::testing
