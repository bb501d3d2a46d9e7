// output/: the output files: the batch file and the plot script.
//
// The batch file stage: writes PRT.BAT into WorkDir from the list file.
//
// When run, the batch file clears the screen and then, for every drawing
// of the list, echoes a status box (drawings still to do, the next one),
// starts the CAD program on the drawing with the plot script RX-1, and
// runs STOP2.
#pragma once

// Draws the status screen, writes "CLS" and six lines per drawing until
// the list file ends or holds an empty or one-blank record, counts
// DrawingCount down and BatchCount up per drawing, and leaves the status
// screen showing with the cursor hidden.  Every "%" of a name or folder
// is written as "%%", which DOS reads as one; a name or folder holding
// "<", ">" or "|" is error 64 "Bad file name", and the old batch file
// then stays as it was.
void WriteBatchFile();
