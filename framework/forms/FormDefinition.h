#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A window described as data: what the form builder creates, where, with
// which texts, and which published methods its events run. Positions are in
// the window's pixels, relative to the parent; a window's size is its outer
// size, frame included.

enum class ControlClass { TLabel, TEdit, TComboBox, TButton, TGroupBox };

struct ControlDefinition {
    std::string name{};
    ControlClass type{};
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabOrder = -1;                         // -1: the control takes no part in tabbing
    std::string caption{};                     // label, button, group box
    std::string text{};                        // edit, combo box
    std::vector<std::string> items{};          // combo box
    int itemIndex = -1;                        // combo box; -1 selects no item
    bool autoSize = true;                      // label: sized to its caption
    bool wordWrap = false;                     // label
    std::string onChange{};                    // published method run by OnChange
    std::string onClick{};                     // published method run by OnClick
    std::vector<ControlDefinition> controls{}; // children of a group box
    std::string focusControl{};                // label: the control it names for screen readers
    bool announcesChanges = false;             // label: screen readers read out a new caption
    std::string accessibleName{};              // what screen readers call a control no label names
};

struct FontDefinition {
    std::string name{};
    int height = 0; // negative: the character height in pixels
};

// A window's icon drawn ahead of time at one size: size * size pixels, row
// by row, each 0xAARRGGBB with its colour not multiplied by its alpha.
struct IconPicture {
    int size = 0;
    const std::uint32_t* pixels = nullptr;
};

struct IconDefinition {
    std::string svg{};                       // empty: no icon
    std::span<const IconPicture> pictures{}; // the same drawn at the sizes desktops ask for; may be empty
};

// What a single-line field (a TEdit, a TComboBox's text) holds, in UTF-16
// units, on every backend: a typed or pasted text is cut there.
inline constexpr int fieldCapacity = 32767;

struct FormDefinition {
    std::string name{};
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string caption{};
    FontDefinition font{};
    std::string onCreate{};
    std::vector<ControlDefinition> controls{};
    IconDefinition icon{};
};

// The frame a window's outer size was made with, in the window's pixels: a
// border on each side and a caption bar. Every backend gives the client
// area the rest, whatever frame its toolkit draws.
inline constexpr int frameBorder = 4;
inline constexpr int captionHeight = 19;

struct ClientSize {
    int width = 0;
    int height = 0;
};

// The client area of a window of that outer size.
constexpr ClientSize clientSize(int outerWidth, int outerHeight)
{
    return {outerWidth - 2 * frameBorder, outerHeight - 2 * frameBorder - captionHeight};
}
