/*
 * Defines the enumerations that the sound calls take and describes their names to the enumeration
 * helpers. Each description is a specialisation of foundation's EnumInfo, written with two macros
 * that are undefined at the end so that they do not leak into including files. Adding a value
 * takes two edits: the enumerator itself and its entry in the matching table below.
 */
#pragma once
// The keys of sound: the clips features ask for, the two music scenes and the groups that can be
// muted. Clip numbers are stored in authored tables, so they keep their gaps.

#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/text/enum_types.h"

namespace fernwake::ui {

// The fixed underlying type makes the cast from an animation event's int argument well defined: 23
// becomes ToIsland. The cast checks nothing, so a number from a gap, such as 35, is a Clip without
// a name and goes on to the asset lookup as it is.
enum class Clip : int32_t {
  // 0 is a real clip: a value-initialised Clip is LevelUp and cannot stand for "no clip".
  LevelUp = 0, PlaceBuilding = 1, PlaceRoad = 2, ButtonClick = 3, QuestComplete = 4, Demolish = 5, Speedup = 6,
  UpgradeBuilding = 7, CollectXP = 8, LiftBuilding = 9, DropBuilding = 10, MoveBuilding = 11, NewBuilding = 12,
  FlipBuilding = 13, SceneryDestroy = 14, ChestAppear = 15, ChestHitFloor = 16, ChestCoins = 17, ChestClose = 18,
  ChestDisappear = 19, ChestCollect = 20, Woosh = 21, ToWorldMap = 22, ToIsland = 23, PopupOpen = 24,
  PopupClose = 25, IAPCompleted = 26, CollectCoinsCash = 27, ToggleClick = 28, ConstructionFinished = 29,
  // The gaps are 32 to 41, 48 and 49, and 51 to 58. A new clip needs a number that is not taken,
  // since the language accepts two enumerators with the same value without complaint.
  CoinsCashSpent = 30, SplashBrevant = 31, ShowReward = 42, WheelOfFortuneTick = 43, WheelOfFortuneSuccess = 44,
  WheelOfFortuneCollect = 45, WheelOfFortuneTooBad = 46, RewardPling = 47, CurrencyFountain = 50, Click = 59,
  VIPNewMember = 60, FogHorn = 61, CapturePhoto = 62, SplashScreen = 63, CollectAppeal = 64, WaterPlants = 65,
  HelicopterSequence = 66, CardFlip = 67, TapCardPack = 68, FlipRareCard = 69, FlipLegendaryCard = 70,
  FeedAnimal_01 = 71, FeedAnimal_02 = 72, FeedAnimal_03 = 73, FeedAnimal_04 = 74, FeedAnimal_05 = 75,
};

// Scenes exclude one another, so the description below marks them as plain values, not flags.
enum class MusicScene : int32_t { Welcome = 0, Game = 1 };

// Each group is one bit and All is their union: 1 | 2 = 3. A further group would take 4, and All
// would have to grow to 7 to include it.
enum class AudioTypeFlags : int32_t { None = 0, SoundEffect = 1, Music = 2, All = 3 };

}  // namespace fernwake::ui

namespace fernwake::foundation {

// The value names, as the enumeration helpers read them.
#define FW_AUDIO_V(E, N) std::pair<std::string_view, E>{#N, E::N}
// FLAGS becomes IsFlags and the remaining arguments fill Values in the order given;
// FW_AUDIO_V(ui::Clip, Woosh) adds the pair of the text "Woosh" and ui::Clip::Woosh. The macro
// ends with its own semicolon, so its uses have none. The specialisation has to be written in the
// namespace of EnumInfo, which is why foundation is reopened here.
#define FW_AUDIO_ENUM_INFO(E, FLAGS, ...)                               \
  template <>                                                           \
  struct EnumInfo<E> {                                                  \
    static constexpr bool IsFlags = FLAGS;                              \
    static constexpr std::pair<std::string_view, E> Values[] = {__VA_ARGS__}; \
  };


// Kept in step with the enum by hand: a misspelt name fails to compile, because the enumerator
// must exist, but a forgotten one is silently absent from Values. The specialisation must also be
// seen before the first use of EnumInfo for Clip, so it stays in the same header as the enum.
FW_AUDIO_ENUM_INFO(ui::Clip, false, FW_AUDIO_V(ui::Clip, LevelUp), FW_AUDIO_V(ui::Clip, PlaceBuilding), FW_AUDIO_V(ui::Clip, PlaceRoad),
                   FW_AUDIO_V(ui::Clip, ButtonClick), FW_AUDIO_V(ui::Clip, QuestComplete), FW_AUDIO_V(ui::Clip, Demolish),
                   FW_AUDIO_V(ui::Clip, Speedup), FW_AUDIO_V(ui::Clip, UpgradeBuilding), FW_AUDIO_V(ui::Clip, CollectXP),
                   FW_AUDIO_V(ui::Clip, LiftBuilding), FW_AUDIO_V(ui::Clip, DropBuilding), FW_AUDIO_V(ui::Clip, MoveBuilding),
                   FW_AUDIO_V(ui::Clip, NewBuilding), FW_AUDIO_V(ui::Clip, FlipBuilding), FW_AUDIO_V(ui::Clip, SceneryDestroy),
                   FW_AUDIO_V(ui::Clip, ChestAppear), FW_AUDIO_V(ui::Clip, ChestHitFloor), FW_AUDIO_V(ui::Clip, ChestCoins),
                   FW_AUDIO_V(ui::Clip, ChestClose), FW_AUDIO_V(ui::Clip, ChestDisappear), FW_AUDIO_V(ui::Clip, ChestCollect),
                   FW_AUDIO_V(ui::Clip, Woosh), FW_AUDIO_V(ui::Clip, ToWorldMap), FW_AUDIO_V(ui::Clip, ToIsland),
                   FW_AUDIO_V(ui::Clip, PopupOpen), FW_AUDIO_V(ui::Clip, PopupClose), FW_AUDIO_V(ui::Clip, IAPCompleted),
                   FW_AUDIO_V(ui::Clip, CollectCoinsCash), FW_AUDIO_V(ui::Clip, ToggleClick), FW_AUDIO_V(ui::Clip, ConstructionFinished),
                   FW_AUDIO_V(ui::Clip, CoinsCashSpent), FW_AUDIO_V(ui::Clip, SplashBrevant), FW_AUDIO_V(ui::Clip, ShowReward),
                   FW_AUDIO_V(ui::Clip, WheelOfFortuneTick), FW_AUDIO_V(ui::Clip, WheelOfFortuneSuccess),
                   FW_AUDIO_V(ui::Clip, WheelOfFortuneCollect), FW_AUDIO_V(ui::Clip, WheelOfFortuneTooBad),
                   FW_AUDIO_V(ui::Clip, RewardPling), FW_AUDIO_V(ui::Clip, CurrencyFountain), FW_AUDIO_V(ui::Clip, Click),
                   FW_AUDIO_V(ui::Clip, VIPNewMember), FW_AUDIO_V(ui::Clip, FogHorn), FW_AUDIO_V(ui::Clip, CapturePhoto),
                   FW_AUDIO_V(ui::Clip, SplashScreen), FW_AUDIO_V(ui::Clip, CollectAppeal), FW_AUDIO_V(ui::Clip, WaterPlants),
                   FW_AUDIO_V(ui::Clip, HelicopterSequence), FW_AUDIO_V(ui::Clip, CardFlip), FW_AUDIO_V(ui::Clip, TapCardPack),
                   FW_AUDIO_V(ui::Clip, FlipRareCard), FW_AUDIO_V(ui::Clip, FlipLegendaryCard), FW_AUDIO_V(ui::Clip, FeedAnimal_01),
                   FW_AUDIO_V(ui::Clip, FeedAnimal_02), FW_AUDIO_V(ui::Clip, FeedAnimal_03), FW_AUDIO_V(ui::Clip, FeedAnimal_04),
                   FW_AUDIO_V(ui::Clip, FeedAnimal_05))
FW_AUDIO_ENUM_INFO(ui::MusicScene, false, FW_AUDIO_V(ui::MusicScene, Welcome), FW_AUDIO_V(ui::MusicScene, Game))
FW_AUDIO_ENUM_INFO(ui::AudioTypeFlags, true, FW_AUDIO_V(ui::AudioTypeFlags, None), FW_AUDIO_V(ui::AudioTypeFlags, SoundEffect),
                   FW_AUDIO_V(ui::AudioTypeFlags, Music), FW_AUDIO_V(ui::AudioTypeFlags, All))

#undef FW_AUDIO_ENUM_INFO
#undef FW_AUDIO_V

}  // namespace fernwake::foundation
