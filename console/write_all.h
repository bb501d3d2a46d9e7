// Writing a whole buffer to a descriptor, however slowly it takes it.
#pragma once

#include <string_view>

// Writes every byte.  A short write goes on with the rest, EINTR tries
// again, and EAGAIN (a descriptor left non-blocking, a terminal that
// reads slowly) waits in poll() until the descriptor can take more.
// False on any other error, with errno set: EIO when a terminal has
// gone, EPIPE, ENOSPC.  Uses only write() and poll(), so a signal
// handler may call it.
bool WriteAll(int fd, std::string_view bytes);
