/*
 * Checks the Delegate type as a callable, as a value that is copied and moved, and as a key for
 * comparing and hashing. Equality rests on what a delegate is bound to: target and method, free
 * function, or an explicit key. The tests build equal delegates separately and compare them, then
 * call copies after their original has changed or gone.
 */
#include "host/core/delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace host {
namespace {

struct Target {
  int calls = 0;
  void Hit() { ++calls; }
  void Other() {}
  int Read() const { return calls; }
};

// Shared by the whole program, so a test that counts calls has to set it to zero first.
int freeCalls = 0;
void FreeA() { ++freeCalls; }
void FreeB() {}

TEST(Delegate, IdentityIsTheTargetAndTheFunction) {
  Target t1, t2;
  // Both hold 0, so only their addresses tell them apart: a keyed delegate is identified by the
  // address and the text, not by the value stored there. The lambda passed along plays no part, as
  // two separately written ones still compare equal.
  const int key1 = 0, key2 = 0;
  auto lambda = [] {};
  // A lambda has no identity to compare, so each delegate made from one is distinct and only
  // copies of that delegate equal it.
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
    // Equal delegates must hash alike or lookups in a set would miss. Unequal ones may collide, so
    // nothing is asked of their hashes.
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
  // The braces matter: with parentheses this statement would be read as declaring a local
  // reference named FreeA, not as a call.
  Action{&FreeA}();
  EXPECT_EQ(freeCalls, 1);

  std::unordered_set<Action> keys;
  keys.insert(Action(&t, &Target::Hit));
  // The lookup uses a newly built delegate, so it succeeds through hash and equality, not through
  // being the same object.
  EXPECT_EQ(keys.count(Action(&t, &Target::Hit)), 1u);
  EXPECT_EQ(keys.count(Action(&t, &Target::Other)), 0u);

  Action empty;
  EXPECT_FALSE(empty);
  EXPECT_THROW(empty(), std::bad_function_call);
  EXPECT_EQ(Action(&t, &Target::Hit).Named("Target.Hit").Name(), "Target.Hit");
}

// The name and the key are kept apart from the delegate: its copies and moves carry their own,
// and renaming one leaves the others as they were.
TEST(Delegate, NameAndKeyGoWithEveryCopy) {
  Target t;
  EXPECT_EQ(Action(&t, &Target::Hit).Name(), "Delegate");
  Action named = Action(&t, &Target::Hit).Named("Target.Hit");
  Action copy = named;
  Action assigned;
  assigned = named;
  // Renames the original after copying, to show that neither the copy nor the assigned delegate
  // shares its name.
  named.Named("Target.Renamed");
  EXPECT_EQ(copy.Name(), "Target.Hit");
  EXPECT_EQ(assigned.Name(), "Target.Hit");
  Action moved = std::move(named);
  EXPECT_EQ(moved.Name(), "Target.Renamed");
  // Their names now differ and they are still equal, so the name is no part of the identity.
  EXPECT_TRUE(moved == copy);

  const int owner = 0;
  Action keyed = Action::Keyed(&owner, "k", [] {});
  Action keyedCopy = keyed;
  Action keyedMoved = std::move(keyed);
  EXPECT_TRUE(keyedCopy == Action::Keyed(&owner, "k", [] {}));
  EXPECT_TRUE(keyedMoved == keyedCopy);
  EXPECT_EQ(keyedMoved.Hash(), Action::Keyed(&owner, "k", [] {}).Hash());
  EXPECT_FALSE(keyedCopy == Action::Keyed(&owner, "", [] {}));
}

struct Speaker {
  virtual ~Speaker() = default;
  virtual void Say(std::string& out) { out += "speaker"; }
};
struct LoudSpeaker : Speaker {
  void Say(std::string& out) override { out += "loud"; }
};
struct Collector {
  std::vector<int> got;
  // Taking a unique_ptr by value means the delegate has to move the argument through; a copy on
  // the way would not compile.
  void Take(std::unique_ptr<int> value, const std::string& tag) { got.push_back(*value + static_cast<int>(tag.size())); }
};

// A member delegate keeps what it calls in itself: its copies call the same target and method
// after the original is gone, virtual methods dispatch on the target, and arguments pass through
// as the signature says.
TEST(Delegate, AMemberDelegateCallsThroughEveryCopy) {
  LoudSpeaker loud;
  Speaker* speaker = &loud;
  std::string said;
  // Kept on the heap so that it can be destroyed before its copy and the moved delegate are
  // called.
  auto original = std::make_unique<Delegate<void(std::string&)>>(speaker, &Speaker::Say);
  Delegate<void(std::string&)> copy = *original;
  Delegate<void(std::string&)> moved = std::move(*original);
  original.reset();
  copy(said);
  moved(said);
  // The method was taken from Speaker, but both calls reach the override in LoudSpeaker.
  EXPECT_EQ(said, "loudloud");
  EXPECT_TRUE(copy == Delegate<void(std::string&)>(speaker, &Speaker::Say));

  Collector collector;
  Delegate<void(std::unique_ptr<int>, const std::string&)> take(&collector, &Collector::Take);
  auto again = take;
  take(std::make_unique<int>(1), "ab");
  again(std::make_unique<int>(10), "");
  // The first result is the value 1 plus the two characters of "ab".
  EXPECT_EQ(collector.got, (std::vector<int>{3, 10}));

  Target t;
  t.calls = 7;
  const Target& readOnly = t;
  // A const object can be bound as long as the method is const too.
  Delegate<int()> read(&readOnly, &Target::Read);
  Delegate<int()> readCopy;
  // Assigning to an empty delegate has to bring over the target and the method, not just the name.
  readCopy = read;
  EXPECT_TRUE(readCopy);
  EXPECT_EQ(readCopy(), 7);
  // A null target or method makes an empty delegate, as before.
  EXPECT_FALSE(Action(static_cast<Target*>(nullptr), &Target::Hit));
  // The null target is caught when the delegate is built, so calling it throws like any empty
  // delegate and never reaches the method.
  EXPECT_THROW(Action(static_cast<Target*>(nullptr), &Target::Hit)(), std::bad_function_call);
}

}  // namespace
}  // namespace host
