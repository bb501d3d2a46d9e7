/*
 * Sorts errno values into a few DOS error numbers with one switch, working only from its argument
 * and never reading errno itself.
 */
#include "console/dos/host_errors.h"

#include <cerrno>

#include "console/run_error.h"

int ErrorNumberOfErrno(int hostErrno) {
  switch (hostErrno) {
    case ENOENT:
      return ErrorNumber::FileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return ErrorNumber::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
      return ErrorNumber::PathFileAccessError;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
      return ErrorNumber::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorNumber::DiskFull;
    case EMFILE:
    case ENFILE:
      return ErrorNumber::TooManyFiles;
    // Zero lands here too, so a call must have failed before its errno is passed in.
    default:
      return ErrorNumber::DeviceIoError;
  }
}
