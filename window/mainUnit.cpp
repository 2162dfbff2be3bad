/*
 * Keeps five numbered shapes and the form code that fills them. The constructor binds the handlers
 * by name; FormCreate has to run before a slot is read, since the slots start out null. After
 * that, recordShape turns the fields' text into a shape and puts it in the chosen slot.
 */
#include "window/mainUnit.h"

#include "framework/runtime/Conversions.h"
#include "window/Form1Definition.h"

TForm1* Form1 = nullptr;
TShapeTable shapes;

ESlotIndexError::ESlotIndexError() : Exception("Az index értéke csak 1 és 5 között lehet.") {}

std::size_t TShapeTable::slotOf(int n)
{
    if (n < First || n > Last)
        throw ESlotIndexError();
    // Slots count from 1 and the array from 0, so slot 5 is index 4.
    return static_cast<std::size_t>(n - First);
}

TShape* TShapeTable::operator[](int n) const { return slots_[slotOf(n)].get(); }

void TShapeTable::put(int n, std::unique_ptr<TShape> shape) { slots_[slotOf(n)] = std::move(shape); }

TForm1::TForm1(TComponent* Owner)
    : TForm(Owner, Form1Definition,
            {
                {"Button1Click", [this](TObject* Sender) { Button1Click(Sender); }},
                {"hideElements", [this](TObject* Sender) { hideElements(Sender); }},
                {"FormCreate", [this](TObject* Sender) { FormCreate(Sender); }},
                {"Button2Click", [this](TObject* Sender) { Button2Click(Sender); }},
            })
{}

void TForm1::FormCreate(TObject* /*Sender*/)
{
    // Plain TShape placeholders, so that a slot nobody has recorded yet can still be dereferenced.
    for (int i = 1; i <= 5; i++)
        shapes.put(i, std::make_unique<TShape>(IntToStr(i)));
    ComboBox1->ItemIndex = 1;
}

void TForm1::hideElements(TObject* Sender)
{
    // A reference cast: a Sender that is not a TComboBox throws std::bad_cast.
    TComboBox& kind = dynamic_cast<TComboBox&>(*Sender);
    if (kind.ItemIndex == 0) {
        Label1->Caption = "Sugár :";
        Label2->Visible = false;
        Edit2->Visible = false;
    } else {
        Label1->Caption = "Az a oldal hossza:";
        Label2->Visible = true;
        Edit2->Visible = true;
    }
}

void TForm1::recordShape()
{
    std::unique_ptr<TShape> shape;
    if (ComboBox1->ItemIndex == 1) {
        int a = StrToInt(Edit1->Text);
        int b = StrToInt(Edit2->Text);
        shape = std::make_unique<TSquare>(ComboBox2->Text, a, b);
    } else {
        int sugar = StrToInt(Edit1->Text);
        shape = std::make_unique<TCircle>(ComboBox2->Text, sugar);
    }
    // Parsed and range-checked after the sizes; a throw here leaves the table unchanged and frees
    // the new shape.
    int n = StrToInt(ComboBox2->Text);
    shapes.put(n, std::move(shape));
}
