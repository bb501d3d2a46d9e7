// Writes PRT.BAT from the list file.
#pragma once

void WriteBatchFile();
