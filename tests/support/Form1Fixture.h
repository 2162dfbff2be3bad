#pragma once

// The real Form1, created as the program creates it, shown offscreen, with
// message boxes recorded and a comma as decimal separator.

#include "framework/runtime/FormatSettings.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/UserActions.h"
#include "window/mainUnit.h"

#include <gtest/gtest.h>

#include <typeinfo>

// The class of the shape in slot n (typeid of a plain reference, which
// evaluates nothing).
inline const std::type_info& classInSlot(int n)
{
    const TShape& shape = *shapes[n];
    return typeid(shape);
}

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        DecimalSeparator = ',';
        Application->CreateForm(Form1);
        Form1->Show();
    }

    void TearDown() override
    {
        delete Form1;
        Form1 = nullptr;
        DecimalSeparator = savedSeparator_;
    }

    // What a user fills in before pressing "Új felvétele".
    struct Entry {
        std::string kind; // an item of ComboBox1
        std::string edit1;
        std::string edit2;
        std::string slot;
    };

    // Records a shape through the window, as a user does.
    void record(const Entry& entry)
    {
        pick(Form1->ComboBox1, entry.kind);
        type(Form1->Edit1, entry.edit1);
        type(Form1->Edit2, entry.edit2);
        type(Form1->ComboBox2, entry.slot);
        press(Form1->Button1);
    }
    void recordSquare(const std::string& a, const std::string& b, const std::string& slot)
    {
        record({"Négyzet", a, b, slot});
    }
    void recordCircle(const std::string& radius, const std::string& slot)
    {
        pick(Form1->ComboBox1, "Kör");
        type(Form1->Edit1, radius);
        type(Form1->ComboBox2, slot);
        press(Form1->Button1);
    }
    // Lists a slot and returns what Label5 shows then.
    std::string list(const std::string& slot)
    {
        type(Form1->ComboBox3, slot);
        press(Form1->Button2);
        return label5();
    }
    std::string label5() const { return Form1->Label5->Caption; }

    MessageBoxRecorder messages;

private:
    char savedSeparator_ = DecimalSeparator;
};
