/*
 * Resets screen, keyboard and speaker together by calling each one's own reset.
 */
#include "console/pc/console_reset.h"

#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"

void ResetConsole() {
  ResetScreen();
  ResetKeyboard();
  ResetSpeaker();
}
