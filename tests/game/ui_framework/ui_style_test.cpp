/*
 * Covers the path from style data to a widget: JSON is parsed into a UIStyleLibrary, a named style
 * holds an ordered list of entries, and the current skin's index picks the entry a widget shows.
 * Parse errors must name both the source and the exact field. The skin tests swap in a temporary
 * configuration folder for each index and put the real one back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/ui/image.h"
#include "game/config/config_error.h"
#include "game/config/config_resources.h"
#include "game/config/game_skin_data.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_image.h"
#include "game/ui/ui_style_library.h"
#include "ui_framework_fixture.h"

namespace {

namespace fs = std::filesystem;
using MarloUiFramework::ParseColor;
using MarloUiFramework::UIStyleLibrary;

TEST(UIStyleLibraryTest, GameStylesLoadAndNameTheirPictures) {
  const UIStyleLibrary& library = UIStyleLibrary::Default();
  auto green = library.button("green");
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->allStyles().front().sprite, "UI/button_green");
  EXPECT_NE(library.text("title"), nullptr);
  EXPECT_EQ(library.button("no such style"), nullptr);
}

TEST(UIStyleLibraryTest, EntriesKeepTheirOrderAndDefaults) {
  const auto library = UIStyleLibrary::Parse(
      nlohmann::json::parse(R"({"buttons": {"b": [{"sprite": "UI/a", "pressedColor": "#FF000080"},
                                                  {"buttonHeight": 50}]}})"),
      "test");
  const auto& entries = library.button("b")->allStyles();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].sprite, "UI/a");
  // The last two hex digits are the alpha: 80 is 128, giving 128/255, about 0.5.
  EXPECT_EQ(entries[0].pressedColor, (engine::Color{1, 0, 0, 128 / 255.f}));
  EXPECT_FLOAT_EQ(entries[1].buttonHeight, 50);
  // The second entry names only its height, so the tap sound must come from the defaults and not
  // from the entry before it.
  EXPECT_EQ(entries[1].buttonTapAudioClip, bluff::AudioClips::ButtonTap);
}

// A style document that must be refused, paired with the text that leads its author to the
// mistake.
struct BadStyle {
  const char* json;
  const char* names;  // what the error message must point at
};
void PrintTo(const BadStyle& c, std::ostream* os) {
  *os << c.json;
}

class UIStyleLibraryErrorTest : public ::testing::TestWithParam<BadStyle> {};

TEST_P(UIStyleLibraryErrorTest, NamesTheFaultyField) {
  try {
    UIStyleLibrary::Parse(nlohmann::json::parse(GetParam().json), "styles.json");
    // Reached only if Parse accepts the document. FAIL records the failure and returns without
    // throwing, so the handler below does not see it.
    FAIL() << "accepted " << GetParam().json;
  } catch (const bluff::ConfigError& e) {
    // The expected text is a path through the document: buttons.b[0].normalColor is the group, the
    // style name, the entry's index and the field. Cases where the group or the whole list is
    // wrong stop at that level.
    EXPECT_NE(std::string(e.what()).find(GetParam().names), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("styles.json"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, UIStyleLibraryErrorTest,
    ::testing::Values(
        BadStyle{R"({"buttons": {"b": [{"normalColor": "red"}]}})", "buttons.b[0].normalColor"},
        BadStyle{R"({"buttons": {"b": [{"colour": "#FFFFFF"}]}})", "buttons.b[0].colour"},
        BadStyle{R"({"texts": {"t": [{"fontSize": "big"}]}})", "texts.t[0].fontSize"},
        BadStyle{R"({"texts": {"t": [{"fontStyle": "Heavy"}]}})", "texts.t[0].fontStyle"},
        BadStyle{R"({"buttons": {"b": [{"buttonTapAudioClip": "Boom"}]}})", "buttonTapAudioClip"},
        BadStyle{R"({"buttons": {"b": []}})", "buttons.b"},
        BadStyle{R"({"labels": {}})", "labels"}));

TEST(ParseColorTest, ReadsHexAndRefusesTheRest) {
  EXPECT_EQ(ParseColor("#FFFFFF"), engine::Color::White());
  EXPECT_EQ(ParseColor("#00000000"), engine::Color::Clear());
  EXPECT_FALSE(ParseColor("FFFFFF"));
  EXPECT_FALSE(ParseColor("#FFF"));
  EXPECT_FALSE(ParseColor("#GG0000"));
}

// A configuration folder with three skins, using the skin at `index`.
class SkinIndexTest : public uitest::UiFrameworkTest, public ::testing::WithParamInterface<int> {
 protected:
  SkinIndexTest() {
    // The process id keeps test processes running at the same time out of each other's folders.
    // Within one process the instances run in turn, and the destructor removes the folder before
    // the next one creates it.
    dir_ = fs::temp_directory_path() / ("bluff-ui-skins-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "game_skins");
    fs::create_directories(dir_ / "game_data");
    const auto real = bluff::ConfigResources::LocateFromProcess().dir();
    fs::copy_file(real / "game_data" / "bluff.json", dir_ / "game_data" / "bluff.json",
                  fs::copy_options::overwrite_existing);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the resources below are read.
    std::ofstream(dir_ / "game_skins" / "skins.json")
        << R"({"gameUIStates": [], "gameWindowTypes": [], "skinIndex": )" << GetParam()
        << R"(, "skins": [{"gameData": "game_data/bluff.json"}, {"gameData": "game_data/bluff.json"},
                          {"gameData": "game_data/bluff.json"}]})";
    bluff::GameSkinData::UseResources(bluff::ConfigResources(dir_));
  }
  ~SkinIndexTest() override {
    // The resources are set for the whole process, so the real ones go back before the folder is
    // deleted; otherwise later tests would look for files that are gone.
    bluff::GameSkinData::UseResources(bluff::ConfigResources::LocateFromProcess());
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_P(SkinIndexTest, WidgetUsesTheEntryOfTheCurrentSkinOrStaysUnstyled) {
  auto style = std::make_shared<MarloUiFramework::UIImageStyle>();
  style->SetAllStyles(
      {{"UI/panel", engine::Color::White()}, {"UI/panel_dark", engine::Color::Black()}});
  engine::GameObject* o = engine::GameObject::Create("Picture");
  auto* image = o->AddComponent<engine::Image>();
  // A picture of its own lets the test tell a widget left unstyled from one that was given an
  // entry.
  image->sprite = "UI/scene_picture";
  o->AddComponent<MarloUiFramework::UIImage>()->style = style;
  Frame();
  // Indexed by the skin: 0 and 1 have an entry, but 2 lies past the end of the two-entry style, so
  // the widget keeps the picture it had.
  const char* expected[] = {"UI/panel", "UI/panel_dark", "UI/scene_picture"};
  EXPECT_EQ(image->sprite, expected[GetParam()]);
}

TEST_P(SkinIndexTest, SkinCleanerForcesTheFirstEntry) {
  // With this switch on, the first entry is used for all three indices, including 2, which has no
  // entry of its own.
  bluff::Game::useGameSkinCleaner = true;
  auto style = std::make_shared<MarloUiFramework::UIImageStyle>();
  style->SetAllStyles(
      {{"UI/panel", engine::Color::White()}, {"UI/panel_dark", engine::Color::Black()}});
  EXPECT_EQ(style->currentStyle(), &style->allStyles()[0]);
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinIndexTest, ::testing::Values(0, 1, 2));

}  // namespace
