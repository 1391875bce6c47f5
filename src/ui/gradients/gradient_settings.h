#pragma once
// Named gradient styles: the settings of one banner or frame style.

#include <cstdint>

#include "host/math/color.h"
#include "host/math/gradient.h"

namespace fernwake::ui {

enum class BannerGradientType : int32_t {
  None = -1, Blue = 0, Yellow = 1, Green = 2, Black = 3, Bordeaux = 4, Brown = 5, MammothManiaBackground = 6,
  MammothManiaBanner = 7, PrehistoricPowerBackground = 8, PrehistoricPowerBanner = 9, SneakySwampBackground = 10,
  SneakySwampBanner = 11, DeadlyDesertBackground = 12, DeadlyDesertBanner = 13, LegendaryPackBackground = 14,
  LegendaryPackBanner = 15,
};

enum class FrameGradientType : int32_t {
  None = -1, PolaroidCommon = 0, PolaroidRare = 1, PolaroidLegendary = 2, PolaroidUpgrading = 3,
  PolaroidDemolishing = 4, PolaroidLevelLocked = 5, CardPackAvailable = 6, CardPackUnavailable = 7, Generic = 8,
  Green = 9, Blue = 10, TempInsetPurple = 11, CardPackFree = 12, CardPackCommon = 13, CardPackRare = 14,
  CardPackLegendary = 15, ZuderAdazuvBurgundy = 16, ZuderAdazuvGreenYellow = 17,
};

struct BannerGradientSettings {
  BannerGradientType bannerGradientType = BannerGradientType::None;
  host::Gradient gradient;
};

struct FrameGradientSettings {
  FrameGradientType frameGradientType = FrameGradientType::None;
  host::Color topColor{0, 0, 0, 1};
  host::Color bottomColor{1, 1, 1, 1};
  float colorFadeOffset = 0;
  host::Color raysColor{1, 1, 1, 1};
};

}  // namespace fernwake::ui
