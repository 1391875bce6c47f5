#include "host/core/delegate.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace host {
namespace {

struct Target {
  int calls = 0;
  void Hit() { ++calls; }
  void Other() {}
  int Read() const { return calls; }
};

int freeCalls = 0;
void FreeA() { ++freeCalls; }
void FreeB() {}

TEST(Delegate, IdentityIsTheTargetAndTheFunction) {
  Target t1, t2;
  const int key1 = 0, key2 = 0;
  auto lambda = [] {};
  Action anonymous(lambda);
  Action anonymousCopy = anonymous;
  struct Case {
    const char* what;
    Action a, b;
    bool equal;
  } cases[] = {
      {"same target, same method", Action(&t1, &Target::Hit), Action(&t1, &Target::Hit), true},
      {"same target, other method", Action(&t1, &Target::Hit), Action(&t1, &Target::Other), false},
      {"other target, same method", Action(&t1, &Target::Hit), Action(&t2, &Target::Hit), false},
      {"same free function", Action(&FreeA), Action(&FreeA), true},
      {"other free function", Action(&FreeA), Action(&FreeB), false},
      {"free against member", Action(&FreeA), Action(&t1, &Target::Hit), false},
      {"same key and target", Action::Keyed(&key1, "k", [] {}), Action::Keyed(&key1, "k", [] {}), true},
      {"other key", Action::Keyed(&key1, "k", [] {}), Action::Keyed(&key1, "j", [] {}), false},
      {"other key target", Action::Keyed(&key1, "k", [] {}), Action::Keyed(&key2, "k", [] {}), false},
      {"a lambda and its copy", anonymous, anonymousCopy, true},
      {"two delegates from one lambda", Action(lambda), Action(lambda), false},
      {"empty and empty", Action(), Action(), true},
      {"empty and something", Action(), Action(&FreeA), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    if (c.equal) {
      EXPECT_EQ(c.a.Hash(), c.b.Hash()) << c.what;
    }
  }
}

TEST(Delegate, CallsItsTargetAndServesAsAKey) {
  Target t;
  Action hit(&t, &Target::Hit);
  hit();
  Action(&t, &Target::Hit)();
  EXPECT_EQ(t.calls, 2);
  Delegate<int()> read(&t, &Target::Read);
  EXPECT_EQ(read(), 2);
  EXPECT_EQ(hit.Target(), &t);

  freeCalls = 0;
  Action{&FreeA}();
  EXPECT_EQ(freeCalls, 1);

  std::unordered_set<Action> keys;
  keys.insert(Action(&t, &Target::Hit));
  EXPECT_EQ(keys.count(Action(&t, &Target::Hit)), 1u);
  EXPECT_EQ(keys.count(Action(&t, &Target::Other)), 0u);

  Action empty;
  EXPECT_FALSE(empty);
  EXPECT_THROW(empty(), std::bad_function_call);
  EXPECT_EQ(Action(&t, &Target::Hit).Named("Target.Hit").Name(), "Target.Hit");
}

}  // namespace
}  // namespace host
