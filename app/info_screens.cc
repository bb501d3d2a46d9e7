/*
 * Each call here returns at once, drawing nothing and reading no key.
 */
#include "app/info_screens.h"

void ShowIntro() {}

void PauseForKey() {}

void ShowClosing() {}

