#include "output/plot_script.h"

void WritePlotScript() {}

