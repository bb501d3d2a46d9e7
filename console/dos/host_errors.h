// Host failures as the DOS error numbers the program reports.
#pragma once

// The error number of an errno value from opening, reading, writing,
// renaming or deleting a file: 53 a missing file, 76 a missing folder,
// 75 access denied, 70 write-protected or locked, 61 no space, 67 no
// free handle, 57 anything else.
int ErrorNumberOfErrno(int hostErrno);
