/*
 * Tests PrefsStore, a typed key-value store kept in memory and written to a JSON file on Save. The
 * tests cover exact round trips, replacement on Load, and saves that fail without harming the
 * previous file. Load reports Loaded, Missing or MovedAside; in the last case the damaged file is
 * renamed and kept, and the store starts empty. Two tests use child processes, because file size
 * limits and dropped privileges would otherwise affect the whole test run.
 */
#include "engine/services/prefs_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <limits>
#include <optional>

#include "engine/services/temp_dir.h"

using engine::PrefsStore;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

class PrefsStoreTest : public ::testing::Test {
 protected:
  // Reads the file into a fresh store, so the checked values come from disk and not from the
  // memory of the store that saved them.
  PrefsStore Reloaded() {
    PrefsStore store(file_);
    EXPECT_EQ(store.Load(), PrefsStore::LoadResult::Loaded);
    return store;
  }

  TempDir dir_;
  // Initialised from dir_, so it has to stay declared after it.
  std::filesystem::path file_ = dir_ / "prefs.json";
};

TEST_F(PrefsStoreTest, ValuesSurviveSaveAndReloadInANewStoreWithTheirTypes) {
  PrefsStore store(file_);
  store.SetInt("Coins", 1500);
  store.SetInt("Min", INT_MIN);
  store.SetInt("Max", INT_MAX);
  // 0.1f has no exact decimal or binary match for 0.1, and denorm_min is the smallest positive
  // float, so both show up lost digits in the written text.
  store.SetFloat("Volume", 0.1f);
  store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
  store.SetString("Name", "Zoë \"the\" dealer\n\t\\");
  // An empty value and an empty key are both legal, and have to stay distinct from a missing
  // entry.
  store.SetString("Empty", "");
  store.SetString("", "empty key");
  ASSERT_TRUE(store.Save());

  PrefsStore loaded = Reloaded();
  EXPECT_EQ(loaded.size(), 8u);
  EXPECT_EQ(loaded.GetInt("Coins"), 1500);
  EXPECT_EQ(loaded.GetInt("Min"), INT_MIN);
  EXPECT_EQ(loaded.GetInt("Max"), INT_MAX);
  EXPECT_EQ(loaded.GetFloat("Volume"), 0.1f);
  EXPECT_EQ(loaded.GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(loaded.GetString("Name"), "Zoë \"the\" dealer\n\t\\");
  EXPECT_TRUE(loaded.HasKey("Empty"));
  EXPECT_EQ(loaded.GetString("Empty", "default"), "");
  EXPECT_EQ(loaded.GetString(""), "empty key");
  // An int stays an int: it is not readable as a float after the round trip.
  EXPECT_EQ(loaded.GetFloat("Coins", -1.f), -1.f);
}

TEST_F(PrefsStoreTest, GetOfAnotherTypeReturnsTheDefaultAndSetReplacesTheType) {
  PrefsStore store(file_);
  store.SetString("Sound", "on");
  // A value of another type is treated like a missing key: the caller's default comes back and
  // nothing is converted.
  EXPECT_EQ(store.GetInt("Sound", 7), 7);
  EXPECT_EQ(store.GetFloat("Sound", 2.5f), 2.5f);
  EXPECT_EQ(store.GetInt("Missing", 3), 3);
  // A key has one type at a time, so this removes the string and the size stays 1.
  store.SetInt("Sound", 1);
  EXPECT_EQ(store.GetInt("Sound"), 1);
  EXPECT_EQ(store.GetString("Sound", "none"), "none");
  EXPECT_EQ(store.size(), 1u);
}

TEST_F(PrefsStoreTest, DeletionsArePersisted) {
  PrefsStore store(file_);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetString("c", "3");
  ASSERT_TRUE(store.Save());
  store.DeleteKey("a");
  // Deleting an unknown key does nothing, and the next Save still succeeds.
  store.DeleteKey("not there");
  ASSERT_TRUE(store.Save());
  PrefsStore loaded = Reloaded();
  EXPECT_FALSE(loaded.HasKey("a"));
  EXPECT_EQ(loaded.GetInt("b"), 2);

  loaded.DeleteAll();
  EXPECT_EQ(loaded.size(), 0u);
  // Saving an empty store still writes a valid file: Reloaded expects Loaded, not Missing.
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(Reloaded().size(), 0u);
}

TEST_F(PrefsStoreTest, LoadReplacesValuesSetBefore) {
  PrefsStore store(file_);
  store.SetInt("kept", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("unsaved", 2);
  EXPECT_EQ(store.Load(), PrefsStore::LoadResult::Loaded);
  EXPECT_FALSE(store.HasKey("unsaved"));
  EXPECT_EQ(store.GetInt("kept"), 1);
}

TEST_F(PrefsStoreTest, AMissingFileGivesAnEmptyStoreAndCreatesNothing) {
  PrefsStore store(file_);
  EXPECT_EQ(store.Load(), PrefsStore::LoadResult::Missing);
  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(dir_.Entries().empty());
}

TEST_F(PrefsStoreTest, SaveIsAtomicAndLeavesNoTempFile) {
  PrefsStore store(file_);
  // The later rounds save over an existing file, which is where a leftover temporary file or a
  // failed replacement would show.
  for (int i = 0; i < 3; ++i) {
    store.SetInt("round", i);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_THAT(dir_.Entries(), ElementsAre("prefs.json"));
  EXPECT_EQ(Reloaded().GetInt("round"), 2);
}

TEST_F(PrefsStoreTest, SaveCreatesAMissingDataDir) {
  PrefsStore store = PrefsStore::InDataDir(dir_ / "profile" / "nested");
  store.SetInt("x", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "profile" / "nested" / "prefs.json"));
}

TEST_F(PrefsStoreTest, AFailedSaveReportsFalseAndKeepsValuesAndTheOldFile) {
  // The data dir's place is taken by a regular file, so nothing can be written there.
  dir_.Write("blocked", "not a folder");
  PrefsStore store(dir_ / "blocked" / "prefs.json");
  store.SetInt("x", 1);
  EXPECT_FALSE(store.Save());
  // The values stay in memory after a failed save, so the caller can try again.
  EXPECT_EQ(store.GetInt("x"), 1);
  EXPECT_EQ(ReadFile(dir_ / "blocked"), "not a folder");
}

TEST_F(PrefsStoreTest, ASaveThatFailsHalfwayLeavesTheOldFileWholeAndNoTempFile) {
  PrefsStore store(file_);
  store.SetString("Name", "old");
  ASSERT_TRUE(store.Save());
  const std::string old_file = ReadFile(file_);

  // A child process whose files may not grow past a few bytes: the write of the new, larger
  // contents fails partway through.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // By default SIGXFSZ kills a process that passes its file size limit. Ignored, it lets the
    // write fail with an error that Save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both 16 bytes. They are set in the child, so the test process can go
    // on writing files normally.
    const rlimit limit{16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    // With 4096 characters the contents cannot fit in 16 bytes. The child exits with 0 for the
    // expected failed save, 1 if the save succeeded and 2 if the limit could not be set.
    store.SetString("Name", std::string(4096, 'n'));
    ::_exit(store.Save() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the save should have failed";
  EXPECT_EQ(ReadFile(file_), old_file);
  EXPECT_THAT(dir_.Entries(), ElementsAre("prefs.json"));
}

TEST_F(PrefsStoreTest, NonFiniteFloatsAreRefusedSoTheFileStaysReadable) {
  PrefsStore store(file_);
  store.SetFloat("f", 1.5f);
  // A refused value leaves the earlier 1.5 in place, and a refused first value, as for "g", does
  // not create the key. JSON has no way to write NaN or infinity as numbers.
  store.SetFloat("f", std::nanf(""));
  store.SetFloat("g", std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetFloat("f"), 1.5f);
  EXPECT_FALSE(store.HasKey("g"));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Reloaded().GetFloat("f"), 1.5f);
}

struct DamagedCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* content;
};
// GoogleTest finds this by its name and signature and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

class DamagedPrefsTest : public PrefsStoreTest,
                         public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPrefsTest, IsMovedAsideAndTheStoreStartsEmptyAndCanSaveAgain) {
  // The copy from a C string ends at the first zero byte, so a case cannot contain one.
  const std::string content = GetParam().content;
  dir_.Write("prefs.json", content);
  PrefsStore store(file_);
  // Set before Load to show that a damaged file also clears values already in memory.
  store.SetInt("before", 1);

  EXPECT_EQ(store.Load(), PrefsStore::LoadResult::MovedAside);
  EXPECT_EQ(store.size(), 0u);

  auto entries = dir_.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_THAT(entries[0], StartsWith("prefs.json.corrupt-"));
  EXPECT_EQ(ReadFile(dir_ / entries[0]), content);  // kept byte for byte

  // The same store object is used on purpose: after moving the file aside it has to be able to
  // write a new one.
  store.SetInt("after", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Reloaded().GetInt("after"), 2);
}

// The cases go from unparsable bytes, through a wrong overall shape or version, to single bad
// values. 4294967296 is 2^32 and does not fit a 32-bit int, and 1e300 is far above the largest
// float, about 3.4e38. The last case breaks the rule that a key has one type.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPrefsTest,
    ::testing::Values(
        DamagedCase{"Garbage", "\x89PNG\r\n\x1a\n garbage \xff\xfe"}, DamagedCase{"Empty", ""},
        DamagedCase{"Truncated", R"({"version": 1, "int": {"Coins": 15)"},
        DamagedCase{"NotAnObject", R"([1, 2, 3])"},
        DamagedCase{"NoVersion", R"({"int": {"Coins": 1}})"},
        DamagedCase{"FutureVersion", R"({"version": 2, "int": {}})"},
        DamagedCase{"SectionNotAnObject", R"({"version": 1, "int": [1]})"},
        DamagedCase{"StringInIntSection", R"({"version": 1, "int": {"Coins": "15"}})"},
        DamagedCase{"FractionInIntSection", R"({"version": 1, "int": {"Coins": 1.5}})"},
        DamagedCase{"IntOutOfRange", R"({"version": 1, "int": {"Coins": 4294967296}})"},
        DamagedCase{"NullInFloatSection", R"({"version": 1, "float": {"Vol": null}})"},
        DamagedCase{"FloatOutOfRange", R"({"version": 1, "float": {"Vol": 1e300}})"},
        DamagedCase{"NumberInStringSection", R"({"version": 1, "string": {"Name": 5}})"},
        DamagedCase{"KeyWithTwoTypes", R"({"version": 1, "int": {"k": 1}, "string": {"k": "x"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, ADirectoryInPlaceOfTheFileIsMovedAside) {
  // This makes prefs.json itself a directory with something in it, so it cannot be removed like a
  // plain file or an empty folder.
  std::filesystem::create_directories(file_ / "inside");
  PrefsStore store(file_);
  EXPECT_EQ(store.Load(), PrefsStore::LoadResult::MovedAside);
  EXPECT_EQ(store.size(), 0u);
  store.SetString("x", "y");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Reloaded().GetString("x"), "y");
  EXPECT_EQ(dir_.Entries().size(), 2u);  // prefs.json and the moved directory
}

// Loads `file` in this process, or, when running as root (which reads every file), in a child
// process that has dropped to an unprivileged user. Nothing if no such user can be had.
std::optional<PrefsStore::LoadResult> LoadWithoutPrivileges(const std::filesystem::path& file) {
  if (::geteuid() != 0) return PrefsStore(file).Load();
  constexpr uid_t kNobody = 65534;
  // The child passes its LoadResult back as an exit code, so 100 and 101 must not be values of
  // that enum. 101 means the store was not empty, which matches no expected result and fails the
  // test.
  constexpr int kNoUser = 100;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group has to change first, because after setuid the process no longer has the right to
    // change it.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(kNoUser);
    PrefsStore store(file);
    const auto result = store.Load();
    ::_exit(store.size() == 0 ? static_cast<int>(result) : kNoUser + 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == kNoUser) return std::nullopt;
  return static_cast<PrefsStore::LoadResult>(WEXITSTATUS(status));
}

TEST_F(PrefsStoreTest, AnUnreadableFileIsMovedAside) {
  dir_.Write("prefs.json", R"({"version": 1})");
  std::filesystem::permissions(file_, std::filesystem::perms::none);
  // Renaming needs write access to the folder and not to the file, so the unprivileged child must
  // be let into this one.
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
  const auto result = LoadWithoutPrivileges(file_);
  if (!result) GTEST_SKIP() << "no unprivileged user to read as";
  EXPECT_EQ(*result, PrefsStore::LoadResult::MovedAside);
  EXPECT_FALSE(std::filesystem::exists(file_));
  auto entries = dir_.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_THAT(entries[0], StartsWith("prefs.json.corrupt-"));
}

TEST_F(PrefsStoreTest, DamageFoundTwiceInOneSecondKeepsBothCopies) {
  PrefsStore store(file_);
  dir_.Write("prefs.json", "first");
  EXPECT_EQ(store.Load(), PrefsStore::LoadResult::MovedAside);
  // Both moves can get the same time in their names, so the second copy has to find a name that
  // does not overwrite the first.
  dir_.Write("prefs.json", "second");
  EXPECT_EQ(store.Load(), PrefsStore::LoadResult::MovedAside);
  auto entries = dir_.Entries();
  ASSERT_EQ(entries.size(), 2u);
  std::vector<std::string> contents = {ReadFile(dir_ / entries[0]), ReadFile(dir_ / entries[1])};
  // Sorted because the names do not have to tell which copy came first.
  std::sort(contents.begin(), contents.end());
  EXPECT_THAT(contents, ElementsAre("first", "second"));
}

}  // namespace
