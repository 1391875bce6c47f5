#pragma once
// What the application shell asks of the island's input switch: file a request that switches some
// of the island and world-map input off, and withdraw it. The island subsystem's
// InputDisableRequestHandler (island/input/input_disable_request_handler.h) implements it; the game
// scene holds one.

#include <cstddef>
#include <cstdint>

namespace fernwake::app {

enum class InputDisableRequestSource : int32_t {
  BuildingBuilder = 0,
  RoadBuilder = 1,
  SplashScreen = 2,
  HUDLevelUp = 3,
  PhotoMode = 4,
  Cheater = 5,
  Tutorial = 6,
  GameModeManager = 7,
  ExpansionPopup = 8,
  Dialog = 9,
  PreviewModePopup = 10,
};

// Which input consumers a request switches off (flags).
enum class InputHandlerFlags : int32_t {
  None = 0,
  IslandCamera = 1,
  IslandInput = 2,
  IslandOverlay = 4,
  Island = 7,
  WorldMapCamera = 8,
  WorldMapInput = 16,
  WorldMapOverlay = 32,
  WorldMap = 56,
  IslandAndWorldMap = 63,
};

// A value: a request made again later with the same source and flags is the same request.
class InputDisableRequest {
 public:
  InputDisableRequest(InputDisableRequestSource source, InputHandlerFlags flags)
      : _source(source), _flags(flags), _hash(static_cast<int32_t>(flags) ^ (static_cast<int32_t>(source) * 397)) {}

  InputDisableRequestSource Source() const { return _source; }
  InputHandlerFlags Flags() const { return _flags; }
  int32_t Hash() const { return _hash; }

  friend bool operator==(const InputDisableRequest& a, const InputDisableRequest& b) {
    return a._hash == b._hash && a._source == b._source && a._flags == b._flags;
  }

 private:
  InputDisableRequestSource _source;
  InputHandlerFlags _flags;
  int32_t _hash;
};

class IInputDisableRequestHandler {
 public:
  virtual ~IInputDisableRequestHandler() = default;
  // Adds the request: the consumers its flags name are off while any held request names them.
  virtual void RequestDisableInput(const InputDisableRequest& request) = 0;
  // Withdraws it; a request not held changes nothing.
  virtual void RequestEnableInput(const InputDisableRequest& request) = 0;
};

}  // namespace fernwake::app
