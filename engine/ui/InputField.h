#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// A one-line text entry. A press on it starts editing; typed text, Backspace and Return come
// from the input of the frame. Editing ends with Return or a press elsewhere, and then
// onEndEdit runs with the text; switching the field off ends it without the call (its
// listeners may be going with the scene). characterLimit (in letters, 0 for none) cuts every
// text, typed or set. The text component shows the shaped text, the
// placeholder shows while the text is empty.
class InputField : public Selectable, public PointerDownHandler {
 public:
  int characterLimit = 0;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // The frame's typing while focused (called by the interface).
  void ProcessTyping(std::string_view typed, bool backspace, bool submit);

  void OnPointerDown(const PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(std::string_view text, bool notify);
  void EndFocus();
  void UpdateDisplay();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine::ui
