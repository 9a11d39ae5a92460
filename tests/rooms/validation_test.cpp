/*
 * Hands the checks messages and configurations with one thing wrong at a time and reads the text
 * they return: empty means accepted, otherwise it must contain words that name the fault. The
 * sizes are built from the limits' own constants, so the cases stay one past the limit when a
 * limit changes. Where one object is reused, an earlier fault is put right before the next one is
 * made, so that it can't be the one reported.
 */
#include "rooms/server/validation.h"

#include <gtest/gtest.h>

#include <functional>

#include "rooms/server/server_config.h"

namespace rooms::server {
namespace {

// The arguments are the integers 0 to args - 1, each with its value set, so a call made here with
// 1 argument has a valid argument 0.
wire::Call MakeCall(const std::string& method, int args) {
  wire::Call call;
  call.set_method(method);
  for (int i = 0; i < args; ++i) call.add_args()->set_int_value(i);
  return call;
}

TEST(RequestChecks, CallsAreBoundedInEveryField) {
  struct Case {
    const char* what;
    std::function<wire::Call()> make;
    const char* message_part;  // empty: valid
  };
  // The pair around kMaxCallArgs pins the edge: exactly that many arguments pass, one more is
  // refused.
  const std::vector<Case> cases = {
      {"typical", [] { return MakeCall("OnBluffCards_P3", 3); }, ""},
      {"most arguments", [] { return MakeCall("M", kMaxCallArgs); }, ""},
      {"no method", [] { return MakeCall("", 0); }, "no method"},
      {"long method", [] { return MakeCall(std::string(kMaxMethodBytes + 1, 'm'), 0); },
       "method name"},
      {"too many arguments", [] { return MakeCall("M", kMaxCallArgs + 1); }, "arguments"},
      {"argument without a value",
       [] {
         auto call = MakeCall("M", 1);
         // Adds an argument and sets nothing in it. It comes second, after the valid one, and the
         // message counts from zero, hence "argument 1".
         call.add_args();
         return call;
       },
       "argument 1 has no value"},
      {"huge string",
       [] {
         auto call = MakeCall("M", 0);
         call.add_args()->set_string_value(std::string(kMaxStringValueBytes + 1, 's'));
         return call;
       },
       "argument 0"},
      {"unknown target",
       [] {
         auto call = MakeCall("M", 0);
         call.set_target(static_cast<wire::Target>(42));
         return call;
       },
       "target"},
  };
  for (const auto& test : cases) {
    const std::string error = CheckCall(test.make());
    // The empty part needs its own branch: find("") succeeds on any string, so a valid call that
    // was refused would pass the test.
    if (std::string(test.message_part).empty()) {
      EXPECT_EQ(error, "") << test.what;
    } else {
      EXPECT_NE(error.find(test.message_part), std::string::npos) << test.what << ": " << error;
    }
  }
}

TEST(RequestChecks, HelloNeedsATagAndSaneNames) {
  wire::Hello hello;
  EXPECT_NE(CheckHello(hello).find("version tag is empty"), std::string::npos);
  // The tag stays set from here on, so the later errors can come only from the nick name.
  hello.set_version_tag("Bluff_v1.0_Tarn");
  EXPECT_EQ(CheckHello(hello), "");
  // The escape stands last in the literal because \x would take in any hex digits that followed
  // it.
  hello.set_nick_name("Turn\x01");
  EXPECT_NE(CheckHello(hello).find("control"), std::string::npos);
  hello.set_nick_name(std::string(kMaxNameBytes + 1, 'n'));
  EXPECT_NE(CheckHello(hello).find("nick name"), std::string::npos);
}

TEST(RequestChecks, RandomJoinFiltersAreBounded) {
  wire::JoinRandomRoom request;
  (*request.mutable_expected_properties())["MaxPlayers"] = 4;
  request.set_expected_max_players(4);
  EXPECT_EQ(CheckJoinRandom(request), "");
  request.set_expected_max_players(-1);
  EXPECT_NE(CheckJoinRandom(request).find("negative"), std::string::npos);
  // Takes back the negative count, which could otherwise be the error reported below.
  request.set_expected_max_players(0);
  // With <= the loop adds kMaxFilterKeys + 1 keys, and "MaxPlayers" is still in the map, so the
  // total is two over the limit.
  for (std::size_t i = 0; i <= kMaxFilterKeys; ++i) {
    (*request.mutable_expected_properties())["k" + std::to_string(i)] = 1;
  }
  EXPECT_NE(CheckJoinRandom(request).find("filter properties"), std::string::npos);
}

TEST(RequestChecks, ConfigurationIsCheckedBeforeStarting) {
  ServerConfig config;
  EXPECT_EQ(ValidateConfig(config), "");
  // A queue one byte smaller than the largest frame could not hold that frame.
  config.max_send_queue_bytes = config.max_frame_bytes - 1;
  EXPECT_NE(ValidateConfig(config).find("send queue"), std::string::npos);
  // Back to the defaults, which passed above, so that each case has a single fault.
  config = ServerConfig{};
  config.threads = 0;
  EXPECT_NE(ValidateConfig(config).find("threads"), std::string::npos);
  // Connections without a hello must leave part of the cap to everyone else.
  config = ServerConfig{};
  // Equal is already too many: the whole cap could then be taken up without a single hello.
  config.max_unauthenticated_clients = config.max_clients;
  EXPECT_NE(ValidateConfig(config).find("unauthenticated"), std::string::npos);
  config = ServerConfig{};
  // One byte less than a single connection's queue may hold.
  config.max_total_send_bytes = config.max_send_queue_bytes - 1;
  EXPECT_NE(ValidateConfig(config).find("total send limit"), std::string::npos);
}

}  // namespace
}  // namespace rooms::server
