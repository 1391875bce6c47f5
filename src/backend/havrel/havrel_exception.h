#pragma once
// The game side's log of a backend error answer. Built only to log, never thrown; the expected
// refusals (wrong credentials, no cloud save, link codes, …) are not logged at all.

#include <string>

#include "backend/havrel/havrel_records.h"

namespace fernwake::backend {

class HavrelException {
 public:
  explicit HavrelException(HavrelErrorResponse error);
  // An Unknown error with the message.
  explicit HavrelException(const std::string& message);
  static HavrelException Create(const HavrelErrorResponse& error) { return HavrelException(error); }

  const HavrelErrorResponse& Error() const { return _error; }
  const std::string& ToString() const { return _message; }
  // Whether the code is one of the expected answers, which are not logged.
  static bool IsExpected(HavrelAPIResponseCode code);

 private:
  HavrelErrorResponse _error;
  std::string _message;
};

}  // namespace fernwake::backend
