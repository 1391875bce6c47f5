#include "host/loop/services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

struct CanvasCycle {
  explicit CanvasCycle(std::vector<std::string>* log) : log(log) {}
  ~CanvasCycle() { log->push_back("cycle freed"); }
  std::vector<std::string>* log;
};

class PointerSystem : public Behaviour {};

TEST(Services, OwnedOrPointedToAndEmptiedByAReset) {
  HeadlessHost fx;
  std::vector<std::string> log;
  ServiceRegistry& services = fx.host.Services();
  EXPECT_EQ(services.Get<CanvasCycle>(), nullptr);
  CanvasCycle& cycle = services.Provide(std::make_unique<CanvasCycle>(&log));
  EXPECT_EQ(services.Get<CanvasCycle>(), &cycle);

  GameObject& o = GameObject::Create("events");
  PointerSystem& first = o.Add<PointerSystem>();
  services.SetCurrent(&first);
  EXPECT_EQ(services.Get<PointerSystem>(), &first);
  DestroyNow(first);
  EXPECT_EQ(services.Get<PointerSystem>(), nullptr) << "a destroyed component reads absent";
  PointerSystem& second = o.Add<PointerSystem>();
  services.SetCurrent(&second);
  EXPECT_EQ(services.Get<PointerSystem>(), &second);

  fx.host.ResetForTesting();
  EXPECT_EQ(log, (std::vector<std::string>{"cycle freed"}));
  EXPECT_EQ(fx.host.Services().Get<CanvasCycle>(), nullptr);
  EXPECT_EQ(fx.host.Services().Get<PointerSystem>(), nullptr);
}

}  // namespace
}  // namespace host
