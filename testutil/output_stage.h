// Helpers for tests of the stages that write the output files.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/run_error.h"

// The work folder of a run without DRAWINGS.
inline const std::string DefaultWorkDir = "C:\\ACAD\\DWGS";

// Makes the folder DefaultWorkDir inside the scratch drive C: (the
// current directory); returns its host path.
std::filesystem::path UseDefaultWorkDir();

// The CR LF lines of a file's bytes; a test failure when the bytes do
// not end in CR LF or hold a lone CR or LF.
std::vector<std::string> CrLfLines(std::string_view bytes);

// Each answer typed, then Enter.
void QueueAnswers(std::initializer_list<std::string_view> answers);

// Runs the stage and returns the run-time error it raised, or -1 when it
// returned.  A stage that runs out of queued keys raises 62.  After an
// error the open channels are dropped as the error report drops them.
int RunStage(const std::function<void()>& stage);
// The same, with the names of the file the error concerns.
RunTimeError RunStageError(const std::function<void()>& stage);
