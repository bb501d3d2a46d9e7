#include "output/batch_file.h"

void WriteBatchFile() {}

