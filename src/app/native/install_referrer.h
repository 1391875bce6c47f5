#pragma once
// Which store link led to the install: the store's install-referrer client, started once by the
// package start-up, then read at any later time. Every call is a breadcrumbed native call; a call
// that fails logs why and answers its failure value, so readers always get a value back.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace fernwake::app {

namespace InstallReferrerBreadcrumbKeys {
inline constexpr std::string_view Initialize = "install_referrer_initialize";
inline constexpr std::string_view MethodPrefix = "install_referrer_method_";
}  // namespace InstallReferrerBreadcrumbKeys

class IGooglePlayInstallReferrer {
 public:
  virtual ~IGooglePlayInstallReferrer() = default;
  virtual std::string ReferrerUrl() = 0;
  virtual int64_t ReferrerClickTimeStamp() = 0;
  virtual int64_t AppInstallTimeStamp() = 0;
  virtual bool InstantExperienceLaunched() = 0;
  virtual void Initialize() = 0;
};

class GooglePlayInstallReferrerImplementation final : public IGooglePlayInstallReferrer {
 public:
  static constexpr std::string_view NativeClassName = "net.brevanta.installreferrergoogleplay.InstallReferrerGooglePlay";

  std::string ReferrerUrl() override;
  int64_t ReferrerClickTimeStamp() override;
  int64_t AppInstallTimeStamp() override;
  bool InstantExperienceLaunched() override;
  void Initialize() override;
};

class IIOSInstallReferrer {
 public:
  virtual ~IIOSInstallReferrer() = default;
  virtual std::string JsonInstallReferrer() = 0;
};

class IOSInstallReferrerDummy final : public IIOSInstallReferrer {
 public:
  std::string JsonInstallReferrer() override { return "DummyJsonInstallReferrer"; }
};

class InstallReferrers {
 public:
  InstallReferrers() = delete;
  static IGooglePlayInstallReferrer& GooglePlayInstallReferrer();
  static IIOSInstallReferrer& IOSInstallReferrer();
  // Starts the store client.
  static void Initialize();
};

}  // namespace fernwake::app
