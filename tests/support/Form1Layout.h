#pragma once

// Where the window's definition puts Form1's controls, as every backend's
// drawing test expects to find them: in pixels at 100 %, each relative to
// its parent (the window's client area, or GroupBox1 for the controls in it).

namespace Form1Layout {

struct Place {
    const char* name;
    int left, top, width, height;
    bool inGroup = false; // a child of GroupBox1
};

inline constexpr Place group{"GroupBox1", 16, 200, 409, 225};

// The controls whose size the definition gives.
inline constexpr Place fixedSize[] = {
    {"ComboBox1", 16, 16, 153, 21},      {"Edit1", 120, 48, 49, 21},         {"Edit2", 120, 80, 49, 21},
    {"Button1", 24, 152, 129, 25},       {"ComboBox2", 120, 112, 49, 21},    group,
    {"ComboBox3", 56, 24, 49, 21, true}, {"Button2", 120, 24, 75, 25, true}, {"Label5", 16, 64, 297, 137, true},
};

// The labels that take their caption's size: only their place is given.
inline constexpr Place sizedToText[] = {
    {"Label1", 16, 48, 0, 0}, {"Label2", 16, 80, 0, 0}, {"Label3", 16, 112, 0, 0}, {"Label4", 16, 24, 0, 0, true}};

// The same place in the window's client area: a group's children move with it.
constexpr Place inClientArea(Place place)
{
    if (place.inGroup) {
        place.left += group.left;
        place.top += group.top;
        place.inGroup = false;
    }
    return place;
}

} // namespace Form1Layout
