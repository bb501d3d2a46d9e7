// Asks the plot settings and writes RX-1.SCR.
#pragma once

void WritePlotScript();
