// Control characters come in with a paste (typed, the fields drop them).
// What a one-line field keeps of a paste is its platform's rule; a message
// names what the field holds whole, whatever it holds, a NUL included.

#include "tests/support/Form1Fixture.h"

namespace {

// Line breaks as browsers take them into a one-line field: one at the end
// dropped, the others made blanks. Every other character stays.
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

// Whether a field holds a paste as some platform's fields keep it: all of
// it (Qt), its line breaks as blanks (browsers), or the part before the
// first line break, where clipboard text also ends at a NUL (Windows).
bool keptAsAPlatformKeepsAPaste(const std::string& held, const std::string& pasted)
{
    if (lineBreaksAsBlanks(held) == lineBreaksAsBlanks(pasted))
        return true;
    return pasted.compare(0, held.size(), held) == 0 && held.size() < pasted.size() &&
           (pasted[held.size()] == '\0' || pasted[held.size()] == '\n' || pasted[held.size()] == '\r');
}

class ControlCharacters : public Form1Test {};

TEST_F(ControlCharacters, MessageNamesThePastedTextWhole)
{
    using namespace std::string_literals;
    // Whatever a platform keeps of them, none of these is a number.
    for (const std::string& text : {"\0"s, "x\0002"s, "q\n\t"s, "\t4"s, "a\r\nb"s, "\x7F"s, "\x1B[2J"s}) {
        paste(Form1->ComboBox3, text);
        const std::string held = Form1->ComboBox3->Text;
        ASSERT_TRUE(keptAsAPlatformKeepsAPaste(held, text)) << "the field did not take the paste";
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
