#pragma once

#include "framework/forms/MessageBox.h"

#include <string>

// A modal box with the text and an OK button, captioned with the title of
// the application; returns once the user has closed it.
void ShowMessage(const std::string& Msg);
