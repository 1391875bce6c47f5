#pragma once
// The state of a quest's goal, stored and compared as its number.

#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/text/enum_types.h"

namespace fernwake::quests {

enum class QuestState : int32_t {
  // The goal is still open.
  InProgress = 0,
  // The goal is reached; the reward waits to be collected.
  Achieved = 1,
  // The target offers no further goal.
  Completed = 2,
};

}  // namespace fernwake::quests

namespace fernwake::foundation {
template <>
struct EnumInfo<quests::QuestState> {
  using E = quests::QuestState;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"InProgress", E::InProgress}, {"Achieved", E::Achieved}, {"Completed", E::Completed}};
};
}  // namespace fernwake::foundation
