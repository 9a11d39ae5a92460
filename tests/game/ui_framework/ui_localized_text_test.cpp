/*
 * Checks that labels take their text from the current language and their size and font from a
 * style, and that both follow a language change. The language is shared by the whole program, so
 * the fixture sets it to English before each test and again afterwards. Most labels are put
 * together while inactive and then activated, so that style and key are ready when the components
 * are first enabled. The parameterized test covers the size rule without any localised key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "game/ui/localization.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_localized_text.h"
#include "game/ui/ui_text.h"
#include "ui_framework_fixture.h"

namespace {

using bluff::LanguageCode;
using bluff::LKeys;
using MarloUiFramework::UIText;
using MarloUiFramework::UITextStyle;

class LocalizedTextTest : public uitest::UiFrameworkTest {
 protected:
  LocalizedTextTest() {
    // The texts have to be loaded before a language is chosen and labels look up their keys.
    bluff::EnsureLocalizationLoaded();
    bluff::SetLanguage(LanguageCode::en);
    style_ = std::make_shared<UITextStyle>();
    // The size used for English; the other languages tested here get 30 - 5 = 25.
    style_->styles[0].fontSize = 30;
    style_->styles[0].uiFontAsset = "Fonts/DejaVuSans-Bold";
  }
  // Restores the shared language for the next test. This body runs before the base destructor
  // takes the engine down, so the labels' engine still exists during the change.
  ~LocalizedTextTest() override { bluff::SetLanguage(LanguageCode::en); }

  // A label with a styled UIText and a localised key.
  engine::Text* MakeLabel(LKeys key, bool override_localization = false) {
    engine::GameObject* o = engine::GameObject::Create("Label");
    // Kept inactive until style, override flag and key are set, so the first enable already sees
    // all three.
    o->SetActive(false);
    auto* text = o->AddComponent<engine::Text>();
    // Text and font that neither the style nor the language table supplies here, so a test can see
    // that they were replaced.
    text->text = "set by code";
    text->font = "Fonts/Code";
    auto* ui_text = o->AddComponent<UIText>();
    ui_text->style = style_;
    ui_text->overrideLocalization = override_localization;
    o->AddComponent<bluff::UILocalizedText>()->key = key;
    o->SetActive(true);
    return text;
  }

  std::shared_ptr<UITextStyle> style_;
};

TEST_F(LocalizedTextTest, LabelsFollowTheLanguageAtOnce) {
  engine::Text* settings = MakeLabel(LKeys::SETTINGS);
  engine::Text* cancel = MakeLabel(LKeys::CANCEL);
  EXPECT_EQ(settings->text, "Settings");
  EXPECT_EQ(settings->fontSize, 30);
  EXPECT_EQ(settings->font, "Fonts/DejaVuSans-Bold");

  bluff::SetLanguage(LanguageCode::de);
  // No frame runs between the language change and these checks: labels must update within the
  // SetLanguage call.
  EXPECT_EQ(settings->text, "Einstellungen");
  EXPECT_EQ(cancel->text, "Abbrechen");
  EXPECT_EQ(settings->fontSize, 25);
  EXPECT_EQ(cancel->fontSize, 25);

  bluff::SetLanguage(LanguageCode::en);
  EXPECT_EQ(settings->text, "Settings");
  EXPECT_EQ(settings->fontSize, 30);
}

TEST_F(LocalizedTextTest, OverriddenLabelKeepsItsTextButFollowsTheSize) {
  engine::Text* label = MakeLabel(LKeys::SETTINGS, true);
  // Set after the label was enabled, so the language change is what could overwrite it.
  label->text = "Player 7";
  label->font = "Fonts/DejaVuSansCondensed-Bold";
  bluff::SetLanguage(LanguageCode::fr);
  EXPECT_EQ(label->text, "Player 7");
  EXPECT_EQ(label->font, "Fonts/DejaVuSansCondensed-Bold") << "the font is code's too";
  // The override protects text and font but not the size, which still drops from 30 to 25.
  EXPECT_EQ(label->fontSize, 25);
}

TEST_F(LocalizedTextTest, HiddenLabelCatchesUpWhenShown) {
  engine::Text* label = MakeLabel(LKeys::SETTINGS);
  label->gameObject()->SetActive(false);
  bluff::SetLanguage(LanguageCode::it);
  EXPECT_EQ(label->text, "Settings") << "a hidden label is left alone";
  // The change made while the label was hidden is picked up on enabling, for the size as well as
  // the text.
  label->gameObject()->SetActive(true);
  EXPECT_EQ(label->text, "Impostazioni");
  EXPECT_EQ(label->fontSize, 25);
}

TEST_F(LocalizedTextTest, LabelWithoutAStyleGetsOnlyItsText) {
  engine::GameObject* o = engine::GameObject::Create("Plain");
  auto* text = o->AddComponent<engine::Text>();
  // Neither 30 nor 25, so a size taken from the style rule would be noticed.
  text->fontSize = 40;
  // The object is already active here, so the key arrives after the component was added; the
  // language change below then fills in the text.
  o->AddComponent<bluff::UILocalizedText>()->key = LKeys::CANCEL;
  bluff::SetLanguage(LanguageCode::es);
  EXPECT_EQ(text->text, "Cancelar");
  EXPECT_EQ(text->fontSize, 40);
}

struct SizeCase {
  LanguageCode language;
  int size;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << bluff::LanguageCodeName(c.language);
}

class StyledTextSizeTest : public LocalizedTextTest,
                           public ::testing::WithParamInterface<SizeCase> {};

TEST_P(StyledTextSizeTest, StyledSizeInEnglishFivePointsSmallerElsewhere) {
  // Chosen before the label exists, so the size has to be right on first enable, without a change
  // to react to.
  bluff::SetLanguage(GetParam().language);
  engine::GameObject* o = engine::GameObject::Create("Styled");
  o->SetActive(false);
  auto* text = o->AddComponent<engine::Text>();
  // Switched on deliberately, so that the check below proves the style turns it off.
  text->bestFit = true;
  o->AddComponent<UIText>()->style = style_;
  o->SetActive(true);
  EXPECT_EQ(text->fontSize, GetParam().size);
  EXPECT_FALSE(text->bestFit) << "the style decides the size";
}

// A label asked to fit its box keeps the style's size as its largest and shrinks from there.
TEST_F(LocalizedTextTest, ShrinkToFitKeepsTheStyledSizeAndFitsTheBox) {
  bluff::SetLanguage(bluff::LanguageCode::en);
  engine::GameObject* o = engine::GameObject::Create("Fitted");
  o->SetActive(false);
  auto* text = o->AddComponent<engine::Text>();
  auto* styled = o->AddComponent<UIText>();
  styled->style = style_;
  // Reverses the rule of the test above: with this flag the style leaves best fit on. It is set
  // before activation so that the first styling sees it.
  styled->shrinkToFit = true;
  o->SetActive(true);
  EXPECT_TRUE(text->bestFit);
  // Remembered to show that refreshing again doesn't shrink the size a second time.
  const int styledSize = text->fontSize;
  styled->Refresh();  // a later refresh (a language change) keeps it
  EXPECT_TRUE(text->bestFit);
  EXPECT_EQ(text->fontSize, styledSize);
}

// English is the baseline that keeps the full size; the other three each lose five points.
INSTANTIATE_TEST_SUITE_P(Languages, StyledTextSizeTest,
                         ::testing::Values(SizeCase{LanguageCode::en, 30},
                                           SizeCase{LanguageCode::fr, 25},
                                           SizeCase{LanguageCode::de, 25},
                                           SizeCase{LanguageCode::pt, 25}));

}  // namespace
