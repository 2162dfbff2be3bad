#include "framework/runtime/FormatSettings.h"

#include <emscripten/emscripten.h>

// The separator the browser writes numbers with in its language, as one
// ASCII character; '.' when there is no browser (Node), when the language is
// not one Intl knows, or when its separator is not one byte.
// JavaScript, which the C++ formatter must not touch.
// clang-format off
EM_JS(int, browserDecimalSeparator, (), {
    const isNode = typeof process === "object" && typeof process.versions === "object" &&
                   typeof process.versions.node === "string";
    if (isNode || typeof navigator !== "object" || typeof Intl !== "object") return 46;
    try {
        const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
        const decimal = parts.find(part => part.type === "decimal");
        if (decimal && decimal.value.length === 1 && decimal.value.charCodeAt(0) < 128)
            return decimal.value.charCodeAt(0);
    } catch (error) {
        // a language tag Intl refuses
    }
    return 46;
});
// clang-format on

char userDecimalSeparator() { return static_cast<char>(browserDecimalSeparator()); }
