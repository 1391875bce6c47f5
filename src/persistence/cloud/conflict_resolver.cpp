/*
 * Decides what to do when a device save meets a cloud save, from their metadata alone and without
 * decoding either. Resolve first turns away a cloud save from a newer version; ResolveMetaData
 * then tries its rules in a fixed order, where the first match wins: owner, save identity, save
 * time, last upload. No state is kept and neither side is changed; the caller stores the result
 * and acts on it.
 */
#include "persistence/cloud/conflict_resolver.h"

#include <optional>

#include "foundation/values/date_time.h"

namespace fernwake::persistence {

using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::TimeSpan;

namespace {

bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

// Both sides come from the trusted clock or the backend's UTC milliseconds; only a local time needs
// converting before the ticks can be compared.
DateTime AsUtc(DateTime time) { return time.Kind() == DateTimeKind::Local ? time.ToUniversalTime() : time; }

}  // namespace

// The answer describes the cloud side: local 2.3 against cloud 2.1 is Older, and local 1.9 against
// cloud 2.0 is Newer, since a differing major part decides before the minor is looked at.
ConflictResolver::CloudGameVersionState ConflictResolver::ResolveVersion(const HavrelRemoteGameVersion& localVersion,
                                                                         const HavrelRemoteGameVersion& remoteVersion) {
  if (localVersion.Major != remoteVersion.Major) {
    return localVersion.Major > remoteVersion.Major ? CloudGameVersionState::Older : CloudGameVersionState::Newer;
  }
  if (localVersion.Minor == remoteVersion.Minor) return CloudGameVersionState::Equal;
  return localVersion.Minor > remoteVersion.Minor ? CloudGameVersionState::Older : CloudGameVersionState::Newer;
}

ConflictResolver::ConflictSolution ConflictResolver::Resolve(const LocalGameState& localState,
                                                             const HavrelCloudGameState& serverState) {
  if (ResolveVersion(localState.GameVersion, serverState.GameVersion()) == CloudGameVersionState::Newer) {
    return ConflictSolution::InvalidGameVersion;
  }
  return ResolveMetaData(localState, serverState);
}

ConflictResolver::ConflictSolution ConflictResolver::ResolveMetaData(const LocalGameState& localGameState,
                                                                     const HavrelCloudGameState& serverState) {
  // A save never signed by anyone cannot be matched to the account: the player decides.
  if (IsNullOrEmpty(localGameState.SignedUserId)) {
    if (!serverState.SaveGame.empty()) return ConflictSolution::AskPlayer;
    return serverState.DownloadUrl.empty() ? ConflictSolution::PickLocal : ConflictSolution::AskPlayer;
  }
  // An absent cloud owner also differs from a signed id, so it gives SwitchedUser too.
  if (localGameState.SignedUserId != serverState.UserId) return ConflictSolution::SwitchedUser;

  const bool cloudHasSave = !serverState.SaveGame.empty() || !serverState.DownloadUrl.empty();
  if (cloudHasSave && !IsNullOrEmpty(serverState.SaveGuid)) {
    // With different save guids the two are separate games, and without a local state guid there
    // is nothing to match against the last upload, so the player is asked whatever the times say.
    if (localGameState.LocalSaveGuid != *serverState.SaveGuid || IsNullOrEmpty(localGameState.LocalSaveStateGuid)) {
      return ConflictSolution::AskPlayer;
    }
  }

  // Only a cloud save more than a minute newer raises the question: 61 seconds does, exactly 60
  // does not, and an older cloud save passes on to the last rule.
  if (const std::optional<DateTime> cloudTime = serverState.UTCSaveTime()) {
    const DateTime local = AsUtc(localGameState.UTCSaveTime);
    // Compared on ticks so that a local time near the end of the range cannot overflow.
    if (AsUtc(*cloudTime).Ticks() - local.Ticks() > TimeSpan::TicksPerMinute) return ConflictSolution::AskPlayer;
  }

  // For a downloaded save, the cloud storage fills SaveStateGuid with this device's own current
  // state. Equality then means that the device's current state is the one it uploaded last. When
  // this fails too, no rule has matched and the result is Unknown.
  if (serverState.DeviceLastPushedSaveStateGuid == serverState.SaveStateGuid) return ConflictSolution::PickLocal;
  return ConflictSolution::Unknown;
}

std::string ToString(ConflictResolver::ConflictSolution solution) {
  using S = ConflictResolver::ConflictSolution;
  switch (solution) {
    case S::None:
      return "None";
    case S::AskPlayer:
      return "AskPlayer";
    case S::PickLocal:
      return "PickLocal";
    case S::PickCloud:
      return "PickCloud";
    case S::InvalidGameVersion:
      return "InvalidGameVersion";
    case S::SwitchedUser:
      return "SwitchedUser";
    case S::Unknown:
      return "Unknown";
  }
  return std::to_string(static_cast<int32_t>(solution));
}

std::string ToString(ConflictResolver::CloudGameVersionState state) {
  using V = ConflictResolver::CloudGameVersionState;
  switch (state) {
    case V::Newer:
      return "Newer";
    case V::Older:
      return "Older";
    case V::Equal:
      return "Equal";
  }
  return std::to_string(static_cast<int32_t>(state));
}

}  // namespace fernwake::persistence
