#pragma once

// Whether the slot table frees its shapes: one replaced in its slot at once,
// the last ones when the program ends. A shape still reachable from the
// table is no leak to LeakSanitizer, so this asks the sanitizer's allocator
// whether a block is live; outside the sanitizer build it cannot tell.

#include <string>

// Notes the shape in each slot. Returns what is wrong: each slot whose shape
// noted the time before was replaced and yet not freed; empty when all is
// well. When the program ends, the shapes noted last must be freed too, or
// it exits with status 1.
std::string shapesLeftBehind();

// Whether the block is allocated and not yet freed; false outside the
// sanitizer build.
bool isLiveBlock(const void* block);
