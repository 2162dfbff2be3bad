#pragma once

#include "framework/forms/Application.h"
#include "framework/forms/Controls.h"
#include "framework/forms/Forms.h"
#include "framework/runtime/Exceptions.h"
#include "model/classesUnit.h"

#include <array>
#include <memory>

// A slot number outside the table.
class ESlotIndexError : public Exception {
public:
    ESlotIndexError();
};

// The five numbered slots, each holding one shape. The table owns its shapes:
// a shape replaced in its slot is freed.
class TShapeTable {
public:
    static constexpr int First = 1;
    static constexpr int Last = 5;

    // The shape in slot n; ESlotIndexError outside 1 to 5.
    TShape* operator[](int n) const;

    // Puts the shape into slot n in place of the one there; outside 1 to 5
    // throws ESlotIndexError, and the shape given is freed.
    void put(int n, std::unique_ptr<TShape> shape);

private:
    static std::size_t slotOf(int n);

    std::array<std::unique_ptr<TShape>, Last> slots_;
};

extern TShapeTable shapes;

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* Owner);

    // The controls, in the order of the window definition's declaration.
    TComboBox* ComboBox1 = FindComponent<TComboBox>("ComboBox1");
    TEdit* Edit1 = FindComponent<TEdit>("Edit1");
    TEdit* Edit2 = FindComponent<TEdit>("Edit2");
    TLabel* Label1 = FindComponent<TLabel>("Label1");
    TLabel* Label2 = FindComponent<TLabel>("Label2");
    TButton* Button1 = FindComponent<TButton>("Button1");
    TComboBox* ComboBox2 = FindComponent<TComboBox>("ComboBox2");
    TLabel* Label3 = FindComponent<TLabel>("Label3");
    TGroupBox* GroupBox1 = FindComponent<TGroupBox>("GroupBox1");
    TComboBox* ComboBox3 = FindComponent<TComboBox>("ComboBox3");
    TLabel* Label4 = FindComponent<TLabel>("Label4");
    TButton* Button2 = FindComponent<TButton>("Button2");
    TLabel* Label5 = FindComponent<TLabel>("Label5");

    // The event handlers the window definition names. Button1Click and
    // Button2Click are each program's own.
    void Button1Click(TObject* Sender);
    void hideElements(TObject* Sender);
    void FormCreate(TObject* Sender);
    void Button2Click(TObject* Sender);

private:
    // Records the shape the fields describe into the slot ComboBox2 names;
    // the first text that is not a number throws EConvertError.
    void recordShape();
};

extern TForm1* Form1;
