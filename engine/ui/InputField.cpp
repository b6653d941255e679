/*
 * Stores the text as UTF-8 but edits it as decoded letters, so the limit and Backspace work on
 * code points. Changes go through Set, which cuts, stores, refreshes the display and optionally
 * notifies. Focus is kept both in focused_ and in UiSystem, and EndFocus clears the two together.
 */
#include "engine/ui/InputField.h"

#include "engine/text/Shape.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void InputField::Set(std::string_view text, bool notify) {
  std::u32string letters = text::DecodeUtf8(text);
  if (characterLimit > 0 && letters.size() > static_cast<size_t>(characterLimit)) {
    letters.resize(static_cast<size_t>(characterLimit));
  }
  std::string kept = text::EncodeUtf8(letters);
  // Compared after the cut, so typing into a full field raises no change event.
  if (kept == text_) return;
  text_ = std::move(kept);
  UpdateDisplay();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) { Set(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Set(text, false); }

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  UiSystem::Get().SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Focus ends before the listeners run, so they see isFocused() as false and can activate the
  // field again.
  EndFocus();
  onEndEdit.Invoke(text_);
}

void InputField::EndFocus() {
  focused_ = false;
  // Another field may already hold the focus; it is then left alone.
  if (UiSystem::Get().focusedField() == this) UiSystem::Get().SetFocus(nullptr);
}

void InputField::ProcessTyping(std::string_view typed, bool backspace, bool submit) {
  if (!focused_) return;
  std::u32string letters = text::DecodeUtf8(text_);
  bool ended = submit;
  for (char32_t c : text::DecodeUtf8(typed)) {
    if (c == U'\n' || c == U'\r') {
      ended = true;
      // Letters after a line break in the same frame are dropped.
      break;
    }
    if (c == U'\b') {
      if (!letters.empty()) letters.pop_back();
    } else if (c >= 0x20 && c != 0x7f) {
      letters.push_back(c);
    }
  }
  if (backspace && !letters.empty()) letters.pop_back();
  // Stored before editing ends, so onEndEdit receives this frame's letters, after any
  // onValueChanged.
  SetText(text::EncodeUtf8(letters));
  if (ended) DeactivateInputField();
}

void InputField::OnPointerDown(const PointerEventData&) { ActivateInputField(); }

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateDisplay();
}

void InputField::OnDisable() {
  // Quietly: the listeners may be going with the scene.
  if (focused_) EndFocus();
  Selectable::OnDisable();
}

void InputField::UpdateDisplay() {
  if (Text* label = textComponent.get()) label->text = text::Shape(text_);
  if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

}  // namespace engine::ui
