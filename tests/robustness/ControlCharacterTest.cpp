// Control characters come in with a paste (typed, the fields drop them). A
// message names the text whole, whatever it holds, a NUL included.

#include "tests/support/Form1Fixture.h"

namespace {

// A one-line field takes a pasted line break as its platform's fields do:
// some keep it, browsers drop one at the end and make the others blanks.
// Either way every other character stays.
std::string lineBreaksAsBlanks(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::string blanked;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        blanked += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    }
    return blanked;
}

class ControlCharacters : public Form1Test {};

TEST_F(ControlCharacters, MessageNamesThePastedTextWhole)
{
    using namespace std::string_literals;
    for (const std::string& text : {"\0"s, "1\0002"s, "3\n\t"s, "\t4"s, "5\r\n6"s, "\x7F"s, "\x1B[2J"s}) {
        paste(Form1->ComboBox3, text);
        const std::string held = Form1->ComboBox3->Text;
        ASSERT_EQ(lineBreaksAsBlanks(held), lineBreaksAsBlanks(text)) << "the field did not take the paste";
        press(Form1->Button2);
        paste(Form1->Edit1, text);
        ASSERT_EQ(Form1->Edit1->Text.get(), held) << "two fields took the same paste differently";
        press(Form1->Button1);

        const std::string named = notAnInteger(held);
        const auto shown = messages.takeTexts();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], named) << "listing";
        EXPECT_EQ(shown[1], poli ? prompt : named) << "recording";
        type(Form1->Edit1, "1");
    }
}

} // namespace
