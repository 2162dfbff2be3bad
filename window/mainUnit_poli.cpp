// alakzat-poli's buttons: every shape describes itself.

#include "window/mainUnit.h"

#include "framework/forms/Dialogs.h"
#include "framework/runtime/Conversions.h"

void TForm1::Button1Click(TObject* /*Sender*/)
{
    try {
        recordShape();
    } catch (const ESlotIndexError& error) {
        // ESlotIndexError derives from Exception, so its handler must come first, or the general
        // one would hide the range message.
        ShowMessage(error.Message);
    } catch (const Exception&) {
        ShowMessage("Töltsön ki minden mezőt, egész számokkal!");
    }
}

void TForm1::Button2Click(TObject* /*Sender*/)
{
    int n = StrToInt(ComboBox3->Text);
    // A slot not yet recorded answers through its placeholder.
    Label5->Caption = shapes[n]->asString();
}
