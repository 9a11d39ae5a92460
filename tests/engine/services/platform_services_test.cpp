/*
 * Exercises HeadlessPlatformServices, the platform implementation that works without a screen:
 * reachability, sharing, opening addresses, device id and recorded settings. Its effects can be
 * read back through getters, so each test calls a service and then inspects the same object. The
 * last test installs an instance with ScopedPlatform and reaches it through CurrentPlatform.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/services/headless_platform_services.h"
#include "engine/services/temp_dir.h"

using engine::CurrentPlatform;
using engine::HeadlessPlatformServices;
using engine::PlatformOptions;
using engine::Reachability;
using engine::ScopedPlatform;
using engine::ShareResult;
using ::testing::ElementsAre;

namespace {

class PlatformServicesTest : public ::testing::Test {
 protected:
  // Instances built from these options within one test share its data directory.
  PlatformOptions Options(bool offline = false) const { return {dir_.path(), offline}; }

  testsupport::TempDir dir_;
};

TEST_F(PlatformServicesTest, TheOfflineSettingForcesNotReachable) {
  HeadlessPlatformServices platform(Options());
  EXPECT_EQ(platform.InternetReachability(), Reachability::ReachableViaLocalAreaNetwork);
  platform.SetReachability(Reachability::NotReachable);
  EXPECT_EQ(platform.InternetReachability(), Reachability::NotReachable);

  HeadlessPlatformServices offline(Options(/*offline=*/true));
  offline.SetReachability(Reachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(offline.InternetReachability(), Reachability::NotReachable);
  // The value set while offline was forced is remembered, and shows as soon as the force is
  // lifted.
  offline.SetForceOffline(false);
  EXPECT_EQ(offline.InternetReachability(), Reachability::ReachableViaLocalAreaNetwork);
}

TEST_F(PlatformServicesTest, ShareOnTheDesktopCopiesToTheClipboard) {
  HeadlessPlatformServices platform(Options());
  // An empty subject adds no line, and the title "Bluff" does not reach the clipboard.
  EXPECT_EQ(platform.Share("Join my table: 4821", "Bluff", ""), ShareResult::CopiedToClipboard);
  EXPECT_EQ(platform.GetClipboard(), "Join my table: 4821");
  EXPECT_EQ(platform.Share("text", "title", "Subject"), ShareResult::CopiedToClipboard);
  EXPECT_EQ(platform.GetClipboard(), "Subject\ntext");
}

TEST_F(PlatformServicesTest, OnlyWebAndMailAddressesAreOpened) {
  HeadlessPlatformServices platform(Options());
  EXPECT_TRUE(platform.OpenUrl("https://example.org/bluff"));
  EXPECT_TRUE(platform.OpenUrl("mailto:team@example.org"));
  // Refused are other schemes, a scheme with nothing after it, an empty string, an address with a
  // space and text shaped like a command-line option.
  for (const char* bad :
       {"file:///etc/passwd", "javascript:alert(1)", "https://", "", "https://a b", "--help"})
    EXPECT_FALSE(platform.OpenUrl(bad)) << bad;
  // Refused addresses leave no trace in the list, which keeps the order of the calls.
  EXPECT_THAT(platform.openedUrls(),
              ElementsAre("https://example.org/bluff", "mailto:team@example.org"));
}

TEST_F(PlatformServicesTest, TheDeviceIdIsTheSameForEveryInstanceOnTheDataDir) {
  HeadlessPlatformServices first(Options());
  const std::string id = first.DeviceUniqueId();
  EXPECT_EQ(first.DeviceUniqueId(), id);
  // The second instance shares just the directory with the first, so the equal id has to come from
  // there.
  HeadlessPlatformServices second(Options());
  EXPECT_EQ(second.DeviceUniqueId(), id);
}

TEST_F(PlatformServicesTest, AppIdentityAndRecordedSettings) {
  HeadlessPlatformServices platform(Options());
  EXPECT_EQ(platform.appVersion(), "0.1.0");
  EXPECT_EQ(platform.appIdentifier(), "org.bluff.game");
  EXPECT_EQ(platform.targetFrameRate(), -1);
  platform.SetTargetFrameRate(60);
  platform.SetScreenSleep(false);
  EXPECT_EQ(platform.targetFrameRate(), 60);
  EXPECT_FALSE(platform.screenSleepAllowed());
}

TEST_F(PlatformServicesTest, TheCurrentPlatformIsPerThreadAndRequired) {
  // This has to run before the scope below exists, while the thread has no platform.
  EXPECT_THROW(CurrentPlatform(), std::logic_error);
  HeadlessPlatformServices platform(Options());
  // Declared after the platform, so it is destroyed first and does not outlive the object it
  // points to.
  ScopedPlatform scope(&platform);
  CurrentPlatform().SetClipboard("x");
  EXPECT_EQ(platform.GetClipboard(), "x");
}

}  // namespace
