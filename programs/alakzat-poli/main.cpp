/*
 * Initializes the application, creates Form1 and runs until the program ends.
 */
#include "window/mainUnit.h"

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
