/*
 * Drives the line store without the editor: first its slots, links and edit buffer in memory, then
 * the way from a list file on disk into the store and back. A test that uses a file writes QUE,
 * loads it, changes the store, saves and compares the bytes. CheckedList turns the linked slots
 * into plain texts and checks the links on the way, so a test states only the lines it expects. A
 * store that is loaded again goes through InitPool first. ToneLog counts entries, two for one
 * warning tone, which is how a refused line at the end of a full pool is told from a quiet
 * refusal.
 */
#include "drawlist/line_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "console/dos/environment.h"
#include "console/pc/tone.h"
#include "console/run_error.h"
#include "drawlist/list_file.h"
#include "testutil/error_capture.h"
#include "testutil/list_file_fixture.h"

namespace {

class LineStoreTest : public ListFileTest {
 protected:
  void SetUp() override {
    ListFileTest::SetUp();
    InitPool(Store);
  }

  LineStore Store;
};

// The list's texts in order, after checking every invariant of the
// pool: one list linked both ways, every slot listed or free but never
// both, listed texts of full width.
std::vector<std::string> CheckedList(const LineStore& store) {
  // The store keeps no pointer to its first line, so the walk goes back from CurLine until
  // PrevLine is 0. A full list needs at most 499 steps back; a chain still going after 500 must be
  // a ring, and the empty result keeps the test from hanging.
  std::set<int> listed;
  int first = store.CurLine;
  for (int steps = 0; store.PrevLine[first] != 0; ++steps) {
    EXPECT_LT(steps, PoolSize) << "PrevLine chain does not end";
    if (steps >= PoolSize) return {};
    first = store.PrevLine[first];
  }
  // The checks are EXPECT_ because the ASSERT_ macros work only in functions returning void. Where
  // going on would loop for ever, the function returns an empty list instead, which no caller
  // expects, as a store holds at least one line.
  std::vector<std::string> texts;
  bool sawCurrent = false;
  // The forward walk carries the slot it came from, 0 before the first line, and PrevLine must
  // name the same slot. A slot met twice means that NextLine runs in a ring.
  for (int line = first, prev = 0; line != 0;
       prev = line, line = store.NextLine[line]) {
    EXPECT_GE(line, 1);
    EXPECT_LE(line, PoolSize);
    if (!listed.insert(line).second) {
      ADD_FAILURE() << "slot " << line << " listed twice";
      return {};
    }
    EXPECT_EQ(store.PrevLine[line], prev) << "slot " << line;
    EXPECT_EQ(store.LineText[line].size(), static_cast<size_t>(LineWidth));
    sawCurrent |= line == store.CurLine;
    texts.push_back(store.LineText[line]);
  }
  EXPECT_TRUE(sawCurrent);
  // NextLine chains the free slots too, so one wrong link can lead from the free list into the
  // list of lines. The lookup in both sets catches that and a ring among the free slots.
  std::set<int> free;
  for (int slot = store.FreeHead; slot != 0; slot = store.NextLine[slot]) {
    if (!free.insert(slot).second || listed.count(slot)) {
      ADD_FAILURE() << "slot " << slot << " free twice or also listed";
      return {};
    }
  }
  // With the two sets known to share no slot, a sum of 500 shows that none was lost: a slot
  // dropped by a delete without being freed would make it 499.
  EXPECT_EQ(listed.size() + free.size(), static_cast<size_t>(PoolSize));
  return texts;
}

// Steps back from the current line, 0 for the first. The loop has no bound of its own, so
// CheckedList has to pass on the store before it.
int PositionOfCurrent(const LineStore& store) {
  int position = 0;
  for (int line = store.CurLine; store.PrevLine[line] != 0;
       line = store.PrevLine[line])
    ++position;
  return position;
}

// The same list kept the plain way.
struct ReferenceList {
  // Starts as InitPool leaves the store: one blank line, current, and nothing held.
  std::vector<std::string> Lines{BlankLine};
  size_t Current = 0;
  std::string Buffer = BlankLine;
  bool Held = false;

  // Without a held edit the line must stay as it is, since Buffer may still hold the characters of
  // a line edited earlier.
  void Commit() {
    if (Held) Lines[Current] = Buffer;
    Held = false;
  }
};

// Each step does the same operation on the store and on a plain vector, then compares texts,
// position, held edit and tones. The seed is fixed and the standard defines the numbers mt19937
// gives, so a failure comes back at the same step.
TEST_F(LineStoreTest, MatchesAPlainListUnderRandomOperations) {
  std::mt19937 random(20240607);
  ReferenceList reference;
  size_t tones = 0;
  for (int step = 0; step < 20000; ++step) {
    // The choice is a percentage. While growing, 45 of 100 steps advance, 15 go back, 10 delete,
    // 25 type and 5 commit; while shrinking it is 20, 40, 25, 10 and 5. A phase lasts 2500 steps,
    // so 20000 steps fill and empty the pool several times.
    int choice = static_cast<int>(random() % 100);
    // Phases that grow the list to exhaustion and shrink it again.
    bool growing = (step / 2500) % 2 == 0;
    SCOPED_TRACE("step " + std::to_string(step));
    if (choice < (growing ? 45 : 20)) {
      bool atEnd = reference.Current + 1 == reference.Lines.size();
      bool expected = true;
      // The held edit is committed even when the advance is then refused: AdvanceLine ends the
      // edit before it looks for a free slot.
      reference.Commit();
      if (atEnd && reference.Lines.size() == PoolSize) {
        expected = false;
        tones += 2;
      } else {
        if (atEnd) reference.Lines.push_back(BlankLine);
        ++reference.Current;
      }
      ASSERT_EQ(AdvanceLine(Store), expected);
    } else if (choice < 60) {
      // As with the advance, a refusal on the first line still ends the held edit, but it adds no
      // tone.
      reference.Commit();
      bool expected = reference.Current > 0;
      if (expected) --reference.Current;
      ASSERT_EQ(BackLine(Store), expected);
    } else if (choice < (growing ? 70 : 85)) {
      // On the only line nothing happens, and a held edit stays held. Otherwise the commit puts
      // the edit into the line about to be erased, so it vanishes with it and Held is cleared.
      if (reference.Lines.size() > 1) {
        reference.Commit();
        reference.Lines.erase(reference.Lines.begin() +
                              static_cast<long>(reference.Current));
        // With three lines and the last one current, Current is 2 and the erase leaves size 2, so
        // it steps back to 1. In the other cases the index already names the following line.
        if (reference.Current == reference.Lines.size()) --reference.Current;
      }
      DeleteLine(Store);
    } else if (choice < 95) {
      // A second hold must not copy the line again, or characters typed since the first would be
      // lost.
      if (!reference.Held)
        reference.Buffer = reference.Lines[reference.Current];
      reference.Held = true;
      HoldLine(Store);
      size_t column = random() % LineWidth;
      // Gives codes 32 to 255, so the upper half of the character set passes through the buffer as
      // well.
      char typed = static_cast<char>(32 + random() % 224);
      reference.Buffer[column] = typed;
      Store.EditBuffer[column] = typed;
    } else {
      reference.Commit();
      CommitLine(Store);
    }
    ASSERT_EQ(CheckedList(Store), reference.Lines);
    ASSERT_EQ(PositionOfCurrent(Store), static_cast<int>(reference.Current));
    ASSERT_EQ(Store.BufferHeld, reference.Held);
    // Once the edit is committed, what remains in the buffer has no meaning and is not compared.
    if (Store.BufferHeld) {
      ASSERT_EQ(Store.EditBuffer, reference.Buffer);
    }
    ASSERT_EQ(ToneLog().size(), tones);
  }
  // Guards the test itself: if the phases no longer filled the pool, the refusal at its end would
  // go untested without a sign.
  EXPECT_GT(tones, 0u) << "the pool was never exhausted";
}

TEST_F(LineStoreTest, FreeListIsHandedOutAscendingAndAFreedSlotFirst) {
  ASSERT_TRUE(AdvanceLine(Store));
  EXPECT_EQ(Store.CurLine, 2);
  ASSERT_TRUE(AdvanceLine(Store));
  EXPECT_EQ(Store.CurLine, 3);
  ASSERT_TRUE(BackLine(Store));
  // The list is now slots 1 and 3, with slot 2 on top of the free list. The advance from 3 appends
  // slot 2 behind it, so the order of the slot numbers is not the order of the lines.
  DeleteLine(Store);  // slot 2, a middle line: the following line is current
  EXPECT_EQ(Store.CurLine, 3);
  ASSERT_TRUE(AdvanceLine(Store));
  EXPECT_EQ(Store.CurLine, 2);
  EXPECT_EQ(Store.PrevLine[2], 3);
  EXPECT_EQ(Store.LineText[2], BlankLine);
}

TEST_F(LineStoreTest, DeletingTheLastLineMakesThePreviousCurrent) {
  AdvanceLine(Store);
  AdvanceLine(Store);
  DeleteLine(Store);
  EXPECT_EQ(Store.CurLine, 2);
  EXPECT_EQ(Store.NextLine[2], 0);
}

// The X stays in the buffer only: a refused delete neither drops the held edit nor commits it.
TEST_F(LineStoreTest, DeletingTheOnlyLineKeepsItAndItsHeldEdit) {
  HoldLine(Store);
  Store.EditBuffer[0] = 'X';
  DeleteLine(Store);
  EXPECT_EQ(Store.CurLine, 1);
  EXPECT_TRUE(Store.BufferHeld);
  EXPECT_EQ(Store.LineText[1], BlankLine);
}

TEST_F(LineStoreTest, LoadCutsAndFillsLinesAndAppendsABlankLine) {
  WriteBytes("QUE", "ABCDEFGHIJKL\r\nABC\r\n\r\nPLAN1   \r\n");
  LoadList(Store, ListFile);
  EXPECT_EQ(Store.EditFile, "QUE.");
  EXPECT_EQ(Store.CurLine, 1);
  EXPECT_FALSE(Store.BufferHeld);
  EXPECT_EQ(CheckedList(Store),
            (std::vector<std::string>{"ABCDEFGH", "ABC     ", BlankLine,
                                      "PLAN1   ", BlankLine}));
  EXPECT_EQ(Store.UnshownLines.Count, 0u);
}

TEST_F(LineStoreTest, EmptyFileLoadsAsOneBlankLine) {
  WriteBytes("QUE", "");
  LoadList(Store, ListFile);
  EXPECT_EQ(CheckedList(Store), std::vector<std::string>{BlankLine});
}

// QUE lies beside the named file so that a load or save falling back to it would show in the
// bytes.
TEST_F(LineStoreTest, CommandTailNamesTheFileEdited) {
  const char* args[] = {"runplot", "other.lst"};
  SetCommandArguments(2, args);
  WriteBytes("QUE", "QUEUED\r\n");
  WriteBytes("OTHER.LST", "MINE\r\n");
  LoadList(Store, FileToEdit(ReadRunSettings(), ListFile));
  EXPECT_EQ(Store.EditFile, "OTHER.LST");
  EXPECT_EQ(Store.LineText[1], "MINE    ");
  SaveList(Store);
  EXPECT_EQ(ReadBytes("OTHER.LST"), "MINE\r\n");
  EXPECT_EQ(ReadBytes("QUE"), "QUEUED\r\n");
}

std::string NumberedLines(int count, const char* ending) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += "D" + std::to_string(n) + ending;
  return bytes;
}

// 499 lines go into the pool and slot 500 takes the blank line added at the end, which leaves 600
// - 499 = 101 lines unshown. The save joins both parts again: the same bytes, and a count of 600
// that includes the unshown lines.
TEST_F(LineStoreTest, LongFileFillsThePoolAndKeepsTheRestForSaving) {
  std::string file = NumberedLines(600, "\r\n");
  WriteBytes("QUE", file);
  LoadList(Store, ListFile);
  std::vector<std::string> texts = CheckedList(Store);
  ASSERT_EQ(texts.size(), 500u);
  EXPECT_EQ(texts[498], "D499    ");
  EXPECT_EQ(texts[499], BlankLine);
  EXPECT_EQ(Store.FreeHead, 0);
  EXPECT_TRUE(ToneLog().empty());
  EXPECT_EQ(Store.UnshownLines.Count, 101u);

  while (Store.NextLine[Store.CurLine] != 0) AdvanceLine(Store);
  int16_t last = Store.CurLine;
  EXPECT_FALSE(AdvanceLine(Store));
  EXPECT_EQ(Store.CurLine, last);
  EXPECT_EQ(ToneLog().size(), 2u);

  EXPECT_EQ(SaveList(Store), 600);
  EXPECT_EQ(ReadBytes("QUE"), file);
}

// D1..D498, then the given line 499 and the lines after it.
std::string LongFileWith(const std::string& line499, const std::string& after) {
  return NumberedLines(498, "\r\n") + line499 + "\r\n" + after;
}

TEST_F(LineStoreTest, AppendedBlankLinesBeforeTheUnshownLinesAreNotSaved) {
  const std::string after = "LAST\r\n";
  WriteBytes("QUE", LongFileWith("D499", after));
  LoadList(Store, ListFile);
  // Two lines gone, two blank lines appended at the end in their slots.
  DeleteLine(Store);
  DeleteLine(Store);
  while (Store.NextLine[Store.CurLine] != 0) AdvanceLine(Store);
  EXPECT_TRUE(AdvanceLine(Store));
  EXPECT_TRUE(AdvanceLine(Store));
  EXPECT_FALSE(AdvanceLine(Store));
  SaveList(Store);
  // The eight bytes cut off are D1 and D2 with their line ends, four each. The three blank lines
  // before LAST, one from the load and two appended, leave no trace.
  std::string saved = NumberedLines(498, "\r\n").substr(8) + "D499\r\n" + after;
  EXPECT_EQ(ReadBytes("QUE"), saved);

  // Every shown line deleted: only the unshown lines are left to save.
  InitPool(Store);
  WriteBytes("QUE", LongFileWith("D499", after));
  LoadList(Store, ListFile);
  // Stops when the current line has no neighbour on either side. DeleteLine keeps the only line,
  // so a loop waiting for an empty list would never end.
  while (Store.NextLine[Store.CurLine] != 0 ||
         Store.PrevLine[Store.CurLine] != 0)
    DeleteLine(Store);
  SaveList(Store);
  EXPECT_EQ(ReadBytes("QUE"), after);
}

// The lines past the pool are copied from the file as it is saved: a
// file that another program changed meanwhile (its size, or only its
// time, by a nanosecond) or removed is error 70, and stays as that
// program left it.
constexpr time_t LoadedSecond = 1'700'000'000;

TEST_F(LineStoreTest, LinesPastThePoolAreCopiedFromTheUnchangedFile) {
  struct Case {
    const char* Name;
    std::string File;
    std::string Saved;  // empty: the file changed before the save
    // Runs between load and save, in the place of another program. An ASSERT_ in it leaves only
    // the lambda, not the test.
    std::function<void()> Meanwhile;
  };
  const std::string crLf = NumberedLines(600, "\r\n");
  const std::string lf = NumberedLines(600, "\n");
  const Case cases[] = {
      {"unchanged", crLf, crLf, [] {}},
      {"LF line ends", lf, crLf, [] {}},
      {"grown", crLf, "",
       [] { WriteBytes("QUE", NumberedLines(601, "\r\n")); }},
      {"touched", crLf, "",
       [] {
         struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, "QUE", times, 0), 0);
       }},
      {"touched within the same second", crLf, "",
       [] {
         // Only the nanoseconds differ from the time set before the load, 200 against 100; a
         // comparison in whole seconds would miss the change.
         struct timespec times[2] = {{0, UTIME_OMIT}, {LoadedSecond, 200}};
         ASSERT_EQ(utimensat(AT_FDCWD, "QUE", times, 0), 0);
       }},
      {"removed", crLf, "", [] { ASSERT_EQ(std::remove("QUE"), 0); }},
      {"replaced", crLf, "",
       [] {
         WriteBytes("QUE.NEW", NumberedLines(600, "\r\n"));
         ASSERT_EQ(std::rename("QUE.NEW", "QUE"), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    InitPool(Store);
    WriteBytes("QUE", c.File);
    struct timespec loaded[2] = {{0, UTIME_OMIT}, {LoadedSecond, 100}};
    ASSERT_EQ(utimensat(AT_FDCWD, "QUE", loaded, 0), 0);
    LoadList(Store, ListFile);
    EXPECT_EQ(Store.UnshownLines.Count, 101u);
    c.Meanwhile();
    // Taken after the change and before the save, so the later checks show what the save itself
    // did to the file.
    const bool kept = std::filesystem::exists("QUE");
    const std::string before = kept ? ReadBytes("QUE") : "";
    if (c.Saved.empty()) {
      // Error 70, and the report names the list file.
      try {
        SaveList(Store);
        ADD_FAILURE() << "saved";
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Code, ErrorNumber::PermissionDenied);
        EXPECT_EQ(error.File.Dos, "C:\\QUE");
        EXPECT_EQ(error.File.Host, (Scratch / "QUE").string());
      }
      DiscardUnfinishedOutput();
      EXPECT_EQ(std::filesystem::exists("QUE"), kept);
      EXPECT_EQ(kept ? ReadBytes("QUE") : "", before);
    } else {
      EXPECT_EQ(SaveList(Store), 600);
      EXPECT_EQ(ReadBytes("QUE"), c.Saved);
    }
    // QUE alone may remain, or nothing where it was removed: a temporary file left by a finished
    // or a failed save would be counted here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Scratch),
                            std::filesystem::directory_iterator()),
              kept ? 1 : 0);
  }
}

// The last line, SITE, has no line end and still loads as a line. Saving writes CR LF throughout,
// and the blank line between names becomes a record of one blank.
TEST_F(LineStoreTest, LinesEndedByLfAloneLoadAsLines) {
  WriteBytes("QUE", "PLAN1\nPLAN2\n\nSITE");
  LoadList(Store, ListFile);
  EXPECT_EQ(CheckedList(Store),
            (std::vector<std::string>{"PLAN1   ", "PLAN2   ", BlankLine,
                                      "SITE    ", BlankLine}));
  SaveList(Store);
  EXPECT_EQ(ReadBytes("QUE"), "PLAN1\r\nPLAN2\r\n \r\nSITE\r\n");
}

// In a file with CR LF ends the LF is a character like others: B, LF and C take three columns and
// five blanks fill the line.
TEST_F(LineStoreTest, ALoneLfBesideCrLineEndsStaysInTheLine) {
  WriteBytes("QUE", "A\r\nB\nC\r\n");
  LoadList(Store, ListFile);
  EXPECT_EQ(CheckedList(Store),
            (std::vector<std::string>{"A       ", "B\nC     ", BlankLine}));
}

TEST_F(LineStoreTest, SaveTrimsBlanksAndCountsLinesThatStartWithANonBlank) {
  struct Case {
    const char* Name;
    std::string File;
    std::string Saved;
    int Counted;
  };
  const Case cases[] = {
      {"three names", "PLAN1   \r\nPLAN2\r\nSITE\r\n",
       "PLAN1\r\nPLAN2\r\nSITE\r\n", 3},
      {"blank line between names", "A\r\n\r\nB\r\n", "A\r\n \r\nB\r\n", 2},
      {"leading blanks", "  AB\r\n", "  AB\r\n", 0},
      {"trailing blank lines", "A\r\n   \r\n\r\n", "A\r\n", 1},
      {"all blank", "\r\n    \r\n", " \r\n", 0},
      {"tab kept", "A\t\r\n", "A\t\r\n", 1},
      // Where lines follow past the pool, a blank line at the end of the
      // loaded part stands between records: a reader that stops at the
      // first blank record must still stop there.
      {"500 lines, empty line 499", LongFileWith("", "LAST\r\n"),
       LongFileWith(" ", "LAST\r\n"), 499},
      {"500 lines, blanks on line 499", LongFileWith("   ", "LAST\r\n"),
       LongFileWith(" ", "LAST\r\n"), 499},
      {"600 lines, empty line 499",
       LongFileWith("", "D500\r\n" + NumberedLines(100, "\r\n")),
       LongFileWith(" ", "D500\r\n" + NumberedLines(100, "\r\n")), 599},
      {"501 lines, empty lines 499 and 500", LongFileWith("", "\r\nLAST\r\n"),
       LongFileWith(" ", "\r\nLAST\r\n"), 499},
      {"499 lines, empty line 499", LongFileWith("", ""),
       NumberedLines(498, "\r\n"), 498},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    InitPool(Store);
    WriteBytes("QUE", c.File);
    LoadList(Store, ListFile);
    EXPECT_EQ(SaveList(Store), c.Counted);
    EXPECT_EQ(ReadBytes("QUE"), c.Saved);
  }
}

TEST_F(LineStoreTest, DeletingTheBlankLastLineOrTypingIntoItStillSavesAll) {
  WriteBytes("QUE", "A\r\nB\r\n");
  LoadList(Store, ListFile);
  AdvanceLine(Store);
  AdvanceLine(Store);
  // Removes the blank line the load added, so that the list ends with B. The save must not take B
  // for that blank line and drop it.
  DeleteLine(Store);
  SaveList(Store);
  EXPECT_EQ(ReadBytes("QUE"), "A\r\nB\r\n");

  InitPool(Store);
  LoadList(Store, ListFile);
  AdvanceLine(Store);
  AdvanceLine(Store);
  HoldLine(Store);
  // The buffer is replaced as a whole and must keep the full width of eight, since CommitLine
  // makes it the text of a listed line.
  Store.EditBuffer = "C       ";
  CommitLine(Store);
  SaveList(Store);
  EXPECT_EQ(ReadBytes("QUE"), "A\r\nB\r\nC\r\n");
}

TEST_F(LineStoreTest, MissingFileIsFileNotFound) {
  try {
    LoadList(Store, ListFile);
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code, 53);
  }
}

}  // namespace
