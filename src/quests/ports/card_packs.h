#pragma once
// What the ongoing quests use of the card packs: the points pot opens the Challenge pack. The card
// pack manager implements it; opening a pack changes what the player has, so there is no stand-in
// that pretends to open one.

namespace fernwake::quests {

class ICardPackManager {
 public:
  virtual ~ICardPackManager() = default;
  // Earns one Challenge card pack without a price and opens it for the player.
  virtual void OpenChallengesCardPack() = 0;
};

}  // namespace fernwake::quests
