#pragma once
// Fills a UI area with icons of a currency that drift across it endlessly (the background of the
// offer to multiply a reward): a pool sized for the most icons that can be on screen at once, the
// area covered already when it starts, new icons at random intervals of the Animation clock, and
// every icon moving at one speed until it has left the area completely.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "ui/fluttering/fluttering_image.h"

namespace fernwake::ui {

using FlutteringImageTemplatePtr = std::shared_ptr<const host::Template<FlutteringImage>>;

// An authored pair: the icon of one type.
struct FlutteringImageTemplate {
  FlutteringImageTemplatePtr _template;
  FlutteringImageType _flutteringImageType = FlutteringImageType::None;
};

class FlutteringImageSystem : public host::Behaviour {
 public:
  enum class Direction : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };
  static constexpr std::string_view BoostFlutteringImage = "Boost";

  // Authored.
  Direction _direction = Direction::Up;
  float _speed = 100;  // units per second
  float _spawnDelayMin = 0.1f;
  float _spawnDelayMax = 0.6f;
  std::vector<FlutteringImageTemplate> _flutteringImageTemplates;

  // Reads the area's corners; the timing outlives the system.
  void Initialize(const foundation::Timing& timing);
  // Plays the icons of the currency; the type playing already goes on unchanged. A speed or a
  // shortest spawn delay of 0 or below could never size the pool: logged, and nothing plays.
  void Play(std::string_view currency);
  void Stop();

  static FlutteringImageType TypeOf(std::string_view currency);

  bool IsPlaying() const { return _isPlaying; }
  FlutteringImageType CurrentType() const { return _currentFlutteringImageType; }
  size_t PooledCount() const { return _flutteringImagesPool.size(); }
  const std::vector<host::Ref<FlutteringImage>>& ActiveFlutteringImages() const { return _activeFlutteringImages; }

 private:
  FlutteringImage& CreateInstance();
  FlutteringImage& TakeFromPool();
  void ReturnToPool(FlutteringImage& image);
  void PutAtStart(FlutteringImage& image) const;
  host::Vector3 Travel() const;
  // Whether an icon at `position` is wholly outside the area.
  bool HasLeft(host::Vector3 position, host::Vector3 extents) const;
  float Span() const;
  host::Routine SpawnRoutine();
  host::Routine MoveRoutine();

  std::deque<host::Ref<FlutteringImage>> _flutteringImagesPool;
  std::vector<host::Ref<FlutteringImage>> _activeFlutteringImages;
  const foundation::Timing* _timing = nullptr;
  bool _isPlaying = false;
  FlutteringImageType _currentFlutteringImageType = FlutteringImageType::None;
  FlutteringImageTemplatePtr _currentFlutteringImageTemplate;
  host::Vector3 _bottomLeft, _topLeft, _topRight, _bottomRight;
  std::optional<host::Routine> _spawnRoutine;
  std::optional<host::Routine> _moveRoutine;
};

}  // namespace fernwake::ui
