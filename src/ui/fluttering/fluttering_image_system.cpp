/*
 * Fills a rectangle with drifting icons of one currency. Initialize stores the rectangle's
 * corners, so it comes before Play, whose sizing and placing read them. Play picks the template,
 * fills a pool, spreads the first icons over the area and starts two routines. The spawn routine
 * moves icons from the pool to the active list, and the move routine shifts the active ones and
 * hands back those that have left. Stop ends both routines and destroys the icons of both lists.
 */
#include "ui/fluttering/fluttering_image_system.h"

#include <cmath>
#include <string>

#include "foundation/routines/clock_waits.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/math/random.h"
#include "host/ui/rect_transform.h"

namespace fernwake::ui {

// The match is exact and case-sensitive. An unknown name is logged and gives None, on which Play
// starts nothing.
FlutteringImageType FlutteringImageSystem::TypeOf(std::string_view currency) {
  if (currency == "Cash") return FlutteringImageType::Cash;
  if (currency == "Gold") return FlutteringImageType::Gold;
  if (currency == "ExploreToken") return FlutteringImageType::ExploreToken;
  if (currency == "BasicToken") return FlutteringImageType::BasicToken;
  if (currency == "XP") return FlutteringImageType::XP;
  if (currency == BoostFlutteringImage) return FlutteringImageType::Boost;
  if (currency == "WildToken") return FlutteringImageType::WildToken;
  host::EngineLog::Warning("Cannot determine FlutteringImageType for currency '" + std::string(currency) + "'");
  return FlutteringImageType::None;
}

// Keeps the address of the timing, not a copy. The corners are in local space, as are the
// positions given to the icons, which are made as children of this object. With a transform of
// another kind the corners keep what they held.
void FlutteringImageSystem::Initialize(const foundation::Timing& timing) {
  _timing = &timing;
  if (auto* rect = dynamic_cast<const host::RectTransform*>(&gameObject().transform())) {
    const auto corners = rect->GetLocalCorners();  // bottom-left, top-left, top-right, bottom-right
    _bottomLeft = corners[0];
    _topLeft = corners[1];
    _topRight = corners[2];
    _bottomRight = corners[3];
  }
}

void FlutteringImageSystem::Play(std::string_view currency) {
  const FlutteringImageType type = TypeOf(currency);
  // A change of type stops first, because the pool still holds icons of the old one. An unknown
  // currency therefore also ends what is playing.
  if (_isPlaying) {
    if (type == _currentFlutteringImageType) return;
    Stop();
  }
  _currentFlutteringImageType = type;
  if (type == FlutteringImageType::None) return;

  _currentFlutteringImageTemplate = nullptr;
  // The first entry of the type wins; if its template is null, the search still ends and the error
  // below is logged.
  for (const FlutteringImageTemplate& entry : _flutteringImageTemplates) {
    if (entry._flutteringImageType == type) {
      _currentFlutteringImageTemplate = entry._template;
      break;
    }
  }
  if (!_currentFlutteringImageTemplate) {
    host::EngineLog::Error("[FlutteringImageSystem] No template for " + foundation::EnumExtensions::EnumName(type) +
                           " on " + gameObject().name + "; nothing plays.");
    return;
  }
  // Every icon takes T to cross, and one may start every shortest delay: without a positive speed
  // and delay that number has no bound.
  if (!(_speed > 0) || !(_spawnDelayMin > 0)) {
    // Written as !(x > 0), the test also turns away NaN, which x <= 0 would let through.
    host::EngineLog::Error("[FlutteringImageSystem] " + gameObject().name + " cannot play with a speed of " +
                           std::to_string(_speed) + " and a shortest spawn delay of " +
                           std::to_string(_spawnDelayMin) + "; both must be above 0.");
    _currentFlutteringImageTemplate = nullptr;
    return;
  }

  // The icons are alike: the first one made gives the extent of all.
  FlutteringImage& probe = CreateInstance();
  const host::Vector3 e = probe.Extents();
  const bool horizontal = _direction == Direction::Left || _direction == Direction::Right;
  // An icon starts wholly outside one edge and ends wholly outside the other, so it crosses the
  // span plus its full size. A span of 400 and a half height of 50 at speed 100 give 500 / 100 = 5
  // s; with a shortest delay of 0.1 s that makes 50 icons.
  const double travelTime = (static_cast<double>(Span()) + 2.0 * (horizontal ? e.x : e.y)) / _speed;
  const double count = std::ceil(travelTime / _spawnDelayMin);
  if (count >= 1) {
    // The probe is the first of the count, so the loop starts at 1. When there is no distance to
    // cross the count is 0, and the probe is destroyed instead of pooled.
    _flutteringImagesPool.emplace_back(&probe);
    for (double i = 1; i < count; ++i) _flutteringImagesPool.emplace_back(&CreateInstance());
  } else {
    host::Destroy(probe.gameObject());
  }

  _isPlaying = true;
  // Covered from the start: each earlier icon has already travelled a random interval further.
  for (double s = travelTime;;) {
    const float r = host::Random::Range(_spawnDelayMin, _spawnDelayMax);
    FlutteringImage& image = TakeFromPool();
    PutAtStart(image);
    // s is the time this icon has already been under way. With 5 s to cross and intervals of 0.4
    // and 0.3, the first icon is put 4.6 s along and the second 4.3 s. The icon that brings s to 0
    // or below stays at the start edge and ends the loop.
    s -= r;
    if (!(s > 0)) break;
    host::Transform& t = image.gameObject().transform();
    t.SetLocalPosition(t.localPosition() + Travel() * static_cast<float>(s));
  }
  // Kept in members so that Stop can name them. The spawn routine waits before its first icon,
  // since the loop above has just left one at the edge.
  _spawnRoutine = SpawnRoutine();
  _moveRoutine = MoveRoutine();
  StartRoutine(*_spawnRoutine);
  StartRoutine(*_moveRoutine);
}

// Called while idle, it finds no routines and empty lists, and changes nothing.
void FlutteringImageSystem::Stop() {
  _isPlaying = false;
  if (_spawnRoutine) StopRoutine(*_spawnRoutine);
  if (_moveRoutine) StopRoutine(*_moveRoutine);
  _spawnRoutine.reset();
  _moveRoutine.reset();
  _currentFlutteringImageType = FlutteringImageType::None;
  _currentFlutteringImageTemplate = nullptr;
  // Active icons go back to the pool first, so one loop destroys them all. The reference is copied
  // before pop_back, which ends the element it came from.
  while (!_activeFlutteringImages.empty()) {
    host::Ref<FlutteringImage> last = _activeFlutteringImages.back();
    _activeFlutteringImages.pop_back();
    if (FlutteringImage* image = last.get()) _flutteringImagesPool.push_back(image);
  }
  for (const auto& pooled : _flutteringImagesPool) {
    if (FlutteringImage* image = pooled.get()) host::Destroy(image->gameObject());
  }
  _flutteringImagesPool.clear();
}

// Needs a current template, which it dereferences. Initialize runs here and not on reuse, so what
// it sets up stays with the icon through all its trips.
FlutteringImage& FlutteringImageSystem::CreateInstance() {
  FlutteringImage& image = host::Instantiate(*_currentFlutteringImageTemplate, &gameObject());
  image.Initialize();
  image.gameObject().SetActive(false);
  return image;
}

FlutteringImage& FlutteringImageSystem::TakeFromPool() {
  FlutteringImage* image = nullptr;
  // Entries whose icon has been destroyed elsewhere are dropped on the way to a live one.
  while (image == nullptr && !_flutteringImagesPool.empty()) {
    image = _flutteringImagesPool.front().get();
    _flutteringImagesPool.pop_front();
  }
  // An icon made here joins the pool when it leaves the area, so the pool grows by it until Stop.
  if (image == nullptr) {
    image = &CreateInstance();
    host::EngineLog::Warning("There were not enough " + _currentFlutteringImageTemplate->name() +
                             " instances available in the pool.");
  }
  image->gameObject().SetActive(true);
  _activeFlutteringImages.emplace_back(image);
  return *image;
}

// Leaves the active list alone: the caller takes the icon out of it, or the icon would stand in
// both.
void FlutteringImageSystem::ReturnToPool(FlutteringImage& image) {
  image.gameObject().SetActive(false);
  _flutteringImagesPool.emplace_back(&image);
}

// Sets the icon just outside the edge it enters by, at a random place along that edge. Moving left
// with the right edge at 200 and a half width of 20, it starts at x = 220. The whole local
// position is replaced, so nothing remains of an earlier trip.
void FlutteringImageSystem::PutAtStart(FlutteringImage& image) const {
  const host::Vector3 e = image.Extents();
  host::Vector3 start;
  switch (_direction) {
    case Direction::Left:
      start = {_bottomRight.x + e.x, host::Random::Range(_bottomLeft.y, _topLeft.y), 0};
      break;
    case Direction::Right:
      start = {_bottomLeft.x - e.x, host::Random::Range(_bottomLeft.y, _topLeft.y), 0};
      break;
    case Direction::Up:
      start = {_bottomLeft.x + (_bottomRight.x - _bottomLeft.x) * host::Random::Value(), _bottomLeft.y - e.y, 0};
      break;
    case Direction::Down:
      start = {_topLeft.x + (_topRight.x - _topLeft.x) * host::Random::Value(), _topLeft.y + e.y, 0};
      break;
  }
  image.gameObject().transform().SetLocalPosition(start);
}

// In units per second; callers multiply by seconds.
host::Vector3 FlutteringImageSystem::Travel() const {
  switch (_direction) {
    case Direction::Left: return {-_speed, 0, 0};
    case Direction::Right: return {_speed, 0, 0};
    case Direction::Down: return {0, -_speed, 0};
    case Direction::Up:
    default: return {0, _speed, 0};
  }
}

float FlutteringImageSystem::Span() const {
  const bool horizontal = _direction == Direction::Left || _direction == Direction::Right;
  return horizontal ? _bottomRight.x - _bottomLeft.x : _topLeft.y - _bottomLeft.y;
}

// Tests the trailing edge. Moving up past a top of 200 with a half height of 50, an icon at 249 is
// still inside and one at 250 has left.
bool FlutteringImageSystem::HasLeft(host::Vector3 position, host::Vector3 e) const {
  switch (_direction) {
    case Direction::Left: return _bottomLeft.x >= position.x + e.x;
    case Direction::Right: return _bottomRight.x <= position.x - e.x;
    case Direction::Down: return _bottomLeft.y >= position.y + e.y;
    case Direction::Up:
    default: return _topLeft.y <= position.y - e.y;
  }
}

host::Routine FlutteringImageSystem::SpawnRoutine() {
  for (;;) {
    // Drawn anew for each icon, within the same bounds as the intervals in Play.
    const double delay = host::Random::Range(_spawnDelayMin, _spawnDelayMax);
    if (_timing != nullptr) {
      co_yield std::make_shared<foundation::WaitForAnimationTimeSeconds>(*_timing, delay);
    } else {
      co_yield host::Seconds{delay};
    }
    PutAtStart(TakeFromPool());
  }
}

host::Routine FlutteringImageSystem::MoveRoutine() {
  for (;;) {
    const float d = _timing != nullptr ? _timing->GetDeltaTime(foundation::DeltaTimeType::Unscaled)
                                       : host::Host::Get().clocks().unscaledDeltaTime;
    const host::Vector3 step = Travel() * d;
    // Runs backwards so that erasing entry i does not shift those still to be visited. The test
    // comes before the decrement, so an empty list gives no pass and the unsigned index is not
    // used after wrapping.
    for (size_t i = _activeFlutteringImages.size(); i-- > 0;) {
      FlutteringImage* image = _activeFlutteringImages[i].get();
      if (image == nullptr) {
        _activeFlutteringImages.erase(_activeFlutteringImages.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      host::Transform& t = image->gameObject().transform();
      const host::Vector3 next = t.localPosition() + step;
      // An icon about to leave is not moved any more; PutAtStart places it afresh when it is next
      // taken.
      if (HasLeft(next, image->Extents())) {
        _activeFlutteringImages.erase(_activeFlutteringImages.begin() + static_cast<std::ptrdiff_t>(i));
        ReturnToPool(*image);
      } else {
        t.SetLocalPosition(next);
      }
    }
    co_yield host::NextFrame{};
  }
}

}  // namespace fernwake::ui
