#pragma once

// What the shared tests need of the backend's toolkit beyond the user's
// verbs: starting it for tests, and what a person sees of a control's size.
// Each backend has its own (tests/support/<backend>/Toolkit.cpp).

#include "framework/forms/Controls.h"

// Application->Initialize() with whatever the toolkit needs for tests
// (Qt: its offscreen platform, no display).
void startTheApplication();

// The width the control has on the screen, in the toolkit's pixels.
int shownWidth(const TControl& control);

// The width the label's caption takes in the label's own font.
int captionWidth(const TLabel& label);
