/*
 * Builds title bars from separately made pieces and prints prompts at a given row, leaving the
 * cursor after the text for the answer.
 */
#include "stages/title_bar.h"

#include "console/pc/screen.h"

// bars must not be negative: converted to a string length it becomes huge, and std::string throws.
std::string LeftBarPiece(int bars) {
  return Box::TopLeft + std::string(bars, Box::Double);
}

std::string RightBarPiece(int bars) {
  return std::string(bars, Box::Double) + Box::TopRight;
}

void DrawTitleBar(std::string_view left, std::string_view title,
                  std::string_view right) {
  ClearScreen();
  SetColors(0, 15);
  std::string bar;
  bar.append(left).append(title).append(right);
  WriteText(bar, true);
  SetColors(7, 0);
}

void PromptLine(std::string_view question, std::string_view defaultAnswer,
                int row) {
  std::string text;
  text.append(question).append(defaultAnswer).append("> ");
  LocateCursor(row, 3);
  WriteText(text, false);
}
