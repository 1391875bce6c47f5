/*
 * Writes the error logs for a test without candidate values and for a stored value that cannot be
 * read, shared by the header's templates for every value type.
 */
#include "app/abtests/local_ab_test_properties.h"

namespace fernwake::app::local_ab_detail {

void LogNoValues(const std::string& baseKey, int32_t testId) {
  host::EngineLog::Error("[LocalAbTestProperties]: The test '" + baseKey + "' (id " + std::to_string(testId) +
                         ") has no \"abValues\"; 0 is used and nobody is assigned.");
}

// Only logs; GetValue returns the control value itself and keeps the assignment.
void LogUnreadableValue(const std::string& baseKey, const LocalAbTest& test, const std::exception& e) {
  host::EngineLog::Error("[LocalAbTestManager]: The stored value '" + test.Value() + "' of the test '" + baseKey +
                         "' (" + test.ToString() + ") cannot be read: " + e.what() +
                         ". The control value is used.");
}

}  // namespace fernwake::app::local_ab_detail
