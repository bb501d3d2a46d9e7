#include "console/host_input.h"

bool FetchHostKeys(bool) { return false; }
void AttachHostInput(int, bool) {}
void DetachHostInput() {}
