/*
 * Formats a backend error into one text and, while constructing, logs it unless its code is
 * expected.
 */
#include "backend/havrel/havrel_exception.h"

#include "host/core/log.h"

namespace fernwake::backend {

bool HavrelException::IsExpected(HavrelAPIResponseCode code) {
  // For example, 8 and 16 to 18 fall between the ranges and are logged.
  const auto value = static_cast<int32_t>(code);
  return (value >= 2 && value <= 7) || (value >= 9 && value <= 15) || value == 19 || value == 21 || value == 22 ||
         value == 25 || value == 26 || value == 33;
}

HavrelException::HavrelException(HavrelErrorResponse error)
    : _error(std::move(error)),
      _message("[VRN-HAVREL] Encountered KIB error:\nCode: " + persistence::ToString(_error.ErrorCode) +
               "\nMessage: " + _error.ErrorMessage) {
  // Reads _error, since the parameter has been moved from by now.
  if (!IsExpected(_error.ErrorCode)) host::EngineLog::Error(_message);
}

HavrelException::HavrelException(const std::string& message)
    : HavrelException(HavrelErrorResponse{HavrelAPIResponseCode::Unknown, message}) {}

}  // namespace fernwake::backend
