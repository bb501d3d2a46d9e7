// Work that may block for long (a file-system call on a hung network
// drive), run where it cannot keep the user from ending the run.
//
// The work runs in a thread of its own while the calling thread waits
// through the host (AwaitWorkOrBreak, keyboard.h): the screen is drawn and
// keys are read meanwhile, and Ctrl+C ends the wait with *Break* at
// once.  The work is then abandoned: it finishes, or hangs, on its own,
// and the run ends by the report and SIGINT without waiting for it (a
// call stuck in the kernel may still delay the process's end).
#pragma once

#include <functional>
#include <string>

// Runs work as above and returns the text it made once it has ended; a
// run-time error it raised is raised here.  The work must own what it
// touches (it may outlive the call) and must touch neither the screen
// nor the keyboard; signals are blocked in its thread, so that their
// handlers run in this one.  Where no thread can be had, the work runs
// here.
std::string RunAbandonable(std::function<std::string()> work);
