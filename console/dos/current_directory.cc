/*
 * Retries getcwd after any failure, doubling the buffer from 4096 bytes until 2 MiB has failed
 * too.
 */
#include "console/dos/current_directory.h"

#include <unistd.h>

#include <vector>

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (buffer.size() > (1u << 20)) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}
