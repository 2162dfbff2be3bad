// What both programs' windows share: the window built from its definition,
// start-up, switching the layout, and the recording steps' effect on the
// slot table. Run against alakzat-poli's build; the handlers' messages are
// each program's own and tested with it.

#include "tests/support/Form1Fixture.h"

#include <typeinfo>

namespace {

// What each slot holds, as class and name, to compare whole tables.
std::vector<std::string> slotContents()
{
    // Each slot must hold an object, because typeid on a dereferenced null pointer to a
    // polymorphic class throws std::bad_typeid.
    std::vector<std::string> contents;
    for (int n = TShapeTable::First; n <= TShapeTable::Last; ++n) {
        TShape* shape = shapes[n];
        // typeid compares the exact class, so a plain TShape placeholder is told apart from the
        // shapes derived from it. What is neither TShape nor TSquare is written as "TCircle".
        std::string kind = typeid(*shape) == typeid(TShape)    ? "TShape"
                           : typeid(*shape) == typeid(TSquare) ? "TSquare"
                                                               : "TCircle";
        contents.push_back(kind + " '" + shape->getName() + "' " + std::to_string(shape->kerulet) + " " +
                           std::to_string(shape->terulet));
    }
    return contents;
}

} // namespace

TEST_F(Form1Test, StartsWithPlaceholdersAndTheSquareLayout)
{
    for (int n = 1; n <= 5; ++n) {
        // ASSERT rather than EXPECT: a null slot ends the test here, before the next lines
        // dereference it.
        ASSERT_NE(shapes[n], nullptr);
        EXPECT_EQ(classInSlot(n), typeid(TShape)) << "slot " << n;
        EXPECT_EQ(shapes[n]->getName(), std::to_string(n));
    }
    EXPECT_EQ(Form1->Caption, "Form1");
    EXPECT_EQ(Form1->ComboBox1->Text, "Négyzet");
    // Indexes count from 0: "Kör" is item 0 and "Négyzet" item 1, while the slot boxes show "1" at
    // index 0.
    EXPECT_EQ(Form1->ComboBox1->ItemIndex, 1);
    EXPECT_EQ(Form1->Label1->Caption, "Az a oldal hossza:");
    EXPECT_TRUE(Form1->Label2->Visible);
    EXPECT_TRUE(Form1->Edit2->Visible);
    EXPECT_EQ(Form1->Edit1->Text, "");
    EXPECT_EQ(Form1->Edit2->Text, "");
    for (TComboBox* slot : {Form1->ComboBox2, Form1->ComboBox3}) {
        EXPECT_EQ(slot->Text, "1");
        EXPECT_EQ(slot->ItemIndex, 0);
        EXPECT_EQ(slot->Items.get(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    }
    EXPECT_EQ(Form1->ComboBox1->Items.get(), (std::vector<std::string>{"Kör", "Négyzet"}));
    EXPECT_EQ(label5(), "");
    EXPECT_EQ(Form1->Button1->Caption, "Új felvétele");
    EXPECT_EQ(Form1->Button2->Caption, "Listázás");
    EXPECT_EQ(Form1->GroupBox1->Caption, "Megtekintés:");
}

TEST_F(Form1Test, PickingTheKindSwitchesTheLengthFields)
{
    // Typed before the field is hidden, so that the last check can show that hiding and showing
    // Edit2 keeps its text.
    type(Form1->Edit2, "7");
    pick(Form1->ComboBox1, "Kör");
    EXPECT_EQ(Form1->ComboBox1->ItemIndex, 0);
    EXPECT_EQ(Form1->Label1->Caption, "Sugár :");
    EXPECT_FALSE(Form1->Label2->Visible);
    EXPECT_FALSE(Form1->Edit2->Visible);

    pick(Form1->ComboBox1, "Négyzet");
    EXPECT_EQ(Form1->Label1->Caption, "Az a oldal hossza:");
    EXPECT_TRUE(Form1->Label2->Visible);
    EXPECT_TRUE(Form1->Edit2->Visible);
    EXPECT_EQ(Form1->Edit2->Text, "7");
}

TEST_F(Form1Test, TypedKindShowsTheSquareLayoutButRecordsACircle)
{
    // The circle layout comes first, so that the square layout seen after typing is a real switch
    // and not the state left from start-up.
    pick(Form1->ComboBox1, "Kör");
    type(Form1->ComboBox1, "Háromszög");
    EXPECT_EQ(Form1->ComboBox1->ItemIndex, -1);
    EXPECT_EQ(Form1->Label1->Caption, "Az a oldal hossza:");
    EXPECT_TRUE(Form1->Edit2->Visible);

    type(Form1->Edit1, "2");
    // Edit2 is on view but holds no number. A circle needs only Edit1, so the recording succeeds
    // and no message box appears.
    type(Form1->Edit2, "nem szám");
    type(Form1->ComboBox2, "4");
    press(Form1->Button1);
    auto* circle = dynamic_cast<TCircle*>(shapes[4]);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->sugar, 2);
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(Form1Test, TypingAnItemsTextSelectsThatItem)
{
    type(Form1->ComboBox1, "Kör");
    EXPECT_EQ(Form1->ComboBox1->ItemIndex, 0);
    EXPECT_EQ(Form1->Label1->Caption, "Sugár :");
    // It differs from the item only in the case of its first letter, and that is enough to drop
    // the index from 0 to -1.
    type(Form1->ComboBox1, "kör");
    EXPECT_EQ(Form1->ComboBox1->ItemIndex, -1) << "only the exact text selects an item";
    EXPECT_EQ(Form1->ComboBox1->Items.get().size(), 2u) << "typing added an item";
}

TEST_F(Form1Test, RecordsIntoTheSlotItsTextNames)
{
    // A leading space is accepted in the slot's text: " 3" selects slot 3, and the shape's name
    // keeps the space.
    recordSquare("3", "5", " 3");
    auto* square = dynamic_cast<TSquare*>(shapes[3]);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->getName(), " 3") << "the name is the slot text itself";
    EXPECT_EQ(square->a, 3);
    EXPECT_EQ(square->b, 5);

    // Both hexadecimal spellings are read: "$A" gives the radius 10 and "0x2" selects slot 2.
    recordCircle("$A", "0x2");
    auto* circle = dynamic_cast<TCircle*>(shapes[2]);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->sugar, 10);
    EXPECT_EQ(circle->getName(), "0x2");
}

TEST_F(Form1Test, RecordingAgainReplacesTheSlotsShape)
{
    // The square's second side is 4 and its slot 5. Slot 4 must still hold its placeholder at the
    // end, which shows that a length is not taken for the slot.
    recordSquare("3", "4", "5");
    recordCircle("1", "5");
    EXPECT_EQ(classInSlot(5), typeid(TCircle));
    EXPECT_EQ(classInSlot(4), typeid(TShape));
}

TEST_F(Form1Test, FailedRecordingLeavesEverySlotAsItWas)
{
    // One slot holds a real square, so the comparison also notices a lost or altered shape, not
    // only a placeholder that was replaced.
    recordSquare("3", "4", "2");
    const auto before = slotContents();
    // The entries fail by an unreadable length, an unreadable slot or a slot outside 1 to 5. "3 "
    // with a trailing space fails although " 3" is accepted, and the circles' empty second length
    // is not what fails them. The values at the ends of the 32-bit range must be refused like 0
    // and 6.
    const Entry failures[] = {
        {"Négyzet", "", "4", "1"},      {"Négyzet", "2,5", "4", "1"},    {"Négyzet", "3", "q", "1"},
        {"Kör", "x", "", "1"},          {"Négyzet", "3", "4", "3 "},     {"Kör", "5", "", "egy"},
        {"Négyzet", "3", "4", "0"},     {"Kör", "5", "", "6"},           {"Kör", "5", "", "-1"},
        {"Kör", "5", "", "2147483647"}, {"Kör", "5", "", "-2147483648"}, {"Kör", "5", "", "$FFFFFFFF"},
    };
    // The table is not reset between entries: each must leave it equal to the one snapshot, so a
    // change made by one also shows in those after it. Taking the texts empties the recorder, so
    // every round counts its own message box.
    for (const auto& f : failures) {
        record(f);
        EXPECT_EQ(slotContents(), before)
            << f.kind << " '" << f.edit1 << "' '" << f.edit2 << "' slot '" << f.slot << "'";
        EXPECT_EQ(messages.takeTexts().size(), 1u) << "slot '" << f.slot << "': one message box";
    }
}

TEST_F(Form1Test, RecordingChangesNothingElseInTheWindow)
{
    recordSquare("3", "4", "2");
    list("2");
    const std::string described = label5();
    // The circle replaces the square that Label5 still describes. The label must stay out of date
    // until slot 2 is listed again on the last line.
    recordCircle("9", "2");
    EXPECT_EQ(label5(), described) << "Label5 changes only on listing";
    EXPECT_EQ(Form1->Edit1->Text, "9");
    EXPECT_EQ(Form1->ComboBox2->Text, "2");
    EXPECT_NE(list("2"), described);
}
