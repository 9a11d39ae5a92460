#pragma once
// A one-line text entry. A press on it gives it the focus (through the event system's
// selection); typed text is appended at the end and Backspace removes the last character.
// Enter, a press elsewhere, or the field going away ends the edit: onEndEdit fires once per edit.
// Content types filter what can be typed; characterLimit counts characters, not bytes.
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable, public ITextInputHandler {
 public:
  enum class ContentType {
    Standard,       // anything printable
    IntegerNumber,  // digits, and '-' as the first character
    Alphanumeric,   // ASCII letters and digits
    Name            // letters, single spaces and apostrophes; each word capitalised
  };

  std::string text;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;        // 0: no limit
  WeakRef<Text> textComponent;   // shows the text, when set
  WeakRef<Graphic> placeholder;  // enabled while the text is empty, when set
  Event<void(const std::string&)> onValueChanged;
  Event<void(const std::string&)> onEndEdit;

  // Replaces the text (filtered and cut to the limit like typing) and fires onValueChanged.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return editing_; }
  // Takes the focus (selects the field) / gives it up, ending the edit.
  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect() override;
  void OnDeselect() override;
  void OnKeyInput(Key key) override;
  void OnTextInput(const std::string& utf8) override;

 protected:
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void OnDisable() override;

 private:
  // Appends one character (a UTF-8 sequence) when the content type and limit allow it.
  bool Append(std::string_view character);
  void EndEdit();
  void Refresh();

  bool editing_ = false;
};

// The number of characters (UTF-8 code points) of a string.
size_t Utf8Length(std::string_view s);

}  // namespace engine
