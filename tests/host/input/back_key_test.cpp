// The back key as the input state holds it, and the script's press.
#include <gtest/gtest.h>

#include <vector>

#include "host/core/game_object.h"
#include "host/input/input_state.h"
#include "host/testing/headless_host.h"
#include "host/testing/input_script.h"

namespace host {
namespace {

class BackKeyReader : public Behaviour {
 public:
  std::vector<bool> frames;

 protected:
  void OnFrame() override { frames.push_back(InputState::GetBackKeyDown()); }
};

TEST(InputScript, ABackPressIsAKeyDownInExactlyOneFrame) {
  HeadlessHost fx;
  InputScript input(fx);
  auto& reader = GameObject::Create("Reader").Add<BackKeyReader>();
  fx.Step();
  input.Back();
  fx.Step();
  input.Back();
  input.Back();
  EXPECT_EQ(reader.frames, (std::vector<bool>{false, true, false, true, true}));
  EXPECT_FALSE(InputState::GetBackKeyDown());
}

}  // namespace
}  // namespace host
