// Platform services on SDL: the clipboard round trip and sharing through it.
#include "platform/sdl/sdl_platform_services.h"

#include <gtest/gtest.h>

#include "sdl_test_support.h"

namespace {

class ServicesTest : public sdltest::SdlSceneTest {};

TEST_F(ServicesTest, ClipboardRoundTripAndShare) {
  auto& services = app().platformServices();
  EXPECT_EQ(&engine::CurrentPlatform(), &services) << "the app makes its services current";
  // The three escaped bytes are one UTF-8 character, so the round trip covers text beyond ASCII
  // too.
  services.SetClipboard("room 4711 \xE2\x99\xA0");
  EXPECT_EQ(services.GetClipboard(), "room 4711 \xE2\x99\xA0");
  // Share replaces the earlier clipboard text with its third argument, a newline and its first
  // argument; "Bluff", the second, does not appear in the result.
  EXPECT_EQ(services.Share("Join me", "Bluff", "Invite"), engine::ShareResult::CopiedToClipboard);
  EXPECT_EQ(services.GetClipboard(), "Invite\nJoin me");
}

TEST_F(ServicesTest, OnlyWebAndMailAddressesAreOpened) {
  EXPECT_FALSE(app().platformServices().OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(app().platformServices().OpenUrl("javascript:alert(1)"));
}

TEST_F(ServicesTest, OfflineSettingWins) {
  auto& services = app().platformServices();
  EXPECT_EQ(services.InternetReachability(), engine::Reachability::ReachableViaLocalAreaNetwork);
  // Checked after the ordinary answer, so the change to NotReachable can only come from this
  // setting.
  services.SetForceOffline(true);
  EXPECT_EQ(services.InternetReachability(), engine::Reachability::NotReachable);
}

}  // namespace
