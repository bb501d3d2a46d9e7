// The key diagnostic: prints the codes of every key pressed and the
// bytes the terminal sent for it, until Esc is pressed twice.
#pragma once

int RunShowKeys();
