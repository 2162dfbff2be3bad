#include "tests/support/Toolkit.h"

#include "framework/forms/Application.h"
#include "framework/forms/web/WebElements.h"

#include <emscripten/val.h>

// The runner's page takes main's return as the result.
void startTheApplication() { Application->Initialize(); }

int shownWidth(const TControl& control) { return elementOf(control)["offsetWidth"].as<int>(); }

// What the caption would take unclipped: the element's scroll width.
int captionWidth(const TLabel& label) { return elementOf(label)["scrollWidth"].as<int>(); }
