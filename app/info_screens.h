// The introduction, the pause after the batch file and the closing screen.
#pragma once

void ShowIntro();
void PauseForKey();
void ShowClosing();
