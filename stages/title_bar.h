// The title bar that opens every full screen, and the question line.
#pragma once

#include <string>
#include <string_view>

// Code page 437 box characters of the title bars and status boxes.
namespace Box {
constexpr char TopLeft = '\xD5';      // ╒
constexpr char TopRight = '\xB8';     // ╕
constexpr char BottomLeft = '\xD4';   // ╘
constexpr char BottomRight = '\xBE';  // ╛
constexpr char Double = '\xCD';       // ═
constexpr char Vertical = '\xB3';     // │
}  // namespace Box

// The corner and count double bars: "╒═══..." for a left piece.
std::string LeftBarPiece(int bars);
// "...═══╕" for a right piece.
std::string RightBarPiece(int bars);

// Clears the screen, prints left + title + right in black on light grey
// with a line end, then sets grey on black.
void DrawTitleBar(std::string_view left, std::string_view title,
                  std::string_view right);

// Prints question + default + "> " from column 3 of the row, without a
// line end and without touching the cursor's visibility or shape.
void PromptLine(std::string_view question, std::string_view defaultAnswer,
                int row);
