#include "drawlist/drawing_search.h"

void SearchDrawings() {}

