// alakzat-tipus's buttons: the window asks each shape for its class.

#include "window/mainUnit.h"

#include "framework/runtime/Conversions.h"

void TForm1::Button1Click(TObject* /*Sender*/) { recordShape(); }

void TForm1::Button2Click(TObject* /*Sender*/)
{
    TShape* s = shapes[StrToInt(ComboBox3->Text)];
    // FormCreate's placeholder is a plain TShape and matches neither cast, so an unrecorded slot
    // reaches the last branch, which returns before the sizes are read.
    if (dynamic_cast<TSquare*>(s)) {
        Label5->Caption = "A kiválasztott elem típusa TSquare. ";
    } else if (dynamic_cast<TCircle*>(s)) {
        Label5->Caption = "A kiválasztott elem típusa TCircle. ";
    } else {
        Label5->Caption = "A kiválasztott elem még nincs beállítva, hozzon létre egy alakzatot, és vizsgálja újra";
        return;
    }
    // Extends the type sentence set above, so it must run after the branches.
    Label5->Caption = Label5->Caption + "Kerülete: " + FloatToStr(s->kerulet) + " Területe: " + FloatToStr(s->terulet);
}
