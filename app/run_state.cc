/*
 * Holds the single definition of the State that the header declares.
 */
#include "app/run_state.h"

RunState State;
