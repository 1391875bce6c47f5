#pragma once
// The advisor's lines that open and close the building sequences of the initial tutorial: the
// introductions to the first habitat, food storage, employee lounge and facility, and the closing
// line after the first facility. Each plays its lines in order and finishes after the last; the
// step is not saved, so a cut-short run starts again at its first line. Each may be quit when the
// initial tutorial may be skipped.

#include <cstdint>

#include "foundation/text/enum_types.h"
#include "tutorials/tutorial.h"

namespace fernwake::buildings {
class TARNBuilding;
}  // namespace fernwake::buildings

namespace fernwake::tutorials {

// The common part: a fixed number of lines, and the tutorial of the earlier sequence that must be
// completed first (None: only the base condition).
class BuildSequenceDialogTutorial : public Tutorial {
 public:
  BuildSequenceDialogTutorial(const TutorialArguments& arguments, int32_t lineCount,
                              foundation::TutorialType requiredTutorial);

  bool CanBegin() override;
  bool CanQuit() const override;
  void Begin() override;
  // One line on; from the last one the tutorial finishes. Nothing unless running.
  void Continue();

 protected:
  int32_t Step() const { return _step; }

 private:
  void SetStep(int32_t step);

  int32_t _lineCount;
  foundation::TutorialType _requiredTutorial;
  int32_t _step = 0;
};

class BuildHabitatIntroductionTutorial final : public BuildSequenceDialogTutorial {
 public:
  enum class TutorialState : int32_t { Dialog1 = 0, Dialog2 = 1 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::BuildHabitatIntroduction;

  explicit BuildHabitatIntroductionTutorial(const TutorialArguments& arguments)
      : BuildSequenceDialogTutorial(arguments, 2, foundation::TutorialType::None) {}
  TutorialState State() const { return static_cast<TutorialState>(Step()); }

  // The story chapter popup, scrolled to its start; asked only while none is requested yet, so a
  // redraw of the second line queues no second one.
  void RequestStoryChapterPopup();
};

class BuildFirstFoodStorageIntroductionTutorial final : public BuildSequenceDialogTutorial {
 public:
  enum class TutorialState : int32_t { Dialog1 = 0 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::BuildFirstFoodStorageIntroduction;

  explicit BuildFirstFoodStorageIntroductionTutorial(const TutorialArguments& arguments)
      : BuildSequenceDialogTutorial(arguments, 1, foundation::TutorialType::AddFirstHabitatAnimal) {}
  TutorialState State() const { return static_cast<TutorialState>(Step()); }
};

class BuildFirstEmployeeLoungeIntroductionTutorial final : public BuildSequenceDialogTutorial {
 public:
  enum class TutorialState : int32_t { Dialog1 = 0 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::BuildFirstEmployeeLoungeIntroduction;

  explicit BuildFirstEmployeeLoungeIntroductionTutorial(const TutorialArguments& arguments)
      : BuildSequenceDialogTutorial(arguments, 1, foundation::TutorialType::BuildFirstFoodStorage) {}
  TutorialState State() const { return static_cast<TutorialState>(Step()); }

  // The first food storage of the current player island, by index; none without one.
  buildings::TARNBuilding* GetFoodStorageBuilding() const;
};

class BuildFacilityIntroductionTutorial final : public BuildSequenceDialogTutorial {
 public:
  enum class TutorialState : int32_t { Dialog1 = 0, Dialog2 = 1 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::BuildFacilityIntroduction;

  explicit BuildFacilityIntroductionTutorial(const TutorialArguments& arguments)
      : BuildSequenceDialogTutorial(arguments, 2, foundation::TutorialType::BuildFirstEmployeeLounge) {}
  TutorialState State() const { return static_cast<TutorialState>(Step()); }
};

class BuildFacilitiesEpilogueTutorial final : public BuildSequenceDialogTutorial {
 public:
  enum class TutorialState : int32_t { Dialog1 = 0 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::BuildFacilitiesEpilogue;

  explicit BuildFacilitiesEpilogueTutorial(const TutorialArguments& arguments)
      : BuildSequenceDialogTutorial(arguments, 1, foundation::TutorialType::BuildFirstFacility) {}
  TutorialState State() const { return static_cast<TutorialState>(Step()); }
};

}  // namespace fernwake::tutorials
