// Long random sessions in the real window: hundreds of user actions with
// texts of every kind, each followed by a check against a slot table kept
// here, apart from the program, from what the fields hold and the forms
// StrToInt accepts. The seed is in every failure; ROBUSTNESS_SEED sets the
// first session's seed and ROBUSTNESS_ACTIONS the length of a session.

#include "bench/Numbers.h"
#include "framework/runtime/Conversions.h"
#include "tests/robustness/ShapeLifetime.h"
#include "tests/support/Form1Fixture.h"
#include "tests/support/Utf8.h"
#include "tests/support/IntegerTextModel.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A setting of the environment, read whole; unset or empty, the fallback.
// A bad one fails the session before its first action, with the one line
// that says what the setting accepts.
std::optional<unsigned> fromEnvironment(const char* name, unsigned fallback, unsigned least, unsigned most)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return fallback;
    const auto number = checked::number(value, least, most);
    // ADD_FAILURE marks the test failed but does not leave the function, so the empty optional
    // still reaches the caller, which must check it before using the number.
    if (!number)
        ADD_FAILURE() << checked::refusal(name, value, least, most);
    return number;
}

// A text as a failure shows it: control characters escaped, huge ones cut.
std::string shown(const std::string& text)
{
    // The recursive call gets at most 24 bytes, so it never recurses again. A megabyte of x comes
    // out as 24 of them in quotes, then "... (1048576 bytes)".
    if (text.size() > 80)
        return shown(text.substr(0, 24)) + "... (" + std::to_string(text.size()) + " bytes)";
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of "é" are negative and would pass the test below 0x20.
        // As unsigned values they are 0x80 or more, and accented text stays readable in a failure.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// What a slot should hold.
struct Slot {
    enum class Kind { Placeholder, Square, Circle } kind = Kind::Placeholder;
    // For a recording this is the text of ComboBox2 as it stood, not the number read from it: " 3"
    // and "$3" both lead to slot 3 but leave different names.
    std::string name;
    // 64 bits hold the sums and products of 32-bit sides: 46341 * 46341 is 2147488281, already
    // past the largest 32-bit integer, and -2147483648 squared is 2 to the 62nd.
    std::int64_t a = 0; // a side, or the radius
    std::int64_t b = 0;
};

// Texts a user may type or paste, from a seeded generator.
class Texts {
public:
    // The standard fixes the output of mt19937_64, and the draws use a plain remainder instead of
    // a library distribution, so a seed gives the same draws with any standard library. An added,
    // removed or reordered draw changes every session after that point.
    explicit Texts(std::uint64_t seed) : random_(seed) {}

    // Gives 0 to n - 1; n must not be 0.
    std::uint64_t below(std::uint64_t n) { return random_() % n; }
    bool percent(unsigned p) { return below(100) < p; }
    template <class T>
    const T& oneOf(const std::vector<T>& choices)
    {
        // The choices must not be empty. The result refers into them, and with a braced list they
        // are a temporary that ends with the caller's statement, so callers copy the result.
        return choices[below(choices.size())];
    }

    // Integers of every accepted form, in and out of range, now and then
    // with something after them.
    std::string integer()
    {
        // The values sit on both sides of the signed and unsigned 32-bit limits; 46341 is the
        // smallest integer whose square exceeds 2147483647.
        static const std::vector<std::int64_t> interesting{
            0,     1,          2,          3,           4,           5,          6,          -1,         10,
            46341, 2147483647, 2147483648, -2147483648, -2147483649, 4294967295, 4294967296, 99999999999};
        // The other 40 percent are the low 32 bits of a draw read as a signed number, so they
        // spread over the whole 32-bit range.
        const std::int64_t value = percent(60) ? oneOf(interesting) : static_cast<std::int32_t>(random_());
        std::string text(percent(25) ? below(4) + 1 : 0, ' ');
        // Negating in unsigned arithmetic is defined for every value: -2147483648 becomes
        // 2147483648. The sign is written apart, ahead of the digits.
        const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
        if (value < 0)
            text += '-';
        else if (percent(15))
            text += '+';
        // The prefix follows the sign and the digits are those of the magnitude, so -10 may become
        // "-$a" or "-0x00A".
        if (percent(25)) {
            text += oneOf<std::string>({"$", "x", "X", "0x", "0X"});
            char digits[24];
            std::snprintf(digits, sizeof digits, percent(50) ? "%llx" : "%llX",
                          static_cast<unsigned long long>(magnitude));
            text += std::string(percent(20) ? below(3) + 1 : 0, '0') + digits;
        } else {
            text += std::string(percent(15) ? below(30) + 1 : 0, '0') + std::to_string(magnitude);
        }
        // An ending need not spoil the number: "e3" after "$1" makes "$1e3", which is 483. The
        // generator therefore promises nothing about its texts; what to expect is worked out from
        // the field afterwards.
        if (percent(8))
            text += oneOf<std::string>({" ", ",5", ".0", "e3", "x", "-"});
        return text;
    }

    // A slot number; mostly one of the five, so that recordings succeed.
    std::string slot() { return percent(75) ? std::to_string(below(5) + 1) : percent(50) ? integer() : odd(); }

    // What a length field gets.
    std::string number()
    {
        // below(2001) gives 0 to 2000, so this is -1000 to 1000, with negative lengths and zero
        // among them.
        if (percent(50))
            return std::to_string(static_cast<std::int64_t>(below(2001)) - 1000);
        return percent(60) ? integer() : odd();
    }

    // What the kind box gets.
    std::string kind()
    {
        return percent(60) ? oneOf<std::string>({"Kör", "Négyzet", "kör", "Négyzet ", " Kör", "Háromszög", ""}) : odd();
    }

    // Anything but a plain number.
    std::string odd()
    {
        switch (below(7)) {
        case 0:
            return std::string(below(3), ' ');
        case 1:
            return oneOf<std::string>(
                {"é", "ő", "Ű", "３", "٣", "😀", "3\u0301", "\u00A03", "\u22123", "१२", "ﬀ", "\u200B1", "1\u200F", "𝟙"});
        case 2:
            // The NUL is built with a count because a string made from the literal "\0" would end
            // before its first character.
            return oneOf<std::string>({"\t3", "3\n", std::string(1, '\0'), "1\x01", "\x7F", "\r\n", "2\x1B"});
        case 3: {
            std::string text;
            // The 95 characters from the blank to the tilde, the printable ones of ASCII. By
            // chance the result can be a plain number after all.
            for (auto n = below(12) + 1; n > 0; --n)
                text += static_cast<char>(' ' + below(95));
            return text;
        }
        case 4:
            return oneOf<std::string>({"egy", "öt", "1.5", "2,5", "1e3", "--1", "+-1", "0x", "$", "0x-1", "$ 1", "x1g",
                                       "$123456789", "- 3", "3 ", "1 2", "Négyzet", "Kör"});
        case 5: {
            // Code points from everywhere, astral ones included.
            std::string text;
            for (auto n = below(6) + 1; n > 0; --n) {
                // The last choice is drawn on each turn whether or not it is picked, so every code
                // point uses two draws.
                const char32_t c = oneOf<char32_t>({0xE9, 0x151, 0x3A9, 0x5D0, 0x627, 0x4E2D, 0xFFFD, 0xFEFF, 0x1F600,
                                                    0x10FFFD, static_cast<char32_t>(0x20 + below(0x60))});
                text += utf8(c);
            }
            return text;
        }
        default:
            return "";
        }
    }

    // Only pasted: far more than a field holds.
    std::string huge()
    {
        // Where a field keeps the first 32767 characters, the 3 after 50000 blanks or 100000 zeros
        // is cut off: the first leaves only blanks, the second only zeros, which is a valid length
        // but no slot.
        switch (below(6)) {
        case 0:
            return std::string(40000, '9');
        case 1:
            return std::string(1 << 20, 'x');
        case 2:
            return "1" + std::string(100000, '0');
        case 3:
            return std::string(50000, ' ') + "3";
        case 4:
            return std::string(100000, '0') + "3";
        default: {
            std::string text;
            for (int i = 0; i < 300000; ++i)
                text += "é";
            return text;
        }
        }
    }

private:
    std::mt19937_64 random_;
};

// Each round goes through three steps: next draws an action, its perform predicts the outcome into
// table_, label_ or expectedBoxes_ and then acts, and checkEverything compares the window and the
// shapes with the prediction. The model is never corrected from the program, so a difference stays
// visible.
class RandomSession : public Form1Test, public ::testing::WithParamInterface<unsigned> {
protected:
    struct Action {
        // Complete before perform runs, so the trace can name an action that fails midway.
        std::string description;
        std::function<void()> perform;
    };

    // Exactly one of edit and box is set, and the action picks its overload of type or paste by
    // that. The member pointer chooses the kind of text that suits the field.
    struct Field {
        const char* name;
        TEdit* edit;
        TComboBox* box;
        std::string (Texts::*text)();
    };

    void SetUp() override
    {
        Form1Test::SetUp();
        for (int n = 1; n <= 5; ++n)
            table_[n - 1] = {Slot::Kind::Placeholder, std::to_string(n)};
        // FormCreate has just replaced the slots of the session before.
        EXPECT_EQ(shapesLeftBehind(), "");
    }

    Action next(Texts& texts)
    {
        // Out of 100 rolls, 8 pick a kind, 7 pick a slot, 50 fill a field, 20 record and 15 list.
        const auto roll = texts.below(100);
        if (roll < 8) {
            const std::string item = texts.oneOf<std::string>({"Kör", "Négyzet"});
            return {"pick " + item + " in ComboBox1", [item] { pick(Form1->ComboBox1, item); }};
        }
        if (roll < 15) {
            TComboBox* box = texts.percent(50) ? Form1->ComboBox2 : Form1->ComboBox3;
            const std::string item = std::to_string(texts.below(5) + 1);
            return {"pick " + item + " in " + box->Name, [box, item] { pick(box, item); }};
        }
        if (roll < 65) {
            std::vector<Field> fields{{"ComboBox1", nullptr, Form1->ComboBox1, &Texts::kind},
                                      {"Edit1", Form1->Edit1, nullptr, &Texts::number},
                                      {"ComboBox2", nullptr, Form1->ComboBox2, &Texts::slot},
                                      {"ComboBox3", nullptr, Form1->ComboBox3, &Texts::slot}};
            // Only a field the user sees takes keys.
            if (Form1->Edit2->Visible)
                fields.push_back({"Edit2", Form1->Edit2, nullptr, &Texts::number});
            // Copied, and captured by value below, because the action runs after the vector and
            // this function's locals are gone.
            const Field field = texts.oneOf(fields);
            const bool pasted = texts.percent(20);
            const bool atEnd = pasted && texts.percent(30);
            // Huge texts come with a paste only, 8 percent of the pastes. The first test must stay
            // in front: it also decides whether a number is drawn at all.
            const std::string text = pasted && texts.percent(8) ? texts.huge() : (texts.*field.text)();
            const std::string how = !pasted ? "type " : atEnd ? "paste at the end " : "paste ";
            return {how + shown(text) + " into " + field.name, [field, text, pasted, atEnd] {
                        const PasteAt where = atEnd ? PasteAt::End : PasteAt::Replacing;
                        if (field.edit && pasted)
                            paste(field.edit, text, where);
                        else if (field.edit)
                            type(field.edit, text);
                        else if (pasted)
                            paste(field.box, text, where);
                        else
                            type(field.box, text);
                    }};
        }
        if (roll < 85)
            return {"press Új felvétele", [this] {
                        // The prediction has to read the fields as the press will find them, so it
                        // comes first.
                        expectRecording();
                        press(Form1->Button1);
                    }};
        return {"press Listázás", [this] {
                    expectListing();
                    press(Form1->Button2);
                }};
    }

    // What pressing "Új felvétele" should do, from the fields as they are.
    void expectRecording()
    {
        const std::string edit1 = Form1->Edit1->Text;
        const std::string edit2 = Form1->Edit2->Text;
        const std::string slotText = Form1->ComboBox2->Text;
        // Only item 1 makes a square. With a text that matches no item, such as "Háromszög", the
        // index is -1: a circle is expected and Edit2 is not read, though it is visible.
        const bool square = Form1->ComboBox1->ItemIndex == 1;

        const auto first = integerValueOf(edit1);
        const auto second = integerValueOf(edit2);
        const auto n = integerValueOf(slotText);
        // The order matters, as the message names the first text that fails: with "x" in Edit1 and
        // "y" in ComboBox2 it names "x". A hidden or ignored Edit2 never counts.
        const std::string* failing = !first ? &edit1 : square && !second ? &edit2 : !n ? &slotText : nullptr;
        if (failing) {
            expectedBoxes_.push_back(
                poli ? MessageBoxContent{Application->Title, prompt, MessageBoxIcon::None}
                     : MessageBoxContent{Application->Title, notAnInteger(*failing), MessageBoxIcon::Error});
        } else if (*n < 1 || *n > 5) {
            expectedBoxes_.push_back(
                {Application->Title, slotRangeMessage, poli ? MessageBoxIcon::None : MessageBoxIcon::Error});
        } else {
            // The table starts at 0 and the slots at 1. This is the only branch that changes the
            // table; after any refusal the old entry must still match.
            table_[*n - 1] = {square ? Slot::Kind::Square : Slot::Kind::Circle, slotText, *first, square ? *second : 0};
            ++tally_.recorded;
        }
    }

    // What pressing "Listázás" should do.
    void expectListing()
    {
        const std::string slotText = Form1->ComboBox3->Text;
        const auto n = integerValueOf(slotText);
        if (!n)
            expectedBoxes_.push_back({Application->Title, notAnInteger(slotText), MessageBoxIcon::Error});
        else if (*n < 1 || *n > 5)
            expectedBoxes_.push_back({Application->Title, slotRangeMessage, MessageBoxIcon::Error});
        else {
            // Set only when a listing succeeds, so after a refused one Label5 must still show the
            // previous sentence. The range test above keeps both indexes valid.
            label_ = sentence(table_[*n - 1], *shapes[*n]);
            ++tally_.listed;
        }
    }

    // The sentence for a slot. A circle's numbers are the shape's own, which
    // checkSlots holds to 2πr and 3.14r²; its digits are the model tests' part.
    static std::string sentence(const Slot& slot, const TShape& shape)
    {
        if (slot.kind == Slot::Kind::Placeholder)
            return poli ? placeholderSentence : notRecordedYet;
        const bool square = slot.kind == Slot::Kind::Square;
        // A 3 by 4 square gives 14 and 12 from the table alone, without asking the shape.
        const double perimeter = square ? static_cast<double>(2 * (slot.a + slot.b)) : shape.kerulet;
        const double area = square ? static_cast<double>(slot.a * slot.b) : shape.terulet;
        return std::string("A kiválasztott elem típusa ") + (square ? "TSquare" : "TCircle") +
               ". Kerülete: " + FloatToStr(perimeter) + " Területe: " + FloatToStr(area) + (poli ? "." : "");
    }

    void checkSlots()
    {
        for (int n = 1; n <= 5; ++n) {
            const Slot& expected = table_[n - 1];
            const TShape* shape = shapes[n];
            // Fatal, because the lines below dereference the pointer. It leaves only checkSlots;
            // checkEverything goes on with its other checks.
            ASSERT_NE(shape, nullptr) << "slot " << n;
            EXPECT_EQ(shape->getName(), expected.name) << "slot " << n;
            switch (expected.kind) {
            case Slot::Kind::Placeholder:
                EXPECT_EQ(typeid(*shape), typeid(TShape)) << "slot " << n;
                break;
            case Slot::Kind::Square: {
                const auto* square = dynamic_cast<const TSquare*>(shape);
                // The cast alone would accept a class derived from TSquare; typeid demands the
                // exact one.
                ASSERT_TRUE(square && typeid(*shape) == typeid(TSquare)) << "slot " << n;
                EXPECT_EQ(square->a, expected.a) << "slot " << n;
                EXPECT_EQ(square->b, expected.b) << "slot " << n;
                EXPECT_EQ(square->kerulet, static_cast<double>(2 * (expected.a + expected.b))) << "slot " << n;
                // Exact equality holds even for products beyond 53 bits: the integer product is
                // exact and rounded once on conversion, just as one multiplication of two doubles
                // is rounded once.
                EXPECT_EQ(square->terulet, static_cast<double>(expected.a * expected.b)) << "slot " << n;
                break;
            }
            case Slot::Kind::Circle: {
                const auto* circle = dynamic_cast<const TCircle*>(shape);
                ASSERT_TRUE(circle && typeid(*shape) == typeid(TCircle)) << "slot " << n;
                EXPECT_EQ(circle->sugar, expected.a) << "slot " << n;
                const double r = static_cast<double>(expected.a);
                // The tolerance grows with the value and takes its absolute size, as a negative
                // radius gives a negative perimeter. For radius 0 it is 0, which is why the
                // comparison allows equality.
                EXPECT_LE(std::abs(circle->kerulet - 2 * std::numbers::pi * r),
                          1e-15 * std::abs(2 * std::numbers::pi * r));
                // The area is held to 3.14, not to pi: radius 5 must give 78.5.
                EXPECT_LE(std::abs(circle->terulet - 3.14 * r * r), 1e-15 * 3.14 * r * r);
                break;
            }
            }
        }
    }

    void checkEverything()
    {
        // Only the programs' own messages, each where it belongs.
        const auto& boxes = messages.boxes();
        EXPECT_EQ(boxes.size(), expectedBoxes_.size()) << "message boxes";
        for (std::size_t i = 0; i < boxes.size() && i < expectedBoxes_.size(); ++i) {
            // Compared inside EXPECT_TRUE so that a failure prints the shortened texts; EXPECT_EQ
            // would print both whole, up to a field's full contents.
            EXPECT_TRUE(boxes[i].text == expectedBoxes_[i].text)
                << "shown " << shown(boxes[i].text) << ", expected " << shown(expectedBoxes_[i].text);
            EXPECT_EQ(boxes[i].icon, expectedBoxes_[i].icon) << shown(boxes[i].text);
            EXPECT_EQ(boxes[i].caption, expectedBoxes_[i].caption);
        }
        for (std::size_t i = expectedBoxes_.size(); i < boxes.size(); ++i)
            ADD_FAILURE() << "unexpected message " << shown(boxes[i].text);
        // Empties the recorder for the next action. The reference boxes must not be relied on
        // after this.
        messages.takeTexts();
        expectedBoxes_.clear();

        checkSlots();
        EXPECT_TRUE(label5() == label_) << "Label5 shows " << shown(label5()) << ", expected " << shown(label_);

        // The kind box's item follows its text; the layout follows the item.
        const std::string kind = Form1->ComboBox1->Text;
        // Only the exact names count: "kör" and "Négyzet " give -1, and then the square's layout
        // is expected, with Edit2 and Label2 visible.
        const int item = kind == "Kör" ? 0 : kind == "Négyzet" ? 1 : -1;
        EXPECT_EQ(Form1->ComboBox1->ItemIndex, item) << "ComboBox1 shows " << shown(kind);
        EXPECT_EQ(Form1->Edit2->Visible, item != 0);
        EXPECT_EQ(Form1->Label2->Visible, item != 0);
        EXPECT_EQ(Form1->Label1->Caption.get(), item == 0 ? "Sugár :" : "Az a oldal hossza:");

        EXPECT_EQ(shapesLeftBehind(), "");
    }

    struct {
        // The first two count what the model predicted, the third the boxes that really appeared.
        unsigned recorded = 0, listed = 0, messages = 0;
    } tally_;
    std::array<Slot, 5> table_;
    std::string label_;
    std::vector<MessageBoxContent> expectedBoxes_;
};

TEST_P(RandomSession, KeepsEveryInvariant)
{
    const auto first = fromEnvironment("ROBUSTNESS_SEED", 1, 0, std::numeric_limits<unsigned>::max());
    const auto actions = fromEnvironment("ROBUSTNESS_ACTIONS", 500, 1, 1'000'000);
    // Both settings are read before this test, so two bad ones are reported in one run. The
    // failure is already recorded, and returning keeps the test failed.
    if (!first || !actions)
        return;
    // The sessions' seeds follow the first, wrapping round after the largest.
    const unsigned seed = *first + GetParam();
    const unsigned length = *actions;
    Texts texts(seed);
    // Stops at the first failing action, since later differences would mostly follow from that
    // one.
    for (unsigned i = 1; i <= length && !HasFailure(); ++i) {
        const Action action = next(texts);
        // Must stay in scope through the action and the checks. The session that failed with seed
        // 3 is repeated by ROBUSTNESS_SEED=3 with the filter for parameter 0, since 3 + 0 is the
        // same seed.
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " (again: ROBUSTNESS_SEED=" << seed
                                          << " --gtest_filter='*/0'), action " << i << ": " << action.description);
        action.perform();
        // Counted before checkEverything, which empties the recorder.
        tally_.messages += messages.boxes().size();
        checkEverything();
    }
    std::printf("seed %u: %u actions, %u recordings into a slot, %u listings, %u messages\n", seed, length,
                tally_.recorded, tally_.listed, tally_.messages);
}

// The end is excluded: parameters 0 to 3, hence seeds 1 to 4 by default.
INSTANTIATE_TEST_SUITE_P(Sessions, RandomSession, ::testing::Range(0u, 4u));

} // namespace
