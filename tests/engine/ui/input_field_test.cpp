/*
 * Types into text fields through simulated taps, text and key input, and checks the resulting
 * text, focus and notifications. A field has to be tapped before typed text reaches it; the text
 * is then filtered character by character, with one change event for each accepted one. An edit
 * ends once, on Enter, a press elsewhere, hiding or a direct call. The fixture collects change and
 * end events of all its fields as "name:text", so tests can check which field raised them and in
 * what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "support/ui_helpers.h"

using engine::GameObject;
using engine::InputField;
using engine::Key;
using engine::Rect;
using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::CreateRect;

namespace {

class InputFieldTest : public testsupport::UiTest {
 protected:
  // The handlers keep the name as a bare pointer, so it must live as long as the field. String
  // literals do.
  InputField* MakeField(const char* name, Rect rect) {
    GameObject* o = CreateRect(name, rect);
    o->AddComponent<engine::Image>();
    auto* field = o->AddComponent<InputField>();
    subs_.push_back(field->onValueChanged.Subscribe(
        [this, name](const std::string& v) { changes.push_back(std::string(name) + ":" + v); }));
    subs_.push_back(field->onEndEdit.Subscribe(
        [this, name](const std::string& v) { ends.push_back(std::string(name) + ":" + v); }));
    return field;
  }
  void Type(const std::string& utf8) {
    events().QueueText(utf8);
    Frame();
  }
  // Down and up are queued together and handled within a single frame.
  void Press(Key key) {
    events().QueueKeyDown(key);
    events().QueueKeyUp(key);
    Frame();
  }

  std::vector<std::string> changes, ends;

 private:
  std::vector<engine::Subscription> subs_;
};

struct TypingCase {
  const char* what;
  InputField::ContentType type;
  // Zero means no limit. Otherwise it counts characters, not bytes.
  int limit;
  std::string typed;
  std::string expected;
};

void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.what;
}

class TypingTest : public InputFieldTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, KeepsOnlyWhatTheContentTypeAndLimitAllow) {
  InputField* field = MakeField("f", {100, 100, 300, 50});
  field->contentType = GetParam().type;
  field->characterLimit = GetParam().limit;
  TapAt({150, 120});
  ASSERT_TRUE(field->isFocused());
  Type(GetParam().typed);
  // The count below also proves that dropped characters raise no event: "12a3.5" becomes "1235"
  // with four changes, not six.
  EXPECT_EQ(field->text, GetParam().expected);
  // One change per accepted character.
  EXPECT_EQ(changes.size(), engine::Utf8Length(GetParam().expected));
}

using CT = InputField::ContentType;
// A minus is accepted only as the first character, so "--7" keeps one, and it uses up part of the
// limit: "-1234" with limit 3 gives "-12". The accented case keeps three characters in five bytes.
// Names start each word with a capital and lower the rest, merge double spaces and do not treat an
// apostrophe as the start of a word.
INSTANTIATE_TEST_SUITE_P(
    Content, TypingTest,
    ::testing::Values(TypingCase{"integer drops letters", CT::IntegerNumber, 0, "12a3.5", "1235"},
                      TypingCase{"integer leading minus", CT::IntegerNumber, 0, "-42", "-42"},
                      TypingCase{"integer inner minus", CT::IntegerNumber, 0, "4-2", "42"},
                      TypingCase{"integer double minus", CT::IntegerNumber, 0, "--7", "-7"},
                      TypingCase{"integer with limit", CT::IntegerNumber, 3, "-1234", "-12"},
                      TypingCase{"standard limit", CT::Standard, 4, "abcdef", "abcd"},
                      TypingCase{"limit counts characters", CT::Standard, 3, "\xC3\xA9t\xC3\xA9s",
                                 "\xC3\xA9t\xC3\xA9"},
                      TypingCase{"standard drops control codes", CT::Standard, 0, "a\tb\nc", "abc"},
                      TypingCase{"alphanumeric", CT::Alphanumeric, 0, "a-b_c 1!\xC3\xA9", "abc1"},
                      TypingCase{"name capitalises words", CT::Name, 0, "jOHN o'neil  smith",
                                 "John O'neil Smith"},
                      TypingCase{"name cannot start with a space", CT::Name, 0, " 'ann3", "Ann"}));

TEST_F(InputFieldTest, BackspaceRemovesTheLastCharacterEvenWhenItIsMultiByte) {
  InputField* field = MakeField("f", {100, 100, 300, 50});
  TapAt({150, 120});
  // The euro sign takes three bytes but is one character, so it arrives as one change and one
  // Backspace removes it whole.
  Type("a\xE2\x82\xAC");  // a€
  Press(Key::Backspace);
  EXPECT_EQ(field->text, "a");
  Press(Key::Backspace);
  Press(Key::Backspace);  // nothing left: no change
  EXPECT_EQ(field->text, "");
  EXPECT_THAT(changes, ElementsAre("f:a", "f:a\xE2\x82\xAC", "f:a", "f:"));
}

TEST_F(InputFieldTest, TextIsIgnoredUntilTheFieldIsPressed) {
  InputField* field = MakeField("f", {100, 100, 300, 50});
  Type("abc");
  EXPECT_EQ(field->text, "");
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, TypingGoesOnlyToTheFocusedField) {
  InputField* a = MakeField("a", {100, 100, 300, 50});
  InputField* b = MakeField("b", {100, 200, 300, 50});
  TapAt({150, 220});
  Type("xy");
  EXPECT_EQ(a->text, "");
  EXPECT_EQ(b->text, "xy");
  TapAt({150, 120});  // moving the focus ends b's edit
  Type("z");
  EXPECT_EQ(a->text, "z");
  // Only "b" has ended. The edit in "a" is still open when the test finishes.
  EXPECT_THAT(ends, ElementsAre("b:xy"));
}

// Declared ahead because EndCase takes the fixture in its function pointer, while the fixture
// itself needs EndCase as its parameter type.
class EndEditTest;
struct EndCase {
  const char* what;
  void (*end)(EndEditTest& test, InputField* field);
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.what;
}

// The using lines make these helpers public, since the lambdas in the case table are not members
// of the fixture.
class EndEditTest : public InputFieldTest, public ::testing::WithParamInterface<EndCase> {
 public:
  using InputFieldTest::Frame;
  using InputFieldTest::Press;
  using InputFieldTest::TapAt;
};

TEST_P(EndEditTest, FiresOnEndEditOnceWithTheText) {
  InputField* field = MakeField("f", {100, 100, 300, 50});
  TapAt({150, 120});
  Type("17");
  GetParam().end(*this, field);
  // Whatever follows does not end it again.
  Press(Key::Enter);
  // Enter and an outside press would each end an edit that was still open, so a second entry in
  // ends would show that the first ending was incomplete.
  TapAt({900, 600});
  Frame();
  EXPECT_THAT(ends, ElementsAre("f:17")) << GetParam().what;
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(events().currentSelected(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndEditTest,
    ::testing::Values(EndCase{"enter", [](EndEditTest& t, InputField*) { t.Press(Key::Enter); }},
                      EndCase{"press elsewhere",
                              [](EndEditTest& t, InputField*) {
                                t.TapAt({900, 600});
                              }},
                      EndCase{
                          "field hidden",
                          [](EndEditTest&, InputField* f) { f->gameObject()->SetActive(false); }},
                      EndCase{"deactivated by code",
                              [](EndEditTest&, InputField* f) { f->DeactivateInputField(); }}));

// If the second press dropped the focus and took it again, ends would contain "f:1".
TEST_F(InputFieldTest, PressingTheFocusedFieldAgainKeepsTheEditGoing) {
  InputField* field = MakeField("f", {100, 100, 300, 50});
  TapAt({150, 120});
  Type("1");
  TapAt({160, 120});
  Type("2");
  EXPECT_EQ(field->text, "12");
  EXPECT_THAT(ends, IsEmpty());
}

TEST_F(InputFieldTest, ANonInteractableFieldCannotTakeTheFocus) {
  InputField* field = MakeField("f", {100, 100, 300, 50});
  field->interactable = false;
  TapAt({150, 120});
  Type("1");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text, "");
}

TEST_F(InputFieldTest, ShowsItsTextAndThePlaceholderOnlyWhileEmpty) {
  InputField* field = MakeField("f", {100, 100, 300, 50});
  auto* shown =
      CreateRect("text", {0, 0, 300, 50}, field->gameObject())->AddComponent<engine::Text>();
  auto* hint =
      CreateRect("hint", {0, 0, 300, 50}, field->gameObject())->AddComponent<engine::Text>();
  field->textComponent = shown;
  field->placeholder = hint;
  // The placeholder was assigned after the field was created; the check follows one frame later.
  // The SetText checks further down need no frame.
  Frame();
  EXPECT_TRUE(hint->enabled());
  field->SetText("-5x");
  EXPECT_EQ(shown->text, "-5x");
  EXPECT_FALSE(hint->enabled());
  EXPECT_THAT(changes, ElementsAre("f:-5x"));
  field->contentType = InputField::ContentType::IntegerNumber;
  // Text set by code passes the content filter as well, so the "x" is dropped. The change count
  // stays at 1 because this setter raises no event.
  field->SetTextWithoutNotify("-5x");
  EXPECT_EQ(field->text, "-5");
  EXPECT_EQ(changes.size(), 1u);
}

}  // namespace
