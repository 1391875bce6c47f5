#include "host/core/object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

// Handles are let go on another thread while the main thread makes and destroys objects: the
// handles' shared records are given back there while the main thread takes new ones, and every
// handle still reads as its object's life says.
TEST(ObjectHandles, HandlesLetGoOnAnotherThreadWhileObjectsComeAndGo) {
  HeadlessHost fx;
  std::mutex lock;
  std::vector<Ref<GameObject>> inbox;
  std::atomic<bool> done{false};
  std::thread other([&] {
    while (!done.load()) {
      std::vector<Ref<GameObject>> taken;
      {
        std::lock_guard<std::mutex> guard(lock);
        taken.swap(inbox);
      }
      // Often the last holders of their records.
      taken.clear();
    }
  });
  for (int round = 0; round < 300; ++round) {
    std::vector<Ref<GameObject>> made;
    for (int i = 0; i < 50; ++i) made.emplace_back(&GameObject::Create("made"));
    {
      std::lock_guard<std::mutex> guard(lock);
      inbox.insert(inbox.end(), made.begin(), made.end());
    }
    for (const Ref<GameObject>& o : made) DestroyNow(*o);
    fx.Step();
    for (const Ref<GameObject>& o : made) ASSERT_FALSE(o) << "round " << round;
  }
  done = true;
  other.join();
  GameObject& last = GameObject::Create("last");
  Ref<GameObject> handle = &last;
  EXPECT_EQ(handle.get(), &last);
}

}  // namespace
}  // namespace host
