/*
 * Tests how settings are put together from four layers: defaults, the JSON settings file,
 * environment variables and command-line flags, each overriding the ones before it.
 * ResolveSettings takes the environment as a map, so the tests describe it fully and do not depend
 * on the real one. Bad input in a layer raises a SettingsError that names its source. DataDir,
 * DataRoot and SettingsFilePath then turn settings and environment into paths.
 */
#include "engine/services/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/services/data_paths.h"
#include "engine/services/temp_dir.h"

using engine::DataDir;
using engine::DataRoot;
using engine::Environment;
using engine::ResolveSettings;
using engine::Settings;
using engine::SettingsError;
using engine::SettingsFilePath;
using engine::SettingsOverrides;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // An environment whose config and data homes are inside the test's folder.
  Environment Env(Environment extra = {}) const {
    Environment env = {{"HOME", (dir_ / "home").string()},
                       {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                       {"XDG_DATA_HOME", (dir_ / "data").string()}};
    // Entries in extra replace the base ones with the same key, so a test can also override the
    // homes.
    for (auto& [k, v] : extra) env[k] = v;
    return env;
  }
  // The path has to match what SettingsFilePath gives for Env(): the config home, then
  // bluff/settings.json.
  void WriteSettings(std::string_view json) const {
    dir_.Write("config/bluff/settings.json", json);
  }
  // Returns the message of the expected SettingsError. If nothing is thrown, it records a failure
  // and returns an empty string, so the caller's search for a substring fails as well.
  std::string ErrorOf(const Environment& env, const SettingsOverrides& overrides = {}) const {
    try {
      ResolveSettings(env, overrides);
    } catch (const SettingsError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no SettingsError";
    return "";
  }

  testsupport::TempDir dir_;
};

TEST_F(SettingsTest, WithNoFileNoVariablesAndNoFlagsTheDefaultsApply) {
  const Settings s = ResolveSettings(Env());
  EXPECT_EQ(s.rooms, "127.0.0.1:5055");
  EXPECT_EQ(s.backend, "http://127.0.0.1:8088");
  EXPECT_FALSE(s.offline);
  EXPECT_EQ(s.profile, "default");
  EXPECT_EQ(s.log_level, "info");
  // data_dir stays unset by default, and DataDir then builds the path from the data home, "bluff"
  // and the profile name.
  EXPECT_FALSE(s.data_dir);
  EXPECT_EQ(DataDir(s, Env()), dir_ / "data" / "bluff" / "default");
}

struct PrecedenceCase {
  bool file, env, flag;
  const char* expected_rooms;
};
// Without this GoogleTest would print the struct as raw bytes, including a pointer.
void PrintTo(const PrecedenceCase& c, std::ostream* os) {
  *os << "file=" << c.file << " env=" << c.env << " flag=" << c.flag;
}

class SettingsPrecedenceTest : public SettingsTest,
                               public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(SettingsPrecedenceTest, EachLayerOverridesTheOnesBelow) {
  const auto& c = GetParam();
  // The file turns offline on and the environment turns it off again with "0". An explicit false
  // in a higher layer therefore has to win over a true below it, and not pass for unset.
  if (c.file) WriteSettings(R"({"rooms": "file:1", "offline": true})");
  Environment extra;
  if (c.env) extra = {{"BLUFF_ROOMS", "env:2"}, {"BLUFF_OFFLINE", "0"}};
  SettingsOverrides flags;
  if (c.flag) {
    flags.rooms = "flag:3";
    flags.offline = true;
  }
  const Settings s = ResolveSettings(Env(extra), flags);
  EXPECT_EQ(s.rooms, c.expected_rooms);
  // With file and environment this is false || (true && false), so false. With the file alone it
  // is true, and with the flag it is true whatever lies below.
  const bool expected_offline = c.flag || (c.file && !c.env);
  EXPECT_EQ(s.offline, expected_offline);
}

INSTANTIATE_TEST_SUITE_P(Layers, SettingsPrecedenceTest,
                         ::testing::Values(PrecedenceCase{false, false, false, "127.0.0.1:5055"},
                                           PrecedenceCase{true, false, false, "file:1"},
                                           PrecedenceCase{false, true, false, "env:2"},
                                           PrecedenceCase{true, true, false, "env:2"},
                                           PrecedenceCase{true, false, true, "flag:3"},
                                           PrecedenceCase{true, true, true, "flag:3"}),
                         [](const auto& info) {
                           // Joins the active layers, so {true, false, true} becomes "FileFlag".
                           // GoogleTest does not accept an empty name, hence "Defaults" when no
                           // layer is set.
                           const auto& c = info.param;
                           return std::string(c.file ? "File" : "") + (c.env ? "Env" : "") +
                                  (c.flag ? "Flag" : "") +
                                  (!c.file && !c.env && !c.flag ? "Defaults" : "");
                         });

TEST_F(SettingsTest, EverySettingCanComeFromTheFile) {
  WriteSettings(R"({"rooms": "rooms.local:6000", "backend": "https://api.local",
                    "offline": true, "profile": "second", "log_level": "debug",
                    "data_dir": "/srv/bluff/../bluff-data"})");
  const Settings s = ResolveSettings(Env());
  EXPECT_EQ(s.rooms, "rooms.local:6000");
  EXPECT_EQ(s.backend, "https://api.local");
  EXPECT_TRUE(s.offline);
  EXPECT_EQ(s.profile, "second");
  EXPECT_EQ(s.log_level, "debug");
  // The ".." is resolved in the text of the path: /srv/bluff/../bluff-data becomes
  // /srv/bluff-data.
  EXPECT_EQ(s.data_dir, fs::path("/srv/bluff-data"));
  // An explicit data_dir is used as it stands, so neither "bluff" nor the profile "second" is
  // appended.
  EXPECT_EQ(DataDir(s, Env()), fs::path("/srv/bluff-data"));
}

TEST_F(SettingsTest, EverySettingCanComeFromTheEnvironment) {
  const Settings s = ResolveSettings(Env({{"BLUFF_ROOMS", "10.0.0.2:5055"},
                                          {"BLUFF_BACKEND", "http://10.0.0.2:8088"},
                                          {"BLUFF_OFFLINE", "Yes"},
                                          {"BLUFF_PROFILE", "p2"},
                                          {"BLUFF_LOG_LEVEL", "warn"},
                                          {"BLUFF_DATA_DIR", "/var/lib/bluff"}}));
  EXPECT_EQ(s.rooms, "10.0.0.2:5055");
  EXPECT_EQ(s.backend, "http://10.0.0.2:8088");
  // "Yes" with a capital is accepted as true.
  EXPECT_TRUE(s.offline);
  EXPECT_EQ(s.profile, "p2");
  EXPECT_EQ(s.log_level, "warn");
  EXPECT_EQ(s.data_dir, fs::path("/var/lib/bluff"));
}

TEST_F(SettingsTest, AnEmptyVariableCountsAsUnset) {
  WriteSettings(R"({"profile": "fromfile"})");
  // An empty variable falls through to the file's value instead of being reported as a bad profile
  // name.
  EXPECT_EQ(ResolveSettings(Env({{"BLUFF_PROFILE", ""}})).profile, "fromfile");
}

TEST_F(SettingsTest, TheProfileNamesTheDataDir) {
  SettingsOverrides flags;
  flags.profile = "player2";
  const Settings s = ResolveSettings(Env(), flags);
  EXPECT_EQ(DataDir(s, Env()), dir_ / "data" / "bluff" / "player2");
}

TEST_F(SettingsTest, ARelativeDataDirFlagIsTakenFromTheWorkingDirectory) {
  SettingsOverrides flags;
  // A flag may be relative and is made absolute here. The file and the variable have to give an
  // absolute path, as the error cases below show.
  flags.data_dir = "here";
  EXPECT_EQ(ResolveSettings(Env(), flags).data_dir, fs::current_path() / "here");
}

struct BadFileCase {
  // Used as the test's name suffix, so it has to be unique and a valid part of a test name.
  const char* name;
  const char* content;
  const char* problem;  // expected in the message, besides the file's path
};
void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

class BadSettingsFileTest : public SettingsTest,
                            public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSettingsFileTest, IsAnErrorNamingTheFileAndTheProblem) {
  WriteSettings(GetParam().content);
  const std::string error = ErrorOf(Env());
  // The path in the message tells the user which file to correct.
  EXPECT_THAT(error, HasSubstr(SettingsFilePath(Env()).string()));
  EXPECT_THAT(error, HasSubstr(GetParam().problem));
}

// The cases cover text that does not parse, a wrong top-level type, an unknown key, wrong value
// types and values out of range or form. "room" in place of "rooms" is an error, so a misspelt key
// is not silently ignored. 70000 is above the largest port, 65535.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFileTest,
    ::testing::Values(
        BadFileCase{"NotJson", "rooms = 1", "not valid JSON"},
        BadFileCase{"Truncated", R"({"rooms": "a:1")", "not valid JSON"},
        BadFileCase{"Array", "[]", "expected a JSON object"},
        BadFileCase{"UnknownKey", R"({"room": "a:1"})", "\"room\": unknown key"},
        BadFileCase{"OfflineAsText", R"({"offline": "yes"})", "\"offline\": must be true or false"},
        BadFileCase{"RoomsAsNumber", R"({"rooms": 5055})", "\"rooms\": must be a string"},
        BadFileCase{"NoPort", R"({"rooms": "localhost"})", "not host:port"},
        BadFileCase{"PortTooBig", R"({"rooms": "localhost:70000"})", "port from 1 to 65535"},
        BadFileCase{"NotHttp", R"({"backend": "ftp://x"})", "not an http:// or https://"},
        BadFileCase{"ProfileEscapes", R"({"profile": "../other"})", "not a profile name"},
        BadFileCase{"BadLevel", R"({"log_level": "loud"})", "not a log level"},
        BadFileCase{"RelativeDataDir", R"({"data_dir": "data"})", "not an absolute path"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ADirectoryInPlaceOfTheSettingsFileIsAnError) {
  // Creates a folder at the settings path itself, so the path exists but cannot be read as a file.
  // That must not count as having no settings file.
  fs::create_directories(SettingsFilePath(Env()));
  EXPECT_THAT(ErrorOf(Env()), HasSubstr("not a regular file"));
}

TEST_F(SettingsTest, ABadVariableOrFlagIsAnErrorNamingIt) {
  EXPECT_THAT(ErrorOf(Env({{"BLUFF_OFFLINE", "maybe"}})), HasSubstr("BLUFF_OFFLINE"));
  EXPECT_THAT(ErrorOf(Env({{"BLUFF_PROFILE", "a/b"}})), HasSubstr("BLUFF_PROFILE"));
  EXPECT_THAT(ErrorOf(Env({{"BLUFF_DATA_DIR", "relative"}})), HasSubstr("BLUFF_DATA_DIR"));
  // The message has to use the flag's spelling on the command line, --log-level, and not the
  // field's name log_level.
  SettingsOverrides flags;
  flags.log_level = "chatty";
  EXPECT_THAT(ErrorOf(Env(), flags), HasSubstr("--log-level"));
}

TEST(DataPathsTest, XdgVariablesWinOverHomeUnlessTheyAreRelative) {
  const Environment xdg = {
      {"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CONFIG_HOME", "/xdg/config"}};
  EXPECT_EQ(DataRoot(xdg), fs::path("/xdg/data/bluff"));
  EXPECT_EQ(SettingsFilePath(xdg), fs::path("/xdg/config/bluff/settings.json"));

  // A relative path and an empty value are both ignored, so the two results fall back to
  // .local/share and .config under HOME.
  const Environment relative = {
      {"HOME", "/home/ann"}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_CONFIG_HOME", ""}};
  EXPECT_EQ(DataRoot(relative), fs::path("/home/ann/.local/share/bluff"));
  EXPECT_EQ(SettingsFilePath(relative), fs::path("/home/ann/.config/bluff/settings.json"));

  // With neither XDG_DATA_HOME nor HOME there is nothing to build a path from, and that is an
  // error rather than a guess.
  EXPECT_THROW(DataRoot(Environment{}), SettingsError);
}

}  // namespace
