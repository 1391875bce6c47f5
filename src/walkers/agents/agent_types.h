#pragma once
// The small enumerations the road agents, their tasks and behaviours share.

#include <cstdint>

namespace fernwake::walkers {

// What a task or behaviour update reports.
enum class BehaviourStatus : int32_t { Update = 0, Failure = 1, Finished = 2 };

// Which sprite set the agent's view shows.
enum class AgentAnimationType : int32_t { Idle = 0, Walk = 1 };

// The emotes an agent shows above itself; the values are the overlay types the view draws for them.
enum class AgentEmoteType : int32_t { Emote_Happy = 8, Emote_Sad = 9, Emote_Chat = 10, Emote_Question = 11 };

}  // namespace fernwake::walkers
