#pragma once

#include <string>

// A message box as the toolkit showed it, measured while it was open.
struct ShownBox {
    int width = 0; // the box, frame included
    int height = 0;
    int screenWidth = 0; // the work area of the screen it is on; 0: no box was shown
    int screenHeight = 0;
    std::string text;
    bool okVisible = false; // OK whole inside the box
};

// Shows the text with ShowMessage in the toolkit's own box, measures the box
// and closes it as the user would. Each backend whose box can be measured
// has its own (tests/robustness/<backend>/).
ShownBox showWithTheToolkit(const std::string& text);
