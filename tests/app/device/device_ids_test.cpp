#include "app/device/device_ids.h"

#include <gtest/gtest.h>

#include "app/device/device_fixture.h"

namespace fernwake::app {
namespace {

using persistence::StorageDictionary;

class DeviceIdsTest : public testing::DeviceRecordTest {};

TEST_F(DeviceIdsTest, EachIdIsSentInOrderOnlyWhenKnownAndChanged) {
  bindings.deviceUUID = "uuid-2";
  bindings.uniqueID = "";         // unknown: not sent
  bindings.advertisingID = "ad-1";
  bindings.vendorID = "vendor-1";  // unchanged: not sent
  StorageDictionary node;
  node.Set("LastSentDeviceUUID", "uuid-1");
  node.Set("LastSentUUID", "unique-1");
  node.Set("LastSentVendorID", "vendor-1");

  DeviceIds ids(node);
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], "Analytics.DeviceUUID(uuid-2)");
  EXPECT_EQ(sent[1], "UserProperties.SetAdvertisersID(ad-1)");
  EXPECT_EQ(sent[2].rfind("Analytics.DeviceInfo(", 0), 0u) << sent[2];

  const StorageDictionary saved = ids.Serialize();
  EXPECT_EQ(saved.Get<std::string>("LastSentDeviceUUID", ""), "uuid-2");
  EXPECT_EQ(saved.Get<std::string>("LastSentUUID", ""), "unique-1");  // an unknown id keeps the last one sent
  EXPECT_EQ(saved.Get<std::string>("LastSentAdvertisersID", ""), "ad-1");
  EXPECT_TRUE(saved.Contains("LastSentDeviceInfo"));

  // The next start on the same device sends nothing.
  TelemetryRecorder::Default().Clear();
  DeviceIds again(saved);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(DeviceIdsTest, TheReferrerIsSentOncePerInstallWithTheFlagReadWhenItIsDue) {
  bindings.referrer = "utm_source=shop";
  StorageDictionary node;
  DeviceIds ids(node);
  TelemetryRecorder::Default().Clear();

  // Another writer set the flag after the ids were read: it is honoured, since it is read now.
  node.Set("SentAndroidInstallReferrer", true);
  ids.TrySendAndroidInstallReferrer();
  EXPECT_TRUE(Sent().empty());

  StorageDictionary fresh;
  DeviceIds newInstall(fresh);
  EXPECT_FALSE(newInstall.Serialize().Contains("SentAndroidInstallReferrer"));
  TelemetryRecorder::Default().Clear();
  newInstall.TrySendAndroidInstallReferrer();
  newInstall.TrySendAndroidInstallReferrer();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Analytics.SendAndroidInstallReferrerEvent(utm_source=shop)"}));
  EXPECT_TRUE(newInstall.Serialize().Get<bool>("SentAndroidInstallReferrer", false));
}

TEST_F(DeviceIdsTest, ADamagedLastDeviceRecordCountsAsNoneSent) {
  StorageDictionary node;
  node.Set("LastSentDeviceInfo", 7);
  node.Set("LastSentDeviceUUID", 3);
  bindings.deviceUUID = "u";
  DeviceIds ids(node);
  EXPECT_EQ(Sent("Analytics").size(), 2u);
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 2u);
  const StorageDictionary saved = ids.Serialize();
  EXPECT_EQ(saved.Get<std::string>("LastSentDeviceUUID", ""), "u");
  std::optional<StorageDictionary> info;
  EXPECT_TRUE(saved.TryGetStorageDict("LastSentDeviceInfo", info));
}

}  // namespace
}  // namespace fernwake::app
