/*
 * Each conversion of non-empty text calls the system twice, first to count the output units, then
 * to fill a string of that size.
 */
#pragma once

// Text crosses between the programs (UTF-8 std::string) and Win32 (UTF-16)
// only here.

#include <windows.h>

#include <string>

namespace forms::backend {

inline std::wstring toWide(const std::string& text)
{
    // A length of zero is an error to MultiByteToWideChar.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // The explicit length keeps embedded NULs and counts no terminator: "é" goes in as 2 bytes and
    // comes out as 1 unit.
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), units);
    return wide;
}

inline std::string fromWide(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

// A window's whole text, as UTF-16.
inline std::wstring wideTextOf(HWND window)
{
    // One extra unit holds the terminator GetWindowTextW writes; the resize below cuts to the
    // length really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

inline std::string textOf(HWND window) { return fromWide(wideTextOf(window)); }

} // namespace forms::backend
