#pragma once

// The programs' own message texts as the tests expect them, and which of the
// two programs a test is built into.

#include <string>

#ifdef SHAPES_DESCRIBE_THEMSELVES
inline constexpr bool poli = true; // alakzat-poli: the shapes' own sentences, one prompt
#else
inline constexpr bool poli = false; // alakzat-tipus: the window's sentences, the error report
#endif

inline const std::string prompt = "Töltsön ki minden mezőt, egész számokkal!";
inline const std::string slotRangeMessage = "Az index értéke csak 1 és 5 között lehet.";
// What alakzat-poli lists for a slot that still holds its placeholder.
inline const std::string placeholderSentence = "A kiválasztott elem típusa TShape";
inline const std::string notRecordedYet =
    "A kiválasztott elem még nincs beállítva, hozzon létre egy alakzatot, és vizsgálja újra";

// The standard error report's text for a text that is not a number.
inline std::string notAnInteger(const std::string& text) { return "'" + text + "' is not a valid integer value."; }
