#include "console/show_keys.h"

int RunShowKeys() { return 0; }
