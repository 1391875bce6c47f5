#include "host/core/fast_cast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

// Two interfaces and a shared base, mixed so that the interfaces sit at different distances from
// the base in each class.
struct Shape {
  virtual ~Shape() = default;
  int shapeData = 1;
};
struct Named {
  virtual ~Named() = default;
  std::string label = "named";
};
struct Sized {
  virtual ~Sized() = default;
  double size = 2;
};
struct Circle : Shape, Named {};
struct Square : Shape, Sized, Named {};
struct Plain : Shape {};
// Shape twice, once under each arm: which Shape a pointer holds decides what it casts to.
struct Left : Shape {};
struct Right : Shape {};
struct Both : Left, Right {};

template <class T>
T* Oracle(Shape* p) {
  return dynamic_cast<T*>(p);
}

TEST(FastCast, AnswersAsDynamicCastForEveryObjectAndTargetColdAndWarm) {
  Circle circle;
  Square square;
  Plain plain;
  Both both;
  std::vector<Shape*> shapes = {&circle, &square, &plain, static_cast<Left*>(&both), static_cast<Right*>(&both)};
  // Twice over, interleaved: the second round answers from the table.
  for (int round = 0; round < 2; ++round) {
    for (Shape* s : shapes) {
      EXPECT_EQ(FastCast<Named>(s), Oracle<Named>(s)) << "round " << round;
      EXPECT_EQ(FastCast<Sized>(s), Oracle<Sized>(s)) << "round " << round;
      EXPECT_EQ(FastCast<Circle>(s), Oracle<Circle>(s)) << "round " << round;
      EXPECT_EQ(FastCast<Left>(s), Oracle<Left>(s)) << "round " << round;
      EXPECT_EQ(FastCast<Right>(s), Oracle<Right>(s)) << "round " << round;
      EXPECT_EQ(FastCast<const Named>(static_cast<const Shape*>(s)), Oracle<Named>(s)) << "round " << round;
    }
  }
  EXPECT_EQ(FastCast<Named>(static_cast<Shape*>(&square))->label, "named") << "a cross-cast lands on the interface";
  EXPECT_EQ(FastCast<Right>(static_cast<Shape*>(static_cast<Left*>(&both))), static_cast<Right*>(&both))
      << "the left Shape of an object reaches its right arm";
  EXPECT_EQ(FastCast<Named>(static_cast<Shape*>(nullptr)), nullptr);
}

// While a base's destructor runs the object is of the base's type: a cast there answers as a
// dynamic cast does, even after the whole object's answer was remembered.
struct Tracked : Shape {
  ~Tracked() override { seenInBase = FastCast<Named>(static_cast<Shape*>(this)); }
  static inline Named* seenInBase = nullptr;
};
struct TrackedNamed : Tracked, Named {};

TEST(FastCast, FollowsTheTypeAnObjectHasWhileItIsTakenApart) {
  {
    TrackedNamed object;
    ASSERT_EQ(FastCast<Named>(static_cast<Shape*>(&object)), static_cast<Named*>(&object));
    Tracked::seenInBase = static_cast<Named*>(&object);
  }
  EXPECT_EQ(Tracked::seenInBase, nullptr) << "inside ~Tracked the object is no longer a Named";
}

// Two component types share a base and differ in an interface; lookups by the interface and by
// the base find the right one on objects holding them in either order, as Get does.
struct Tappable {
  virtual ~Tappable() = default;
  virtual std::string Tapped() const = 0;
};
class Marker : public Behaviour {};
class TapMarker final : public Marker, public Tappable {
 public:
  std::string Tapped() const override { return "tap"; }
};
class QuietMarker final : public Marker {};

TEST(FastCast, ComponentLookupsTellComponentsSharingABaseApart) {
  HeadlessHost fx;
  GameObject& first = GameObject::Create("first");
  QuietMarker& quiet = first.Add<QuietMarker>();
  TapMarker& tap = first.Add<TapMarker>();
  GameObject& second = GameObject::Create("second");
  QuietMarker& alone = second.Add<QuietMarker>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(first.Get<Tappable>(), static_cast<Tappable*>(&tap)) << "round " << round;
    EXPECT_EQ(first.Get<Marker>(), &quiet) << "round " << round;
    EXPECT_EQ(first.Get<TapMarker>(), &tap) << "round " << round;
    EXPECT_EQ(second.Get<Tappable>(), nullptr) << "round " << round;
    EXPECT_EQ(second.Get<Marker>(), &alone) << "round " << round;
    EXPECT_EQ(second.Get<TapMarker>(), nullptr) << "round " << round;
  }
  EXPECT_EQ(first.Get<Tappable>()->Tapped(), "tap");
}

}  // namespace
}  // namespace host
