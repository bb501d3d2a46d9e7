#include "drawlist/list_editor.h"

void EditList() {}

