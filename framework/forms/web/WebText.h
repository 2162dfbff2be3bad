#pragma once

// Text crosses between the programs (UTF-8 std::string) and the page
// (JavaScript strings) only here. embind reads a std::string as UTF-8; a
// val made from a char pointer reads its bytes as Latin-1, so only ASCII
// names (tags, attributes, properties) go that way.

#include <emscripten/val.h>

#include <string>

inline emscripten::val toPage(const std::string& text) { return emscripten::val(text); }
inline std::string fromPage(const emscripten::val& text) { return text.as<std::string>(); }
