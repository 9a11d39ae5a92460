/*
 * Signing passwords must come from two environment variables, and neither they nor the key fields
 * may appear in the public view of the game data. The fixture sets both variables before a test
 * body runs and clears them afterwards, and the test for missing passwords removes one to see the
 * signing config go. The loading tests write the shipped document to a file first, one of them
 * with a password added.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "config_fixture.h"
#include "game/config/config_error.h"
#include "game/config/game_data.h"

namespace {

using nlohmann::json;

constexpr const char* kStorePass = "store-pass-7f3a91";
constexpr const char* kAliasPass = "alias-pass-c04e22";

class SigningFields : public configtest::ConfigFolder {
 protected:
  SigningFields() {
    // The last argument, 1, replaces a value already set in the shell, so the tests see these
    // strings on any machine.
    setenv("BLUFF_KEYSTORE_PASS", kStorePass, 1);
    setenv("BLUFF_KEYALIAS_PASS", kAliasPass, 1);
  }
  ~SigningFields() override {
    unsetenv("BLUFF_KEYSTORE_PASS");
    unsetenv("BLUFF_KEYALIAS_PASS");
  }
};

TEST_F(SigningFields, ComeFromTheEnvironmentAndNeverShowInThePublicView) {
  const auto file = Write("game_data/bluff.json", configtest::ShippedGameData());
  const auto data = bluff::GameData::Load(file);
  EXPECT_TRUE(data.hasSigningConfig());  // the passwords did arrive
  const std::string view = data.PublicView().dump();
  // The bare words "keystore" and "keyalias" also match member names, so blanking the values would
  // not be enough.
  for (const char* secret : {kStorePass, kAliasPass, "bluff.keystore", "keystore", "keyalias"})
    EXPECT_EQ(view.find(secret), std::string::npos) << secret;
  EXPECT_NE(view.find("\"gameTitle\":\"Bluff\""), std::string::npos);  // the view is not empty
}

TEST_F(SigningFields, AreMissingWithoutTheEnvironment) {
  // One missing password is enough: the alias password is still set.
  unsetenv("BLUFF_KEYSTORE_PASS");
  const auto file = Write("game_data/bluff.json", configtest::ShippedGameData());
  EXPECT_FALSE(bluff::GameData::Load(file).hasSigningConfig());
}

TEST_F(SigningFields, AFileCarryingAPasswordIsRejectedWithoutRepeatingIt) {
  json document = configtest::ShippedGameData();
  document["keyaliasPass"] = "leaked-in-file-5521";
  const auto file = Write("game_data/bluff.json", document);
  try {
    bluff::GameData::Load(file);
    FAIL() << "accepted a password in the file";
  } catch (const bluff::ConfigError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("BLUFF_KEYALIAS_PASS"), std::string::npos) << message;
    EXPECT_EQ(message.find("leaked-in-file-5521"), std::string::npos) << message;
  }
}

TEST(ShippedGameData, CommitsNoPasswords) {
  const json document = configtest::ShippedGameData();
  EXPECT_FALSE(document.contains("keystorePass"));
  EXPECT_FALSE(document.contains("keyaliasPass"));
}

}  // namespace
