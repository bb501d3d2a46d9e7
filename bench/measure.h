// Process-level measurements for the benchmark report: CPU time, wall
// time and peak memory of child processes, and CPU time of a running
// process.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ChildUsage {
  double CpuSeconds = 0;  // user + system
  double WallSeconds = 0;
  long PeakKilobytes = 0;  // ru_maxrss
  int Status = -1;
};

struct ChildCommand {
  std::vector<std::string> Argv;
  std::filesystem::path WorkingDir;  // empty: inherit
  std::filesystem::path StdinFile = "/dev/null";
  std::filesystem::path StdoutFile = "/dev/null";
  std::vector<std::string> SetEnv;  // "NAME=value"
  std::vector<std::string> UnsetEnv;
  // Standard input, output and error on an 80 x 25 pty instead of the
  // files above; what the child writes there is read and dropped.
  bool OnPty = false;
  // On the pty: PtyTyping typed into it PtyTypingTimes over, as fast as
  // the child takes it, then PtyNudge every 100 ms until the child ends
  // (a key for a last wait).  Repeated rather than spelt out, because
  // the child's peak memory counts the pages the parent had at the fork.
  std::string PtyTyping;
  size_t PtyTypingTimes = 1;
  std::string PtyNudge;
};

// Runs the child to its end and measures it with wait4().
ChildUsage RunMeasured(const ChildCommand& command);

// CPU time a live process has used so far, in seconds, from
// /proc/PID/schedstat (nanosecond resolution).
double ProcessCpuSeconds(int pid);

double Median(std::vector<double> values);
