#include "framework/runtime/FormatSettings.h"

// Dynamically initialised so that FloatToStr follows the user's settings from
// the first call on, before a toolkit or anything else touches the C locale.
char DecimalSeparator = userDecimalSeparator();
