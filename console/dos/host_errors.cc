#include "console/dos/host_errors.h"

#include <cerrno>

int ErrorNumberOfErrno(int hostErrno) {
  switch (hostErrno) {
    case ENOENT:
      return 53;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return 76;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
      return 75;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
      return 70;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 61;
    case EMFILE:
    case ENFILE:
      return 67;
    default:
      return 57;
  }
}
