#include "console/dos/channels.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include "console/run_error.h"
#include "testutil/dos_fixture.h"
#include "testutil/error_capture.h"
#include "testutil/other_run.h"

namespace fs = std::filesystem;

namespace {

// Asks AtEndOfFile before each read, because ReadFileLine at the end raises 62 instead of
// returning an empty line. Channel 1 has to be free on entry.
std::vector<std::string> ReadAllLines(const char* name) {
  std::vector<std::string> lines;
  OpenInput(name, 1);
  while (!AtEndOfFile(1)) lines.push_back(ReadFileLine(1));
  CloseChannel(1);
  return lines;
}

// Host names in the folder, to see that no temporary file stays.
std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order. Sorted by byte value, names with a leading dot come
  // first and capitals come before small letters, so expected lists must be written in that order.
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the action in a child process as an unprivileged user, since
// permissions do not stop root; the exit status is the error number.
int ErrorAsOtherUser(const std::function<void()>& action) {
  pid_t child = fork();
  if (child == 0) {
    // The group is changed first: once the user is no longer root, setgid would be refused. Status
    // 200 marks a failed switch and 201 a child that did not exit normally, both apart from the
    // error numbers expected here. When the tests do not run as root, the action runs as the
    // current user.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      _exit(200);
    // _exit runs no destructors or exit handlers, so the child's copy of the test neither cleans
    // up the parent's files nor flushes its output twice. An exit status carries eight bits, so
    // only numbers up to 255 come through.
    _exit(ErrorOf(action));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 201;
}

// Runs the action in a child process under a resource limit; the exit
// status is the error number.
int ErrorUnderLimit(int resource, rlim_t limit,
                    const std::function<void()>& action) {
  // The limit is set in the child because a lowered hard limit cannot be raised again without
  // privilege, and would bind the tests that follow.
  pid_t child = fork();
  if (child == 0) {
    // Past the file size limit a write fails with EFBIG instead of
    // killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit bound = {limit, limit};
    if (setrlimit(resource, &bound) != 0) _exit(200);
    _exit(ErrorOf(action));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 201;
}

}  // namespace

using ChannelsTest = DosTest;

TEST_F(ChannelsTest, ReadingRules) {
  // With 511 characters before it, the CR is byte 512 and the LF byte 513, so a reader taking 512
  // bytes at a time meets the pair in two separate blocks and must still see one line end.
  std::string x511(511, 'x');
  // CR ends a line and takes a directly following LF with it, while an LF without a CR before it
  // is text: "A\n\r\n" is the one line "A\n". Byte 26 ends the data even in mid-line. NUL bytes
  // are dropped from the text but still count as data left: the 7-byte case has two of them after
  // its CR LF, the second being the literal's own terminator, and they give a last, empty line.
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
  } cases[] = {
      {"A\r\nB\nC\r", {"A", "B\nC"}},
      {"A\r\nB", {"A", "B"}},
      {"A\r\n\x1A"
       "B\r\n",
       {"A"}},
      {"", {}},
      {"\x1A", {}},
      {std::string("A\0B\r\n\0", 7), {"AB", ""}},
      {"A\r\rB", {"A", "", "B"}},
      {"A\n\r\n", {"A\n"}},
      {"\r\n", {""}},
      {x511 + "\r\nY", {x511, "Y"}},
      {std::string(600, 'z') + "\x1A\r\nW", {std::string(600, 'z')}},
  };
  for (const Case& c : cases) {
    WriteBytes(Scratch / "IN.TXT", c.Bytes);
    EXPECT_EQ(ReadAllLines("in.txt"), c.Lines)
        << testing::PrintToString(c.Bytes);
  }
}

TEST_F(ChannelsTest, OverlongLineKeepsItsStartAndSkipsTheRest) {
  // The line has 40001 characters. The first 32767 are kept and the other 7234 are skipped up to
  // the CR LF, so that they do not turn up as a second line.
  WriteBytes(Scratch / "LONG", std::string(40000, 'a') + "b\r\nNEXT");
  std::vector<std::string> lines = ReadAllLines("LONG");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(MaxLineLength, 'a'));
  EXPECT_EQ(lines[1], "NEXT");
}

// The lines of the whole file, read once in the given mode.
std::vector<std::string> LinesReadAtOnce(const char* name, LineEnds ends) {
  OpenInput(name, 1);
  std::vector<std::string> lines = ReadAllLines(1, ends);
  EXPECT_TRUE(AtEndOfFile(1));
  CloseChannel(1);
  return lines;
}

TEST_F(ChannelsTest, AllLinesAtOnceFollowTheReadingRules) {
  // The same bytes are read in both modes, which differ only where the data holds no CR. In the
  // last case that leaves DOS mode with a single line: 600 z and the LF make 601 characters, so
  // 32166 y fill it to 32767, and the W is lost with the rest. Ending at LF, the y line has its
  // own limit of 32767 and W is a line again.
  struct Case {
    std::string Bytes;
    std::vector<std::string> Dos;
    std::vector<std::string> LfWhenNoCr;
  } cases[] = {
      {"A\r\nB\nC\r", {"A", "B\nC"}, {"A", "B\nC"}},
      {"PLAN1\nPLAN2\n\nSITE",
       {"PLAN1\nPLAN2\n\nSITE"},
       {"PLAN1", "PLAN2", "", "SITE"}},
      {std::string("A\0B\n\0\n", 6), {std::string("AB\n\n")}, {"AB", ""}},
      // A CR after the end of the data does not count.
      {"A\nB\x1A\r\nC", {"A\nB"}, {"A", "B"}},
      {"", {}, {}},
      {"\n", {"\n"}, {""}},
      {std::string(600, 'z') + "\n" + std::string(40000, 'y') + "\nW",
       {std::string(600, 'z') + "\n" + std::string(MaxLineLength - 601, 'y')},
       {std::string(600, 'z'), std::string(MaxLineLength, 'y'), "W"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Bytes.substr(0, 40)));
    WriteBytes(Scratch / "IN.TXT", c.Bytes);
    EXPECT_EQ(LinesReadAtOnce("in.txt", LineEnds::Dos), c.Dos);
    EXPECT_EQ(LinesReadAtOnce("in.txt", LineEnds::LfWhenNoCr), c.LfWhenNoCr);
  }
}

TEST_F(ChannelsTest, AllLinesAtOnceTakeWhatReadFileLineLeft) {
  WriteBytes(Scratch / "IN", "A\r\nB\r\nC");
  OpenInput("IN", 1);
  EXPECT_EQ(ReadFileLine(1), "A");
  // The choice looks only at the data left: "B\r\nC" still holds a CR, so LfWhenNoCr reads it by
  // the DOS rule.
  EXPECT_EQ(ReadAllLines(1, LineEnds::LfWhenNoCr),
            (std::vector<std::string>{"B", "C"}));
  // At the end of the data the whole-file read gives an empty list, where ReadFileLine raises 62.
  EXPECT_EQ(ReadAllLines(1, LineEnds::Dos), std::vector<std::string>{});
  EXPECT_EQ(ErrorOf([] { ReadFileLine(1); }), 62);
  CloseChannel(1);
  OpenOutput("OUT", 2);
  EXPECT_EQ(ErrorOf([] { ReadAllLines(2, LineEnds::Dos); }), 62);
  CloseChannel(2);
}

// Reading a process's memory from address 0 fails with EIO: the lines
// end with that error, not with what came before it.
TEST_F(ChannelsTest, AFailingReadOfAllLinesIsItsError) {
  // The proc file system presents mem as an ordinary file, so the open succeeds, and the failure
  // comes only with the first read.
  fs::create_symlink("/proc/self/mem", Scratch / "MEM");
  OpenInput("MEM", 1);
  EXPECT_EQ(ErrorOf([] { ReadAllLines(1, LineEnds::LfWhenNoCr); }), 57);
  CloseChannel(1);
}

TEST_F(ChannelsTest, ReadingPastTheEndIsError62) {
  WriteBytes(Scratch / "IN", "A\r\n");
  OpenInput("IN", 1);
  EXPECT_EQ(ReadFileLine(1), "A");
  EXPECT_TRUE(AtEndOfFile(1));
  EXPECT_EQ(ErrorOf([] { ReadFileLine(1); }), 62);
}

TEST_F(ChannelsTest, WritingRules) {
  OpenOutput("OUT.TXT", 2);
  WriteFileText(2, "A", false);
  WriteFileText(2, "B", true);
  WriteFileText(2, std::string(2000, 'c'), true);
  // The field is 40 wide: 38 blanks and the two backslashes. "PLAN1" is padded with 35 blanks,
  // then the format is used again for the second item, whose 2 characters get 38. No line end
  // comes between the two rounds, only one after the last.
  WriteFormatted(2, "\\" + std::string(38, ' ') + "\\", {"PLAN1", " \xB3"});
  WriteFormatted(2, "&", {"as is "});
  CloseChannel(2);
  EXPECT_EQ(ReadBytes(Scratch / "OUT.TXT"),
            "AB\r\n" + std::string(2000, 'c') + "\r\n" + "PLAN1" +
                std::string(35, ' ') + " \xB3" + std::string(38, ' ') +
                "\r\nas is \r\n");
  EXPECT_EQ(FolderEntries(Scratch), std::vector<std::string>{"OUT.TXT"});
}

TEST_F(ChannelsTest, ReplacesAnExistingFileOfAnyCaseOnlyAtClose) {
  WriteBytes(Scratch / "que", std::string(1000, 'q'));
  // The trailing dot stands for an empty extension, so the name finds "que". The new file takes
  // over that spelling, not the one given here.
  OpenOutput("QUE.", 1);
  EXPECT_EQ(ReadBytes(Scratch / "que").size(), 1000u);
  CloseChannel(1);
  EXPECT_EQ(ReadBytes(Scratch / "que"), "");
  EXPECT_EQ(FolderEntries(Scratch), std::vector<std::string>{"que"});
}

TEST_F(ChannelsTest, RunEndedMidWriteLeavesTheOldFileWhole) {
  WriteBytes(Scratch / "PRT.BAT", "old contents\r\n");
  WriteBytes(Scratch / "RX-1.SCR", "old script\r\n");
  OpenOutput("PRT.BAT", 1);
  WriteFileText(1, "CLS", true);
  CloseChannel(1);
  OpenOutput("RX-1.SCR", 1);
  WriteFileText(1, std::string(70000, 's'), true);  // several buffers on disk
  DiscardUnfinishedOutput();
  EXPECT_EQ(ReadBytes(Scratch / "PRT.BAT"), "CLS\r\n");
  EXPECT_EQ(ReadBytes(Scratch / "RX-1.SCR"), "old script\r\n");
  EXPECT_EQ(FolderEntries(Scratch),
            (std::vector<std::string>{"PRT.BAT", "RX-1.SCR"}));
}

TEST_F(ChannelsTest, SignalDiscardRemovesUnfinishedFiles) {
  WriteBytes(Scratch / "QUE", "kept\r\n");
  OpenOutput("QUE", 1);
  OpenOutput("NEW", 2);
  WriteFileText(1, std::string(70000, 'n'), true);
  DiscardOutputFromSignal();
  EXPECT_EQ(FolderEntries(Scratch), std::vector<std::string>{"QUE"});
  EXPECT_EQ(ReadBytes(Scratch / "QUE"), "kept\r\n");
  DiscardUnfinishedOutput();
}

TEST_F(ChannelsTest, KeepsPermissionsAndWritesThroughLinks) {
  fs::create_directory(Scratch / "real");
  WriteBytes(Scratch / "real" / "target", "old");
  // 0640 is neither the 0600 that mkstemp gives nor the 0644 of a new file under the common umask
  // of 022, so the check below passes only if the mode was carried over from the old file.
  chmod((Scratch / "real" / "target").c_str(), 0640);
  fs::create_symlink(Scratch / "real" / "target", Scratch / "LINK");
  OpenOutput("link", 1);
  WriteFileText(1, "new", true);
  CloseChannel(1);
  EXPECT_TRUE(fs::is_symlink(Scratch / "LINK"));
  EXPECT_EQ(ReadBytes(Scratch / "real" / "target"), "new\r\n");
  struct stat info;
  ASSERT_EQ(stat((Scratch / "real" / "target").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderEntries(Scratch / "real"),
            std::vector<std::string>{"target"});
}

// Where the folder takes no new file, only an output whose failure is
// to leave it empty is written in place; one that is to keep the old
// file is refused before the file is touched.
TEST_F(ChannelsTest, WritesInPlaceOnlyWhatAFailureMayLeaveEmpty) {
  fs::create_directory(Scratch / "locked");
  WriteBytes(Scratch / "locked" / "OUT", "old");
  // The file may be written by anyone but its folder takes no new entry. That rules out a new file
  // beside the target and leaves writing in place as the only way.
  chmod((Scratch / "locked" / "OUT").c_str(), 0666);
  chmod((Scratch / "locked").c_str(), 0555);
  // The child may run as another user, who needs search permission on the scratch folder to reach
  // anything in it.
  chmod(Scratch.c_str(), 0755);
  EXPECT_EQ(ErrorAsOtherUser(
                [] { OpenOutput("LOCKED\\OUT", 1, OnFailure::KeepOld); }),
            75);
  EXPECT_EQ(ReadBytes(Scratch / "locked" / "OUT"), "old");
  EXPECT_EQ(ErrorAsOtherUser([] {
              OpenOutput("LOCKED\\OUT", 1, OnFailure::LeaveEmpty);
              WriteFileText(1, "new", true);
              CloseChannel(1);
            }),
            0);
  EXPECT_EQ(ReadBytes(Scratch / "locked" / "OUT"), "new\r\n");
  // OTHER does not exist, so there is nothing to write in place and LeaveEmpty does not help:
  // creating it would need the folder.
  EXPECT_EQ(ErrorAsOtherUser(
                [] { OpenOutput("LOCKED\\OTHER", 1, OnFailure::LeaveEmpty); }),
            75);
  EXPECT_EQ(FolderEntries(Scratch / "locked"), std::vector<std::string>{"OUT"});
}

// Written in place, a write that fails part way leaves the file empty,
// never cut short; as does a signal once writing began.
TEST_F(ChannelsTest, InPlaceOutputThatFailsIsLeftEmpty) {
  fs::create_directory(Scratch / "locked");
  const fs::path out = Scratch / "locked" / "OUT";
  chmod(Scratch.c_str(), 0755);
  auto lockWith = [&](const std::string& bytes) {
    chmod((Scratch / "locked").c_str(), 0755);
    WriteBytes(out, bytes);
    chmod(out.c_str(), 0666);
    chmod((Scratch / "locked").c_str(), 0555);
  };
  lockWith("old");
  EXPECT_EQ(ErrorAsOtherUser([] {
              std::signal(SIGXFSZ, SIG_IGN);
              struct rlimit bound = {1024, 1024};
              if (setrlimit(RLIMIT_FSIZE, &bound) != 0) _exit(202);
              OpenOutput("LOCKED\\OUT", 1, OnFailure::LeaveEmpty);
              try {
                WriteFileText(1, std::string(70000, 'x'), true);
              } catch (...) {
                DiscardUnfinishedOutput();
                throw;
              }
            }),
            61);
  EXPECT_EQ(ReadBytes(out), "");
  lockWith("old");
  EXPECT_EQ(ErrorAsOtherUser([] {
              OpenOutput("LOCKED\\OUT", 1, OnFailure::LeaveEmpty);
              WriteFileText(1, std::string(70000, 'x'), true);
              DiscardOutputFromSignal();
            }),
            0);
  EXPECT_EQ(ReadBytes(out), "");
  // Dropped before any write, it stays as it was.
  lockWith("old");
  EXPECT_EQ(ErrorAsOtherUser([] {
              OpenOutput("LOCKED\\OUT", 1, OnFailure::LeaveEmpty);
              WriteFileText(1, "short", true);
              DiscardOutput(1);
            }),
            0);
  EXPECT_EQ(ReadBytes(out), "old");
}

// Beside its target, an output whose failure is to leave the file empty
// replaces it with an empty file; one that is to keep it keeps it.
TEST_F(ChannelsTest, FailedOutputLeavesWhatItsOpenSaid) {
  struct Case {
    OnFailure Failure;
    const char* Left;
  } cases[] = {{OnFailure::KeepOld, "old"}, {OnFailure::LeaveEmpty, ""}};
  for (const Case& c : cases) {
    WriteBytes(Scratch / "OUT", "old");
    OpenOutput("OUT", 1, c.Failure);
    WriteFileText(1, std::string(70000, 'x'), true);
    DiscardUnfinishedOutput();
    EXPECT_EQ(ReadBytes(Scratch / "OUT"), c.Left);
    EXPECT_EQ(FolderEntries(Scratch), std::vector<std::string>{"OUT"});
  }
  // Dropping it keeps the old file.
  WriteBytes(Scratch / "OUT", "old");
  OpenOutput("OUT", 1, OnFailure::LeaveEmpty);
  WriteFileText(1, std::string(70000, 'x'), true);
  DiscardOutput(1);
  EXPECT_EQ(ReadBytes(Scratch / "OUT"), "old");
  EXPECT_EQ(FolderEntries(Scratch), std::vector<std::string>{"OUT"});
}

TEST_F(ChannelsTest, HostFailuresGiveTheirErrorNumbers) {
  fs::create_directory(Scratch / "acad");
  WriteBytes(Scratch / "READONLY", "r");
  chmod((Scratch / "READONLY").c_str(), 0444);
  fs::create_symlink("/dev/full", Scratch / "FULL");
  // A drive with no folder set for it counts as missing. An inherited setting for Q would turn the
  // 76 below into an ordinary open.
  unsetenv("RUNPLOT_DRIVE_Q");
  // Channels 0 and 256 lie just outside the range 1 to MaxChannel. FULL leads to a device and is
  // refused at the open with 75, before a write could report a full disk as 61.
  struct Case {
    const char* What;
    std::function<void()> Action;
    int Error;
  } cases[] = {
      {"missing file", [] { OpenInput("NOFILE", 1); }, 53},
      {"missing folder", [] { OpenInput("NODIR\\X", 1); }, 76},
      {"missing folder out", [] { OpenOutput("NODIR\\X", 1); }, 76},
      {"missing drive", [] { OpenOutput("Q:\\X", 1); }, 76},
      {"folder in", [] { OpenInput("ACAD", 1); }, 75},
      {"folder out", [] { OpenOutput("ACAD", 1); }, 75},
      {"read-only out", [] { OpenOutput("readonly", 1); }, 75},
      {"pattern", [] { OpenInput("*.DWG", 1); }, 64},
      {"bad name", [] { OpenOutput("A|B", 1); }, 64},
      {"empty name", [] { OpenOutput("", 1); }, 52},
      {"channel 0", [] { OpenOutput("X", 0); }, 52},
      {"channel 256", [] { OpenInput("READONLY", 256); }, 52},
      {"device out", [] { OpenOutput("FULL", 1); }, 75},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.Action), c.Error) << c.What;
    // If a case opened its channel against expectation, the next one would fail with 55 and hide
    // which case was wrong.
    DiscardUnfinishedOutput();
  }
  EXPECT_EQ(ReadBytes(Scratch / "READONLY"), "r");
}

TEST_F(ChannelsTest, DeniedPermissionIsError75) {
  WriteBytes(Scratch / "SECRET", "s");
  chmod((Scratch / "SECRET").c_str(), 0600);
  chmod(Scratch.c_str(), 0755);
  EXPECT_EQ(ErrorAsOtherUser([] { OpenInput("SECRET", 1); }), 75);
}

TEST_F(ChannelsTest, ChannelModesAndSharing) {
  WriteBytes(Scratch / "IN", "A\r\n");
  OpenInput("IN", 1);
  OpenOutput("OUT", 2);
  // Error 55 covers both a channel number already in use and a file already open on another
  // channel when either use is an output. The file is recognised in any letter case: "out" is the
  // OUT of channel 2.
  EXPECT_EQ(ErrorOf([] { OpenInput("IN", 1); }), 55);
  EXPECT_EQ(ErrorOf([] { OpenOutput("out", 3); }), 55);
  EXPECT_EQ(ErrorOf([] { OpenOutput("IN", 3); }), 55);
  EXPECT_EQ(ErrorOf([] { OpenInput("OUT", 3); }), 55);
  EXPECT_EQ(ErrorOf([] { WriteFileText(1, "x", true); }), 54);
  // On an output channel AtEndOfFile is 54, a wrong mode, but ReadFileLine is 62, as if no data
  // were left. A number that is not open, or out of range, is 52 for both.
  EXPECT_EQ(ErrorOf([] { AtEndOfFile(2); }), 54);
  EXPECT_EQ(ErrorOf([] { ReadFileLine(2); }), 62);
  EXPECT_EQ(ErrorOf([] { ReadFileLine(3); }), 52);
  EXPECT_EQ(ErrorOf([] { WriteFileText(0, "x", true); }), 52);
  EXPECT_EQ(ErrorOf([] { AtEndOfFile(300); }), 52);
  CloseChannel(3);
  CloseChannel(300);
  // None of the refused calls moved the input: channel 1 still stands at its first line.
  EXPECT_EQ(ReadFileLine(1), "A");
  CloseAll();
  EXPECT_EQ(ErrorOf([] { AtEndOfFile(1); }), 52);
  EXPECT_EQ(ReadBytes(Scratch / "OUT"), "");
}

TEST_F(ChannelsTest, DeletesMatchingOrdinaryFiles) {
  fs::create_directory(Scratch / "dwgs");
  fs::create_directory(Scratch / "dwgs" / "X.DWG");
  for (const char* name : {"a.dwg", "B.DWG", "C.DWF", "longname1.dwg"}) {
    WriteBytes(Scratch / "dwgs" / name, "d");
  }
  // The pattern takes names in any letter case but passes over the folder X.DWG. Once the files
  // are gone, that folder alone is no match, so the same call then gives 53.
  DeleteFiles("DWGS\\*.DWG");
  // The long name matches by its alias LONGNA~1.DWG, as in DOSBox.
  EXPECT_EQ(FolderEntries(Scratch / "dwgs"),
            (std::vector<std::string>{"C.DWF", "X.DWG"}));
  EXPECT_EQ(ErrorOf([] { DeleteFiles("DWGS\\*.DWG"); }), 53);
  EXPECT_EQ(ErrorOf([] { DeleteFiles("tmp."); }), 53);
  EXPECT_EQ(ErrorOf([] { DeleteFiles("NODIR\\*.*"); }), 76);
  DeleteFiles("dwgs\\c.dwf");
  WriteBytes(Scratch / "tmp", "t");
  // Linux asks only for write permission on the folder when a file is deleted. The refusal
  // therefore comes from the file's own mode, and holds for a pattern as well as for a plain name.
  chmod((Scratch / "tmp").c_str(), 0444);
  EXPECT_EQ(ErrorOf([] { DeleteFiles("TMP."); }), 75);
  EXPECT_EQ(ErrorOf([] { DeleteFiles("T*."); }), 75);
  EXPECT_TRUE(fs::exists(Scratch / "tmp"));
}

TEST_F(ChannelsTest, FullDiskIsError61AndKeepsTheOldFile) {
  WriteBytes(Scratch / "OUT", "old");
  EXPECT_EQ(ErrorUnderLimit(RLIMIT_FSIZE, 1024,
                            [] {
                              OpenOutput("OUT", 1);
                              WriteFileText(1, std::string(70000, 'x'), true);
                              CloseChannel(1);
                            }),
            61);
  EXPECT_EQ(ReadBytes(Scratch / "OUT"), "old");
}

TEST_F(ChannelsTest, NoFreeDescriptorIsError67) {
  WriteBytes(Scratch / "in", "A\r\n");
  // Wraps an action so that the descriptors run out in the child, after ErrorUnderLimit has set
  // the limit; the limit of 16 keeps the loop short. The inner lambda has its own copy of the
  // action and does not depend on how long the argument lives.
  auto withoutDescriptors = [](const std::function<void()>& action) {
    return [action] {
      // Every descriptor up to the limit in use, as in a process that
      // has run out of them.
      while (dup(0) >= 0) {
      }
      action();
    };
  };
  EXPECT_EQ(ErrorUnderLimit(RLIMIT_NOFILE, 16,
                            withoutDescriptors([] { OpenInput("IN", 1); })),
            67);
  EXPECT_EQ(ErrorUnderLimit(RLIMIT_NOFILE, 16,
                            withoutDescriptors([] { OpenOutput("OUT", 1); })),
            67);
  EXPECT_EQ(ReadBytes(Scratch / "in"), "A\r\n");
  EXPECT_FALSE(fs::exists(Scratch / "OUT"));
}

// A FIFO, a device or a folder in a file's place is refused at once: a
// FIFO would otherwise block the run for good, /dev/zero read without end.
TEST_F(ChannelsTest, OnlyOrdinaryFilesAreOpenedOrDeleted) {
  ASSERT_EQ(mkfifo((Scratch / "FIFO").c_str(), 0666), 0);
  fs::create_symlink("/dev/zero", Scratch / "ZERO");
  fs::create_directory(Scratch / "FOLDER");
  for (const char* name : {"FIFO", "ZERO", "FOLDER"}) {
    EXPECT_EQ(ErrorOf([name] { OpenInput(name, 1); }), 75) << name;
    EXPECT_EQ(ErrorOf([name] { OpenOutput(name, 1); }), 75) << name;
    EXPECT_EQ(ErrorOf([name] { DeleteFiles(name); }), 75) << name;
    EXPECT_EQ(ErrorOf([name] { RemoveStaleFile(name); }), 75) << name;
  }
  struct stat info;
  // lstat looks at the entry without opening it; opening a FIFO for reading would wait for a
  // writer.
  EXPECT_TRUE(lstat((Scratch / "FIFO").c_str(), &info) == 0 &&
              S_ISFIFO(info.st_mode));
  EXPECT_TRUE(fs::is_symlink(Scratch / "ZERO"));
  EXPECT_TRUE(fs::is_directory(Scratch / "FOLDER"));
  // Refused before any hold: two runs would otherwise meet in /dev.
  EXPECT_FALSE(HoldsFolder("/dev"));
  EXPECT_EQ(FolderEntries(Scratch),
            (std::vector<std::string>{"FIFO", "FOLDER", "ZERO"}));
}

TEST_F(ChannelsTest, RemovesAStaleFileUnlessItIsReadOnly) {
  WriteBytes(Scratch / "tmp", "stale");
  RemoveStaleFile("TMP.");
  EXPECT_FALSE(fs::exists(Scratch / "tmp"));
  // The file is already gone, and a second removal must pass without an error.
  RemoveStaleFile("TMP.");
  fs::create_symlink(Scratch / "nowhere" / "TMP", Scratch / "tmp");
  RemoveStaleFile("TMP.");
  // fs::exists follows links and would be false for this dangling one even if it were still there,
  // so the link itself is looked for.
  EXPECT_FALSE(fs::is_symlink(Scratch / "tmp"));
  WriteBytes(Scratch / "TMP", "stale");
  chmod((Scratch / "TMP").c_str(), 0444);
  EXPECT_EQ(ErrorOf([] { RemoveStaleFile("tmp."); }), 75);
  EXPECT_EQ(ReadBytes(Scratch / "TMP"), "stale");
}

// Every letter case goes, or, when one of them may not, none does.
TEST_F(ChannelsTest, RemovesTheStaleFileInEveryLetterCase) {
  for (const char* name : {"TMP", "tmp", "Tmp"}) WriteBytes(Scratch / name, "");
  fs::create_symlink(Scratch / "nowhere", Scratch / "tMp");
  RemoveStaleFile("tmp.");
  EXPECT_EQ(FolderEntries(Scratch), std::vector<std::string>{});
  WriteBytes(Scratch / "TMP", "stale");
  WriteBytes(Scratch / "tmp", "kept");
  // TMP alone could be deleted. It stays because all the spellings are checked before the first
  // one goes; deleting while checking could lose it before tmp is refused.
  chmod((Scratch / "tmp").c_str(), 0444);
  EXPECT_EQ(ErrorOf([] { RemoveStaleFile("TMP."); }), 75);
  EXPECT_EQ(FolderEntries(Scratch), (std::vector<std::string>{"TMP", "tmp"}));
}

// A link is written through when it leads into a drive's folder, and
// refused before anything is written when it leads out of all of them.
TEST_F(ChannelsTest, WritesThroughLinksOnlyIntoTheDrives) {
  ScratchFolder outside(MakeScratchPath("runplot-outside"));
  WriteBytes(outside.Path / "target", "outside");
  fs::create_symlink(outside.Path / "target", Scratch / "OUT");
  // This link dangles: an open that followed it would create a new file outside the drives, so the
  // place it leads to must be checked even though no file is there.
  fs::create_symlink(outside.Path / "new", Scratch / "NEWOUT");
  for (const char* name : {"OUT", "NEWOUT"})
    EXPECT_EQ(ErrorOf([name] { OpenOutput(name, 1); }), 75) << name;
  EXPECT_EQ(ReadBytes(outside.Path / "target"), "outside");
  EXPECT_FALSE(fs::exists(outside.Path / "new"));
  // Once the outside folder is drive D, the link refused above leads into a drive, and the same
  // open creates its target. The variable is removed afterwards because the environment is shared
  // by the tests that follow in this process.
  setenv("RUNPLOT_DRIVE_D", outside.Path.c_str(), 1);
  OpenOutput("NEWOUT", 1);
  WriteFileText(1, "new", true);
  CloseChannel(1);
  unsetenv("RUNPLOT_DRIVE_D");
  EXPECT_TRUE(fs::is_symlink(Scratch / "NEWOUT"));
  EXPECT_EQ(ReadBytes(outside.Path / "new"), "new\r\n");
}

// Where a link leads is found out from the link's own folder, and the
// current directory counts as inside even when it lies outside every
// drive; a link that cannot be followed to its end leads nowhere the
// program may write.  Drive C: is DRV below the current directory here.
TEST_F(ChannelsTest, LinksAreFollowedFromTheirOwnFolder) {
  const fs::path drive = Scratch / "DRV";
  fs::create_directories(drive / "DWGS");
  setenv("RUNPLOT_DRIVE_C", drive.c_str(), 1);
  fs::create_symlink("../RELOUT", drive / "DWGS" / "REL");
  fs::create_symlink("REAL", Scratch / "QUE");
  fs::create_symlink("LOOPB", drive / "LOOPA");
  fs::create_symlink("LOOPA", drive / "LOOPB");
  struct Case {
    const char* DosName;
    int Error;
    fs::path Written;  // the file the link leads to, when written
  } cases[] = {
      {"C:\\DWGS\\REL", 0, drive / "RELOUT"},
      {"QUE", 0, Scratch / "REAL"},
      {"C:\\LOOPA", 75, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.DosName);
    EXPECT_EQ(ErrorOf([&] {
                OpenOutput(c.DosName, 1);
                WriteFileText(1, "new", true);
                CloseChannel(1);
              }),
              c.Error);
    DiscardUnfinishedOutput();
    if (!c.Written.empty()) {
      EXPECT_EQ(ReadBytes(c.Written), "new\r\n");
    }
  }
  EXPECT_TRUE(fs::is_symlink(drive / "LOOPA"));
  unsetenv("RUNPLOT_DRIVE_C");
}

// Every file the other run may be using stays as it was: the run that
// comes second changes nothing and ends with 70.
TEST_F(ChannelsTest, FolderHeldByAnotherRunIsError70) {
  fs::create_directory(Scratch / "other");
  WriteBytes(Scratch / "other" / "QUE", "theirs\r\n");
  OtherRun other((Scratch / "other").string());
  // Without a running holder each case below would fail for the wrong reason.
  ASSERT_GT(other.Pid, 0);
  // The hold is on the folder, so it also stops names that do not exist in it: removing an absent
  // TMP, otherwise no error, is 70 here.
  struct Case {
    const char* What;
    std::function<void()> Action;
  } cases[] = {
      {"input", [] { OpenInput("OTHER\\QUE", 1); }},
      {"output", [] { OpenOutput("OTHER\\QUE", 1); }},
      {"new output", [] { OpenOutput("OTHER\\PRT.BAT", 1); }},
      {"delete", [] { DeleteFiles("OTHER\\QUE"); }},
      {"delete pattern", [] { DeleteFiles("OTHER\\*.*"); }},
      {"stale file", [] { RemoveStaleFile("OTHER\\TMP."); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.Action), 70) << c.What;
    DiscardUnfinishedOutput();
  }
  EXPECT_EQ(FolderEntries(Scratch / "other"), std::vector<std::string>{"QUE"});
  EXPECT_EQ(ReadBytes(Scratch / "other" / "QUE"), "theirs\r\n");
  // Through a link the folder of the file itself counts too.
  fs::create_symlink(Scratch / "other" / "QUE", Scratch / "LINK");
  EXPECT_EQ(ErrorOf([] { OpenOutput("LINK", 1); }), 70);
  // The hold ends with the process that had it, so the folder can be read again without any
  // cleaning up.
  other.Kill();
  EXPECT_EQ(ReadAllLines("OTHER\\QUE"), std::vector<std::string>{"theirs"});
}

TEST_F(ChannelsTest, ReplacingAFileRemovesLeftoversOfKilledRuns) {
  fs::create_directory(Scratch / "dwgs");
  const fs::path dwgs = Scratch / "dwgs";
  // Only an ordinary file with six letters or digits after ".runplot-" is taken for a leftover, as
  // "a1B2c3" is. "other-file" does not have that form; "folder" and "link01" do, but are a folder
  // and a link. The one in Scratch stays because only the folder of the replaced file is swept.
  WriteBytes(dwgs / ".runplot-a1B2c3", "cut short");
  WriteBytes(dwgs / ".runplot-other-file", "not ours");
  fs::create_directory(dwgs / ".runplot-folder");
  fs::create_symlink(Scratch / "elsewhere", dwgs / ".runplot-link01");
  WriteBytes(Scratch / ".runplot-Zz9Zz9", "another folder");
  OpenOutput("DWGS\\PRT.BAT", 1);
  WriteFileText(1, "CLS", true);
  CloseChannel(1);
  EXPECT_EQ(FolderEntries(dwgs),
            (std::vector<std::string>{".runplot-folder", ".runplot-link01",
                                      ".runplot-other-file", "PRT.BAT"}));
  EXPECT_EQ(ReadBytes(dwgs / "PRT.BAT"), "CLS\r\n");
  EXPECT_TRUE(fs::exists(Scratch / ".runplot-Zz9Zz9"));
}
