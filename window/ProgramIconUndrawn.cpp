// The backends that draw the icon themselves, from the SVG or from their
// own resources, take no pictures.
#include "window/ProgramIcon.h"

const std::span<const IconPicture> programIconPictures{};
