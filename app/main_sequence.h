// One run: the eight stages, once each, in their fixed order.
#pragma once

void RunMainSequence();
