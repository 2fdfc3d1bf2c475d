// The heap between windows: what a closed window gives back stays with the
// program while it is busy, and goes back to the system once it has rested,
// but for up to 256 MB kept for the next window.
#pragma once

#include <chrono>

namespace vrt::gui {

// A window tree went: the heap gives back what it holds free once the
// program has rested for the rest time since the last such window.
void HeapAfterWindowGone();

// Gives back now what the heap holds free, all but up to 256 MB of it
// (what the next long list takes: a Delete dialog of a million rows, some
// 170-250 MB), which stays the program's.
void RestHeap();

// How long the program rests before the heap gives back (5 seconds unless
// set); the setting in force before.
std::chrono::milliseconds SetHeapRestTime(std::chrono::milliseconds rest);

}  // namespace vrt::gui
