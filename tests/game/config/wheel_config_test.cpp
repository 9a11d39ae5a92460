// The wheels' configuration: the shipped file loads with eight sectors per wheel, and a file
// bent in each way the wheels cannot use is refused naming the field.
#include <gtest/gtest.h>

#include <fstream>

#include "config_fixture.h"
#include "game/config/config_error.h"
#include "game/config/wheel_config.h"

namespace {

using nlohmann::json;

json ShippedWheels() {
  // If the file cannot be opened, json::parse meets the end of input and throws, so the test stops
  // here and does not go on with an empty document.
  std::ifstream in(configtest::ShippedConfig() / "wheels.json");
  return json::parse(in);
}

TEST(ShippedWheels, LoadWithEightSectorsAndAFreeTurnADay) {
  const bluff::WheelsConfig wheels =
      bluff::LoadWheelsConfig(bluff::ConfigResources(configtest::ShippedConfig()));
  EXPECT_EQ(wheels.daily.sectors.size(), 8u);
  EXPECT_EQ(wheels.daily.IntervalSeconds(), 24 * 3600);
  EXPECT_EQ(wheels.luckyDraw.prizes.size(), 8u);
  // Half an hour, in seconds.
  EXPECT_EQ(wheels.luckyDraw.spinEverySeconds, 1800);
}

class WheelConfigErrors : public configtest::ConfigFolder {};

TEST_F(WheelConfigErrors, EachUnusableValueIsRefusedNamingItsField) {
  const json good = ShippedWheels();
  // Works on a copy of the good document, so each case carries only its own change and the refusal
  // can have no other cause.
  const auto bent = [&](const std::function<void(json&)>& change) {
    json document = good;
    change(document);
    return document;
  };
  // Each document is paired with fragments that must all occur in the error text. The quoted ones
  // are full paths with indexes counted from zero, so changing prizes[3] must be reported as
  // "luckyDrawWheel.prizes[3]". A prize of 120 fails because it lies between 100 and 150, the
  // nearest multiples of 50.
  const std::pair<json, std::vector<std::string>> cases[] = {
      {bent([](json& d) { d["dailyRewardWheel"]["sectors"].erase(0); }),
       {"\"dailyRewardWheel.sectors\"", "8 sectors"}},
      {bent([](json& d) {
         // With every weight at zero there is nothing to draw, so the error names the whole list
         // and not one sector.
         for (auto& s : d["dailyRewardWheel"]["sectors"]) s["probability"] = 0;
       }),
       {"\"dailyRewardWheel.sectors\"", "above 0"}},
      {bent([](json& d) { d["dailyRewardWheel"]["sectors"][2]["probability"] = -1; }),
       {"\"dailyRewardWheel.sectors[2].probability\"", "negative"}},
      {bent([](json& d) { d["dailyRewardWheel"]["sectors"][0]["rewardValue"] = 0; }),
       {"\"dailyRewardWheel.sectors[0].rewardValue\""}},
      {bent([](json& d) { d["dailyRewardWheel"].erase("turnCost"); }),
       {"\"dailyRewardWheel.turnCost\""}},
      {bent([](json& d) {
         // Hours and seconds both go to zero, because the refusal concerns the interval as a
         // whole.
         d["dailyRewardWheel"]["timerMaxHours"] = 0;
         d["dailyRewardWheel"]["timerMaxSeconds"] = 0;
       }),
       {"interval"}},
      {bent([](json& d) { d["luckyDrawWheel"]["prizes"][3] = 120; }),
       {"\"luckyDrawWheel.prizes[3]\"", "multiple of 50"}},
      {bent([](json& d) { d["luckyDrawWheel"]["prizes"][0] = "50"; }),
       {"\"luckyDrawWheel.prizes[0]\"", "integer"}},
      {bent([](json& d) { d["luckyDrawWheel"]["spinEvery"] = 5; }), {"spinEvery"}},
  };
  for (const auto& [document, expected] : cases) {
    Write("wheels.json", document);
    // Stays empty if the file is accepted. ADD_FAILURE does not end the test, so the remaining
    // cases still run.
    std::string message;
    try {
      bluff::LoadWheelsConfig(resources());
      ADD_FAILURE() << "accepted: " << document.dump();
    } catch (const bluff::ConfigError& e) {
      message = e.what();
    }
    for (const auto& part : expected)
      EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
  }
}

}  // namespace
