// Texts far longer than a field holds. A field keeps the first 32767
// characters of a paste; the program answers what is left with its usual
// message and changes nothing.

#include "tests/support/Form1Fixture.h"
#include "tests/support/Utf8.h"

#include <functional>
#include <typeinfo>

namespace {

// The first n characters of a text, as the toolkits count them.
std::string firstCharacters(const std::string& text, int n)
{
    return firstUtf16Units(text, static_cast<std::size_t>(n));
}

std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

class LongText : public Form1Test {};

TEST_F(LongText, PastedMegabyteGetsTheUsualMessageAndChangesNothing)
{
    const std::string megabytes[] = {repeated("7", 1 << 20), repeated("x", 1 << 20), repeated("é", 1 << 20),
                                     repeated("-1 ", 1 << 20)};
    const struct {
        const char* name;
        std::function<void(const std::string&)> paste;
        std::function<std::string()> text;
        bool recording; // else listing
    } fields[] = {
        {"Edit1", [](const std::string& t) { paste(Form1->Edit1, t); }, [] { return Form1->Edit1->Text.get(); }, true},
        {"Edit2", [](const std::string& t) { paste(Form1->Edit2, t); }, [] { return Form1->Edit2->Text.get(); }, true},
        {"ComboBox2", [](const std::string& t) { paste(Form1->ComboBox2, t); },
         [] { return Form1->ComboBox2->Text.get(); }, true},
        {"ComboBox3", [](const std::string& t) { paste(Form1->ComboBox3, t); },
         [] { return Form1->ComboBox3->Text.get(); }, false},
    };

    for (const auto& field : fields) {
        for (const auto& megabyte : megabytes) {
            recordSquare("3", "4", "2");
            const std::string sentence = list("2");
            const TShape* shapeBefore = shapes[2];
            ASSERT_TRUE(messages.boxes().empty());

            field.paste(megabyte);
            const std::string kept = field.text();
            EXPECT_TRUE(kept == firstCharacters(megabyte, fieldCapacity))
                << field.name << " holds " << kept.size() << " bytes";
            press(field.recording ? Form1->Button1 : Form1->Button2);

            ASSERT_EQ(messages.boxes().size(), 1u) << field.name;
            const std::string expected = field.recording && poli ? prompt : notAnInteger(kept);
            EXPECT_TRUE(messages.boxes()[0].text == expected) << field.name << ": another message";
            messages.takeTexts();
            EXPECT_EQ(shapes[2], shapeBefore) << field.name;
            EXPECT_EQ(label5(), sentence) << field.name;
            for (int n : {1, 3, 4, 5})
                EXPECT_EQ(classInSlot(n), typeid(TShape)) << field.name << ": slot " << n;
        }
        // Back to what the next field's round starts from.
        type(Form1->ComboBox3, "2");
    }
}

} // namespace
