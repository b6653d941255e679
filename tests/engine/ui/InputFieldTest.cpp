/*
 * Types into an input field through simulated input and checks the stored text, the shown label
 * and the end-of-edit calls. The fixture wires a field to a child label, limits it to five
 * characters and collects each finished text in a list. Tests focus the field with a tap, send
 * characters or keys with frames in between, and end editing by Return, by a press elsewhere or by
 * deactivating the object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::KeyCode;
using engine::ui::InputField;

class InputFieldTest : public uitest::UiTest {
 protected:
  InputField* field = nullptr;
  engine::ui::Text* label = nullptr;
  std::vector<std::string> ended;

  void SetUp() override {
    engine::GameObject& go = Element("Name", {0.f, 0.f}, {600.f, 80.f});
    go.AddComponent<engine::ui::Image>();
    field = go.AddComponent<InputField>();
    label = Element("Text", go, {0.f, 0.f}).AddComponent<engine::ui::Text>();
    label->raycastTarget = false;
    field->textComponent = label;
    field->characterLimit = 5;
    field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
  }
  void Type(std::string_view text) {
    input.AddText(text);
    world.Frame();
  }
  // The release gets its own frame, so that a later press of the same key is seen as a new one.
  void Key(KeyCode key) {
    input.SetKey(key, true);
    world.Frame();
    input.SetKey(key, false);
    world.Frame();
  }
};

TEST_F(InputFieldTest, LimitCountsLettersForSetAndTypedText) {
  // Nine characters are cut to five, the four letters and the space. Those five take nine bytes of
  // UTF-8, so the limit is not a byte count.
  field->SetText("سلام دنیا");
  EXPECT_EQ(field->text(), "سلام ");
  EXPECT_EQ(label->text, engine::text::Shape("سلام "));
  field->SetText("");
  Tap(Screen({0.f, 0.f}));
  EXPECT_TRUE(field->isFocused());
  Type("abc");
  Type("defg");
  EXPECT_EQ(field->text(), "abcde");
  Key(KeyCode::Backspace);
  Type("\b");
  EXPECT_EQ(field->text(), "abc");
  EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, EditingEndsWithReturnOrAPressElsewhere) {
  Tap(Screen({0.f, 0.f}));
  Type("Ali");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Ali"}));
  Type("x");  // typing without focus changes nothing
  EXPECT_EQ(field->text(), "Ali");

  engine::GameObject& other = Element("Ok", {0.f, 300.f});
  other.AddComponent<engine::ui::Image>();
  int clicks = 0;
  other.AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
  Tap(Screen({0.f, 0.f}));
  Type("!");
  // One tap does both: it ends the edit and clicks the button.
  Tap(Screen({0.f, 300.f}));
  EXPECT_EQ(ended, (std::vector<std::string>{"Ali", "Ali!"}));
  EXPECT_EQ(clicks, 1);

  Tap(Screen({0.f, 0.f}));
  field->gameObject().SetActive(false);  // ends editing without the call
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
