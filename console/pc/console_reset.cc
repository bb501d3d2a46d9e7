/*
 * Clears screen and keyboard, then sets the tone clock and installs the host.
 */
#include "console/pc/console_reset.h"

#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"

void ResetConsole(const ConsoleStart& start) {
  ResetScreen();
  ResetKeyboard();
  UseSimulatedToneClock(start.SimulatedTones);
  InstallHost(start.Host);
}
