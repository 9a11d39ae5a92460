/*
 * Checks how Resources turns names such as "FX/Deal" into files below a root folder, and how that
 * root is found. A lookup refuses malformed paths, prefers registered text, then tries the exact
 * name and after it the listed extensions in order. The fixture builds a small asset tree with one
 * file outside the root, so that paths and links leading out have a real target.
 */
#include "engine/services/resources.h"

#include <gtest/gtest.h>

#include "engine/services/temp_dir.h"

using engine::Environment;
using engine::Resources;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  // Deal exists with two extensions and Exact with none, so that the order of the tries can be
  // seen.
  ResourcesTest() {
    dir_.Write("game/assets/config/game.json", R"({"title": "Bluff"})");
    dir_.Write("game/assets/FX/ButtonTap.ogg", "ogg bytes");
    dir_.Write("game/assets/FX/Deal.wav", "wav bytes");
    dir_.Write("game/assets/FX/Deal.ogg", "ogg deal");
    dir_.Write("game/assets/FX/Exact", "no extension");
    dir_.Write("game/secret.txt", "outside the root");
  }
  fs::path Root() const { return dir_ / "game" / "assets"; }

  testsupport::TempDir dir_;
  // Built after dir_, which Root() uses, but before the constructor body writes the files.
  // Resources therefore has to accept a root that does not exist yet.
  Resources resources_{Root(), {".wav", ".ogg", ".json"}};
};

TEST_F(ResourcesTest, APathWithoutExtensionTriesTheListInOrder) {
  EXPECT_EQ(resources_.Resolve("FX/ButtonTap"), Root() / "FX" / "ButtonTap.ogg");
  EXPECT_EQ(resources_.Resolve("FX/Deal"), Root() / "FX" / "Deal.wav");  // .wav is listed first
  EXPECT_EQ(resources_.Resolve("FX/Exact"), Root() / "FX" / "Exact");    // exact name first
  EXPECT_EQ(resources_.Resolve("FX/Deal.ogg"), Root() / "FX" / "Deal.ogg");
  EXPECT_EQ(resources_.Resolve("FX/Missing"), std::nullopt);
  EXPECT_EQ(resources_.Resolve("FX"), std::nullopt);  // a folder is not a resource
}

TEST_F(ResourcesTest, LoadsTextAndBytes) {
  EXPECT_EQ(resources_.LoadText("config/game"), R"({"title": "Bluff"})");
  auto bytes = resources_.LoadBytes("FX/ButtonTap");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()), "ogg bytes");
  EXPECT_TRUE(resources_.Exists("FX/Deal"));
  EXPECT_FALSE(resources_.Exists("FX/Nothing"));
  EXPECT_EQ(resources_.LoadText("FX/Nothing"), std::nullopt);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreRefused) {
  // This names a real file inside the root, so it is refused for being absolute and not for being
  // missing.
  const std::string absolute = (Root() / "FX" / "Deal.wav").string();
  // Some of these would stay inside the root, such as "FX/..", "FX//Deal" and "./FX/Deal". Empty,
  // "." and ".." parts are refused wherever they lead.
  for (const std::string& path :
       {std::string("../secret"), std::string("FX/../../secret"), std::string("FX/.."), absolute,
        std::string(""), std::string("FX//Deal"), std::string("./FX/Deal"), std::string("FX\\Deal"),
        std::string("FX/Deal/")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::IsValidPath(path));
    EXPECT_EQ(resources_.Resolve(path), std::nullopt);
    EXPECT_EQ(resources_.LoadText(path), std::nullopt);
  }
  EXPECT_TRUE(Resources::IsValidPath("FX/Deal"));
  EXPECT_TRUE(Resources::IsValidPath("a..b/c"));  // dots inside a name are fine
}

TEST_F(ResourcesTest, ASymbolicLinkOutOfTheRootIsNotFollowed) {
  // The test asks for Leak.txt by its full name, because .txt is not in the extension list and a
  // shorter name would fail for that reason alone.
  fs::create_symlink(dir_ / "game" / "secret.txt", Root() / "FX" / "Leak.txt");
  fs::create_symlink(Root() / "FX" / "Deal.wav", Root() / "FX" / "Alias.wav");
  EXPECT_EQ(resources_.LoadText("FX/Leak.txt"), std::nullopt);
  EXPECT_EQ(resources_.LoadText("FX/Alias"), "wav bytes");  // links inside the root are fine
}

TEST_F(ResourcesTest, RegisteredTextWinsOverFilesAndIsCheckedToo) {
  // Registered under the name without extension, the same one that otherwise resolves to
  // config/game.json.
  resources_.RegisterText("config/game", R"({"title": "Test"})");
  resources_.RegisterText("only/in/memory", "hello");
  EXPECT_EQ(resources_.LoadText("config/game"), R"({"title": "Test"})");
  EXPECT_EQ(resources_.LoadText("only/in/memory"), "hello");
  EXPECT_TRUE(resources_.Exists("only/in/memory"));
  EXPECT_THROW(resources_.RegisterText("../escape", "x"), std::invalid_argument);
}

TEST_F(ResourcesTest, TheRootIsTheFirstAssetsFolderWithConfigAboveAStartFolder) {
  // The search climbs from bluff through apps to build, passes over build/assets because it has no
  // config, and finds game/assets one level higher.
  const fs::path deep = dir_ / "game" / "build" / "apps" / "bluff";
  fs::create_directories(deep);
  fs::create_directories(dir_ / "game" / "build" / "assets");  // no config: not a root
  EXPECT_EQ(Resources::FindRoot({}, {deep}), fs::canonical(Root()));
  EXPECT_EQ(Resources::FindRoot({}, {dir_ / "nowhere", deep}), fs::canonical(Root()));
}

TEST_F(ResourcesTest, TheEnvironmentVariableNamesTheRootDirectly) {
  // The game folder has no config directly inside it, so a root named by the variable is taken
  // without that check.
  const Environment env = {{"BLUFF_ASSETS", (dir_ / "game").string()}};
  EXPECT_EQ(Resources::FindRoot(env, {Root()}), dir_ / "game");
  const Environment missing = {{"BLUFF_ASSETS", (dir_ / "none").string()}};
  // A variable naming a missing folder gives no root at all, even though the start folder would
  // have led to one.
  EXPECT_EQ(Resources::FindRoot(missing, {Root()}), std::nullopt);
}

}  // namespace
