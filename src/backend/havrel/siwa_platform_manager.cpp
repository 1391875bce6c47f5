/*
 * Both requests end in the same refusal: the error callback runs before the call returns, and the
 * success callback is dropped without being run.
 */
#include "backend/havrel/siwa_platform_manager.h"

namespace fernwake::backend {

namespace {

// A caller that passes no error callback gets no answer at all; the test is needed because calling
// an empty std::function throws.
void NotSupported(const ErrorReceivedCallback& onError) {
  if (onError) onError(NativeErrorData{EProblemCode::Unknown, SIWAManagerUnsupportedPlatformImplementation::NotSupportedMessage});
}

}  // namespace

void SIWAManagerUnsupportedPlatformImplementation::GetNativeCredentialState(const std::string&,
                                                                           CredentialStateReceivedCallback,
                                                                           ErrorReceivedCallback onError) {
  NotSupported(onError);
}

void SIWAManagerUnsupportedPlatformImplementation::PerformNewAuthentication(const AuthRequestParameters&,
                                                                           AuthenticationResponseReceivedDelegate,
                                                                           ErrorReceivedCallback onError) {
  NotSupported(onError);
}

}  // namespace fernwake::backend
