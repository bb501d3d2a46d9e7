// The notice that a window too small for the screen shows on its last
// row, until it is large enough.
//
// The program asks nothing on row 25 (its function-key line stays off),
// so a window of 80 x 24 shows every question and the row with the
// cursor; a smaller one shows the part of the screen that fits above
// the notice, and the program goes on as usual.
#pragma once

#include <string>

constexpr int NeededColumns = 80;
constexpr int NeededRows = 24;

bool WindowTooSmall(int rows, int columns);

// The notice for a window of that size, cut so that it never reaches the
// window's last column (where writing could wrap and scroll).
std::string SizeNoticeText(int rows, int columns);
