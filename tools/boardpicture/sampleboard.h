#pragma once
// The board picture of the sample books, as the bytes of a 24-bit BMP.
#include <string>

// A 9 x 9 board with a few stones, `size` x `size` pixels.
std::string SampleBoardBmp(int size);
