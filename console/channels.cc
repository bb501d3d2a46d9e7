/*
 * Does nothing: each of these calls returns without touching any state.
 */
#include "console/channels.h"

void CloseAll() {}
void DiscardUnfinishedOutput() {}
void DiscardOutputFromSignal() {}
