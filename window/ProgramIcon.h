#pragma once

#include "framework/forms/FormDefinition.h"

#include <span>

// The programs' icon (desktop/alakzat.svg), compiled in for the window: the
// SVG, and, where the backend takes them, the same drawn at each size by
// the build (none elsewhere).
extern const char programIcon[];
extern const std::span<const IconPicture> programIconPictures;
