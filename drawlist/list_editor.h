// The full-screen editor of the drawing list.
#pragma once

void EditList();
