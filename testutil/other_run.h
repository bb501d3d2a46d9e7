// Another run of the program for tests of holds: a child process that
// holds a folder until it is killed.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "console/dos/file_holds.h"

struct OtherRun {
  pid_t Pid = -1;  // -1 when the child could not take the hold

  // With execAfter the child then starts a program, as a run starts its
  // shell program, and that program goes on running.
  explicit OtherRun(const std::string& folder, bool execAfter = false) {
    int ready[2];
    if (pipe(ready) != 0) return;
    Pid = fork();
    if (Pid == 0) {
      close(ready[0]);
      // A fork shares the parent's holds; another run has none.
      ReleaseHolds();
      char result = HoldFolder(folder) == 0 ? 'y' : 'n';
      if (write(ready[1], &result, 1) != 1) _exit(1);
      if (execAfter) execl("/bin/sleep", "sleep", "30", nullptr);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char result = 0;
    if (read(ready[0], &result, 1) != 1 || result != 'y') Kill();
    close(ready[0]);
  }
  OtherRun(const OtherRun&) = delete;
  OtherRun& operator=(const OtherRun&) = delete;
  ~OtherRun() { Kill(); }

  void Kill() {
    if (Pid <= 0) return;
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
};
