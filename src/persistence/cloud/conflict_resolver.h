#pragma once
// Compares the device's save with a downloaded cloud save and names what to do about them.

#include <cstdint>
#include <string>

#include "persistence/cloud/cloud_types.h"

namespace fernwake::persistence {

class ConflictResolver {
 public:
  enum class ConflictSolution : int32_t {
    None = 0,
    AskPlayer = 1,
    PickLocal = 2,
    PickCloud = 3,
    InvalidGameVersion = 4,
    SwitchedUser = 5,
    Unknown = 6,
  };

  // How the cloud save's game version stands to this build's.
  enum class CloudGameVersionState : int32_t { Newer = 0, Older = 1, Equal = 2 };

  // The rules in order: a newer cloud version first, then the metadata rules.
  static ConflictSolution Resolve(const LocalGameState& localState, const HavrelCloudGameState& serverState);
  // Only major and minor count: builds that differ in their revision share one save format.
  static CloudGameVersionState ResolveVersion(const HavrelRemoteGameVersion& localVersion,
                                              const HavrelRemoteGameVersion& remoteVersion);
  static ConflictSolution ResolveMetaData(const LocalGameState& localGameState,
                                          const HavrelCloudGameState& serverState);
};

using ConflictSolution = ConflictResolver::ConflictSolution;

// The value name, or the number for a value without a name.
std::string ToString(ConflictResolver::ConflictSolution solution);
std::string ToString(ConflictResolver::CloudGameVersionState state);

}  // namespace fernwake::persistence
