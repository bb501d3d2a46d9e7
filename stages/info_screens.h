// The introduction, the pause after the batch file and the closing screen.
#pragma once

void ShowIntro();
void PauseForKey();
// The instructions for the batch file, or an error when it queued no
// drawing.
void ShowClosing(float batchCount);
