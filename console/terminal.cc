/*
 * Gives the terminal interface bodies that touch no terminal: starting succeeds, while raw mode
 * and terminfo report failure.
 */
#include "console/terminal.h"

int StartHost() { return 0; }
void StopHost() {}
void DrawScreen() {}
void SuspendHost() {}
void ResumeHost() {}
bool InputRedirected() { return false; }
bool OutputRedirected() { return false; }
void HostBell() {}
void HostTone(int, long) {}
void HostErrorLine(const std::string&) {}
bool EnterRawMode() { return false; }
void LeaveRawMode() {}
bool LoadTerminfo() { return false; }
// Negative, so PollOnce polls the input alone.
int SignalWakeFd() { return -1; }
void HandlePendingSignals() {}
