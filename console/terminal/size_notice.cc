#include "console/terminal/size_notice.h"

#include <string>

bool WindowTooSmall(int rows, int columns) {
  return rows < NeededRows || columns < NeededColumns;
}

std::string SizeNoticeText(int rows, int columns) {
  const std::string needed =
      std::to_string(NeededColumns) + " x " + std::to_string(NeededRows);
  const size_t fits = columns > 1 ? static_cast<size_t>(columns - 1) : 0;
  // The longest form that fits: with the window's size, without it, the
  // size alone; cut when even that does not fit.
  for (const std::string& text :
       {"Window needs " + needed + " (now " + std::to_string(columns) + " x " +
            std::to_string(rows) + ")",
        "Needs " + needed, needed})
    if (text.size() <= fits) return text;
  return needed.substr(0, fits);
}
