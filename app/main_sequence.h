// app/: the program: main and the main sequence.
//
// One run: the stages, once each, in their fixed order, each handed what
// the ones before it found.  Ends through EndProgram.
#pragma once

#include "stages/run_settings.h"

[[noreturn]] void RunMainSequence(const RunSettings& settings);
