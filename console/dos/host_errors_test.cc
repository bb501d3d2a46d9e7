/*
 * Checks the errno mapping against literal DOS numbers, so a changed ErrorNumber constant fails
 * here too.
 */
#include "console/dos/host_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(HostErrors, ErrnoToErrorNumber) {
  struct Case {
    int Errno;
    int Error;
  } cases[] = {
      {ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 75}, {EPERM, 75},  {EISDIR, 75},
      {EROFS, 70},  {ETXTBSY, 70}, {EAGAIN, 70}, {ENOSPC, 61}, {EDQUOT, 61},
      {EMFILE, 67}, {ENFILE, 67},  {EIO, 57},
  };
  // EXPECT lets later rows run; the errno tells which failed.
  for (const Case& c : cases)
    EXPECT_EQ(ErrorNumberOfErrno(c.Errno), c.Error) << c.Errno;
}
