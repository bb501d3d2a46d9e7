// Finds the drawings of a folder and writes the list file.
#pragma once

void SearchDrawings();
