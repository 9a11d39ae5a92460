/*
 * Text enters one character at a time through Append(), whether typed or set by SetText(), so the
 * content rules and the limit hold for both. Selection drives editing: OnSelect() opens an edit,
 * and losing the selection or being disabled closes it through EndEdit(). After a change Refresh()
 * updates the shown text and the placeholder before listeners are told.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Splits UTF-8 into characters; each visit gets one complete sequence.
template <class Visit>
void ForEachCharacter(std::string_view s, Visit visit) {
  size_t i = 0;
  while (i < s.size()) {
    size_t end = i + 1;
    while (end < s.size() && IsContinuation(static_cast<unsigned char>(s[end]))) ++end;
    visit(s.substr(i, end - i));
    i = end;
  }
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char ToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return n;
}

bool InputField::Append(std::string_view ch) {
  if (ch.empty()) return false;
  const char first = ch.front();
  const bool ascii = static_cast<unsigned char>(first) < 0x80;
  if (ascii && (first < 0x20 || first == 0x7f)) return false;  // control characters
  // Counts characters, not bytes; a limit of zero or less means none.
  if (characterLimit > 0 && Utf8Length(text) >= static_cast<size_t>(characterLimit)) return false;
  const char last = text.empty() ? '\0' : text.back();
  std::string accepted(ch);
  switch (contentType) {
    case ContentType::Standard:
      break;
    case ContentType::IntegerNumber:
      if (!(IsDigit(first) || (first == '-' && text.empty()))) return false;
      break;
    case ContentType::Alphanumeric:
      if (!(ascii && (IsDigit(first) || IsAsciiLetter(first)))) return false;
      break;
    case ContentType::Name: {
      // A space or apostrophe is taken only after a letter, and only a space starts a new capital:
      // "mary  o'NEIL" with two spaces becomes "Mary O'neil" with one.
      const bool after_letter = !text.empty() && last != ' ' && last != '\'';
      if (first == ' ' || first == '\'') {
        if (!after_letter) return false;
      } else if (ascii) {
        if (!IsAsciiLetter(first)) return false;
        accepted[0] = (text.empty() || last == ' ') ? ToUpper(first) : ToLower(first);
      }  // other scripts' letters are taken as they come
      break;
    }
  }
  text += accepted;
  return true;
}

// Refused characters are dropped and the rest kept: "12a3" in an IntegerNumber field gives "123".
void InputField::SetTextWithoutNotify(const std::string& value) {
  text.clear();
  ForEachCharacter(value, [this](std::string_view ch) { Append(ch); });
  Refresh();
}

void InputField::SetText(const std::string& value) {
  const std::string before = text;
  SetTextWithoutNotify(value);
  // Compared after filtering, so a value that reduces to the old text notifies nobody.
  if (text != before) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (EventSystem* events = EventSystem::Current())
    events->SetSelectedGameObject(gameObject());
  else
    OnSelect();
}

void InputField::DeactivateInputField() {
  EventSystem* events = EventSystem::Current();
  if (events && events->currentSelected() == gameObject())
    events->SetSelectedGameObject(nullptr);  // deselecting ends the edit
  else
    EndEdit();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  if (IsInteractable()) editing_ = true;
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  EndEdit();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  EndEdit();
}

void InputField::EndEdit() {
  if (!editing_) return;
  // Cleared before the listeners run, so that one of them deactivating the field does not report
  // the end again.
  editing_ = false;
  onEndEdit.Invoke(text);
}

void InputField::OnKeyInput(Key key) {
  if (!editing_) return;
  if (key == Key::Enter) {
    DeactivateInputField();
  } else if (key == Key::Backspace && !text.empty()) {
    // Steps back over continuation bytes to remove a whole character: in "aé", three bytes, `cut`
    // goes from 2 to 1 and "a" remains.
    size_t cut = text.size() - 1;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
    text.erase(cut);
    Refresh();
    onValueChanged.Invoke(text);
  }
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!editing_) return;
  // Listeners are told after each accepted character, not once for the whole string.
  ForEachCharacter(utf8, [this](std::string_view ch) {
    if (!Append(ch)) return;
    Refresh();
    onValueChanged.Invoke(text);
  });
}

void InputField::Refresh() {
  if (Text* shown = textComponent.get()) shown->text = text;
  if (Graphic* hint = placeholder.get()) hint->SetEnabled(text.empty());
}

}  // namespace engine
