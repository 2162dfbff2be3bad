/*
 * Shows a message box without an icon, reading the application's title at each call.
 */
#include "framework/forms/Dialogs.h"

#include "framework/forms/Application.h"

void ShowMessage(const std::string& Msg) { presentMessageBox({Application->Title, Msg, MessageBoxIcon::None}); }
