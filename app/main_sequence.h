// app/: the program flow: main sequence, run state, title bars, screens.
//
// One run: the eight stages, once each, in their fixed order.
#pragma once

void RunMainSequence();
