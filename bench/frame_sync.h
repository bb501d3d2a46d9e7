// Lock-step between a frame replayer on a pty and the benchmark that
// counts its bytes: after start-up and after every frame the replayer
// writes one byte on fd 3 and waits for one byte on fd 4, so the counter
// can drain the pty in between and give every frame its own bytes.
#pragma once

#include <unistd.h>

inline void FrameDone() {
  char mark = 'F';
  if (write(3, &mark, 1) != 1) _exit(3);
  if (read(4, &mark, 1) != 1) _exit(3);
}
