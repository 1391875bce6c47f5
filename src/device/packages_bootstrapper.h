#pragma once
// Starts the maker's packages once per process, before any scene does real work: the ad-network
// attribution registration, the install-referrer client and the in-house analytics. The flag is
// set only after all three returned, so a start-up that threw runs again from the first step.

#include <array>
#include <functional>

namespace fernwake::device {

class PackagesBootstrapper {
 public:
  PackagesBootstrapper() = delete;
  static void Initialize();
  static bool Initialized();

  // Tests replace the three steps (an empty array puts the packages' own back) and clear the flag.
  using Steps = std::array<std::function<void()>, 3>;
  static void SetStepsForTesting(Steps steps);
  static void ResetForTesting();
};

}  // namespace fernwake::device
