/*
 * Checks that the package start-up steps run once and in order, and that a failed run can be
 * repeated. The fixture swaps in three steps that record their names, and the static bootstrapper
 * is reset around each test because its state outlives the fixture.
 */
#include "device/packages_bootstrapper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace fernwake::device {
namespace {

class PackagesBootstrapperTest : public ::testing::Test {
 protected:
  PackagesBootstrapperTest() {
    PackagesBootstrapper::ResetForTesting();
    PackagesBootstrapper::SetStepsForTesting({[this] { Step("attribution"); }, [this] { Step("referrer"); },
                                              [this] { Step("analytics"); }});
  }
  // The installed steps capture this, so they must not remain in the static bootstrapper once the
  // fixture is gone.
  ~PackagesBootstrapperTest() override { PackagesBootstrapper::ResetForTesting(); }
  void Step(const std::string& name) {
    // Recorded before the throw, so a failed attempt shows up in calls too.
    calls.push_back(name);
    if (name == throwingStep) {
      // Cleared before throwing, so the step fails once and the next run gets through.
      throwingStep.clear();
      throw std::runtime_error("no attribution");
    }
  }
  std::vector<std::string> calls;
  std::string throwingStep;
};

TEST_F(PackagesBootstrapperTest, StartsThePackagesOnceInOrder) {
  PackagesBootstrapper::Initialize();
  PackagesBootstrapper::Initialize();
  EXPECT_EQ(calls, (std::vector<std::string>{"attribution", "referrer", "analytics"}));
  EXPECT_TRUE(PackagesBootstrapper::Initialized());
}

TEST_F(PackagesBootstrapperTest, AThrowingFirstStepLeavesItUnstartedAndTheNextRunStartsOver) {
  throwingStep = "attribution";
  EXPECT_THROW(PackagesBootstrapper::Initialize(), std::runtime_error);
  EXPECT_FALSE(PackagesBootstrapper::Initialized());
  PackagesBootstrapper::Initialize();
  // The first entry is the failed attempt; the later steps were not reached until the second run.
  EXPECT_EQ(calls, (std::vector<std::string>{"attribution", "attribution", "referrer", "analytics"}));
  EXPECT_TRUE(PackagesBootstrapper::Initialized());
}

}  // namespace
}  // namespace fernwake::device
