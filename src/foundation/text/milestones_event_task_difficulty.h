#pragma once
// The difficulties of the milestone events' task quests, as flags: a task names the set it draws
// from, a quest record the one it serves. Kept beside the shared enumerations rather than in them,
// since only the task records and the tasks read it.

#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/text/enum_types.h"

namespace fernwake::foundation {

enum class MilestonesEventTaskDifficulty : int32_t { None = 0, Easy = 1, Medium = 2, Hard = 4, All = 7 };

template <>
struct EnumInfo<MilestonesEventTaskDifficulty> {
  using E = MilestonesEventTaskDifficulty;
  static constexpr bool IsFlags = true;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"None", E::None}, {"Easy", E::Easy}, {"Medium", E::Medium}, {"Hard", E::Hard}, {"All", E::All}};
};

}  // namespace fernwake::foundation
