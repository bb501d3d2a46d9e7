#include "app/run_state.h"

std::string ScreenTitle;
std::string WorkDir;
std::string SearchDir;
std::string DrawingExt;
std::string ListFile;
int32_t DrawingCount = 0;
float BatchCount = 0;

void ResetRunState() {
  ScreenTitle.clear();
  WorkDir.clear();
  SearchDir.clear();
  DrawingExt.clear();
  ListFile.clear();
  DrawingCount = 0;
  BatchCount = 0;
}
