// Control characters come in with a paste (typed, the fields drop them). A
// message names the text whole, whatever it holds, a NUL included.

#include "tests/support/Form1Fixture.h"

namespace {

class ControlCharacters : public Form1Test {};

TEST_F(ControlCharacters, MessageNamesThePastedTextWhole)
{
    using namespace std::string_literals;
    for (const std::string& text : {"\0"s, "1\0002"s, "3\n"s, "\t4"s, "5\r\n6"s, "\x7F"s, "\x1B[2J"s}) {
        paste(Form1->ComboBox3, text);
        ASSERT_EQ(Form1->ComboBox3->Text.get(), text) << "the field did not take the paste";
        press(Form1->Button2);
        paste(Form1->Edit1, text);
        press(Form1->Button1);

        const std::string named = notAnInteger(text);
        const auto shown = messages.takeTexts();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], named) << "listing";
        EXPECT_EQ(shown[1], poli ? prompt : named) << "recording";
        type(Form1->Edit1, "1");
    }
}

} // namespace
