#include "output/batch_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc/screen.h"
#include "testutil/console_fixture.h"
#include "testutil/output_stage.h"

namespace {

const std::string Bar(1, '\xB3');  // the box side, code page 437

// The last record gets its line end too, and an empty record becomes an empty line: {"A", ""}
// gives "A\r\n\r\n".
std::string Listed(std::initializer_list<std::string> records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record + "\r\n";
  return bytes;
}

class BatchFileTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Folder = UseDefaultWorkDir();
    Settings.WorkDir = DefaultWorkDir;
    Search = {DefaultWorkDir, "QUE.", {}};
  }

  // Runs the stage on the editor's drawing count.
  void Write(int32_t drawingCount = 0) {
    Batch = WriteBatchFile(Settings, Search, drawingCount);
  }

  // The stage opens the list as "QUE.", a DOS name with an empty extension, and must find this
  // file "QUE".
  void WriteList(const std::string& bytes) {
    WriteBytes(Scratch / "QUE", bytes);
  }

  // CLS is index 0 and a drawing takes six lines, so n drawings give 1 + 6n. The first has its box
  // top at 1, count at 2, name at 3, bottom at 4, CAD line at 5 and STOP2 at 6; the second starts
  // at 7.
  std::vector<std::string> BatchLines() {
    return CrLfLines(ReadBytes(Folder / "PRT.BAT"));
  }

  // The CAD lines of the batch file, one per drawing written.
  std::vector<std::string> CadLines() {
    std::vector<std::string> cad;
    for (const std::string& line : BatchLines()) {
      if (line.starts_with("ACAD ")) cad.push_back(line);
    }
    return cad;
  }

  // The host folder in which the files written under the DOS name Settings.WorkDir are found; the
  // two must stay a pair.
  std::filesystem::path Folder;
  RunSettings Settings;
  SearchResult Search;
  // A stage that ends in an error returns nothing, so this then keeps its earlier value.
  BatchResult Batch;
};

TEST_F(BatchFileTest, WorkedExampleByteForByte) {
  WriteList(Listed({"PLAN1   ", "PLAN2   "}));
  // The old file is longer than the 583 bytes expected, so a tail of "x" would show if it were not
  // cut.
  WriteBytes(Folder / "PRT.BAT", std::string(1000, 'x'));
  Write(2);

  const std::string top = "ECHO \xD5" + std::string(25, '\xCD') + " Status " +
                          std::string(2, '\xCD') + "\xB8";
  const std::string bottom = "ECHO \xD4" + std::string(35, '\xCD') + "\xBE";
  // The second 40-character field: a blank, the bar and 38 blanks of filling. The bar lands in
  // column 42, under the corner of the top line: 5 + 1 + 25 + 8 + 2 + 1 = 42.
  const std::string rightEdge = " " + Bar + std::string(38, ' ');
  // The blanks fill the first field to 40: the count line has 5 + 1 + 2 + 20 = 28 characters and
  // needs 12, the name line has 5 + 1 + 14 + 9 = 29 and needs 11.
  auto drawing = [&](const std::string& count, const std::string& name) {
    return top + "\r\n" + "ECHO " + Bar + count + " File(s) to complete" +
           std::string(12, ' ') + rightEdge + "\r\n" + "ECHO " + Bar +
           " Next File is " + name + ".DWG" + std::string(11, ' ') + rightEdge +
           "\r\n" + bottom + "\r\n" + "ACAD C:\\ACAD\\DWGS\\" + name +
           " RX-1\r\n" + "STOP2\r\n";
  };
  const std::string expected =
      "CLS\r\n" + drawing(" 2", "PLAN1") + drawing(" 1", "PLAN2");
  // Guards the expected text itself: 5 bytes for CLS, and per drawing 44 + 82 + 82 + 44 + 30 + 7 =
  // 289 with line ends.
  ASSERT_EQ(expected.size(), 583u);

  EXPECT_EQ(ReadBytes(Folder / "PRT.BAT"), expected);
  EXPECT_EQ(BatchLines().size(), 13u);
  EXPECT_EQ(Batch.DrawingCount, 0);
  EXPECT_EQ(Batch.BatchCount, 2.0f);
  // The text starts in column 2 with a blank of its own, and the number brings a blank in the
  // place of its sign, hence both double blanks.
  EXPECT_EQ(ScreenLine(5), "  Total Found =  2");
}

TEST_F(BatchFileTest, StatusScreen) {
  // Differs from the work folder, so that a mix-up of the two would show.
  Search.SearchDir = "D:\\JOB7";
  WriteList(Listed({"PLAN1"}));
  Write(1);

  std::string title = "\xD5" + std::string(29, '\xCD') + " S T A T U S " +
                      std::string(29, '\xCD') + "\xB8";
  // 1 + 29 + 13 + 29 + 1.
  ASSERT_EQ(title.size(), 73u);
  EXPECT_EQ(ScreenLine(1), title);
  EXPECT_EQ(CellAttribute(1, 1), 0x70);
  EXPECT_EQ(CellAttribute(1, 73), 0x70);
  EXPECT_EQ(ScreenLine(2), "");
  EXPECT_EQ(ScreenLine(3), "  Location = D:\\JOB7");
  EXPECT_EQ(ScreenLine(4), "  Extension = DWG");
  EXPECT_EQ(ScreenLine(5), "  Total Found =  1");
  EXPECT_EQ(CellAttribute(3, 3), 0x07);
  EXPECT_EQ(ScreenLine(6), "");
  EXPECT_FALSE(Screen.CursorVisible);
  EXPECT_EQ(CursorRow(), 6);
  // The drawings are named by the folder searched, the batch file lives
  // in the work folder.
  EXPECT_EQ(CadLines(), std::vector<std::string>{"ACAD D:\\JOB7\\PLAN1 RX-1"});
}

struct ListCase {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Cad;
};

// The "B" behind an end mark proves that reading stops there. Two blanks are trimmed to an empty
// name, which leaves the folder, its backslash and " RX-1".
TEST_F(BatchFileTest, RecordsAndEndMarks) {
  const std::string d = "ACAD C:\\ACAD\\DWGS\\";
  const ListCase cases[] = {
      {"empty record ends the list", Listed({"A", "", "B"}), {d + "A RX-1"}},
      {"one blank ends the list", Listed({"A", " ", "B"}), {d + "A RX-1"}},
      {"two blanks are a drawing",
       Listed({"A", "  ", "B"}),
       {d + "A RX-1", d + " RX-1", d + "B RX-1"}},
      {"leading blanks stay", Listed({" PLAN1  "}), {d + " PLAN1 RX-1"}},
      {"last line without line end", "A\r\nB", {d + "A RX-1", d + "B RX-1"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteList(c.Bytes);
    Write(5);
    std::vector<std::string> cad = CadLines();
    EXPECT_EQ(cad, c.Cad);
    EXPECT_EQ(Batch.BatchCount, static_cast<float>(cad.size()));
    // The starting 5 matches no list here: the count is taken as given and lowered once per
    // drawing, so three drawings leave 2.
    EXPECT_EQ(Batch.DrawingCount, 5 - static_cast<int>(cad.size()));
  }
}

TEST_F(BatchFileTest, EmptyNameStillFillsTheNextFileField) {
  WriteList(Listed({"   "}));
  Write();
  std::vector<std::string> lines = BatchLines();
  ASSERT_EQ(lines.size(), 7u);
  // 24 characters, so 16 blanks of filling keep the right edge in column 42.
  std::string text = "ECHO " + Bar + " Next File is .DWG";
  EXPECT_EQ(lines[3], text + std::string(40 - text.size(), ' ') + " " + Bar +
                          std::string(38, ' '));
}

TEST_F(BatchFileTest, CountGoesBelowZero) {
  WriteList(Listed({"A", "B", "C"}));
  Write(1);
  std::vector<std::string> lines = BatchLines();
  ASSERT_EQ(lines.size(), 19u);
  for (auto [line, count] : {std::pair{2, " 1"}, {8, " 0"}, {14, "-1"}}) {
    EXPECT_TRUE(lines[line].starts_with("ECHO " + Bar + count +
                                        " File(s) to complete   "))
        << lines[line];
    EXPECT_EQ(lines[line].size(), 80u);
  }
  EXPECT_EQ(Batch.DrawingCount, -2);
  EXPECT_EQ(ScreenLine(5), "  Total Found =  3");
}

TEST_F(BatchFileTest, LongNextFileTextIsCutToItsField) {
  WriteList(Listed({"ABCDEFGHIJKLMNOPQRST"}));
  Write(1);
  std::vector<std::string> lines = BatchLines();
  ASSERT_EQ(lines.size(), 7u);
  // The words before the name take 20 characters and the name the other 20, so ".DWG" falls off.
  // The CAD line is not built from a field and keeps the full name.
  std::string text = "ECHO " + Bar + " Next File is ABCDEFGHIJKLMNOPQRST.DWG";
  EXPECT_EQ(lines[3], text.substr(0, 40) + " " + Bar + std::string(38, ' '));
  EXPECT_EQ(lines[5], "ACAD C:\\ACAD\\DWGS\\ABCDEFGHIJKLMNOPQRST RX-1");
}

// DOS reads "%%" in a batch file as one "%": the fields are filled with
// the text DOS shows, so the box's right edge stays in its column.
TEST_F(BatchFileTest, PercentSignsAreDoubledAfterTheFieldIsFilled) {
  Search.SearchDir = "D:\\JOB%7";
  WriteList(Listed({"50%A", "X%PATH%"}));
  Write(2);
  std::vector<std::string> lines = BatchLines();
  ASSERT_EQ(lines.size(), 13u);
  const std::string edge = " " + Bar + std::string(38, ' ');
  EXPECT_EQ(lines[2], "ECHO " + Bar + " 2 File(s) to complete" +
                          std::string(12, ' ') + edge);
  // The 12 blanks are counted with one "%": 20 + 4 + 4 + 12 = 40. The doubled sign makes the line
  // in the file one character longer than 80.
  EXPECT_EQ(lines[3], "ECHO " + Bar + " Next File is 50%%A.DWG" +
                          std::string(12, ' ') + edge);
  EXPECT_EQ(lines[5], "ACAD D:\\JOB%%7\\50%%A RX-1");
  EXPECT_EQ(lines[9], "ECHO " + Bar + " Next File is X%%PATH%%.DWG" +
                          std::string(9, ' ') + edge);
  EXPECT_EQ(lines[11], "ACAD D:\\JOB%%7\\X%%PATH%% RX-1");
  // The status screen shows the folder as it is.
  EXPECT_EQ(ScreenLine(3), "  Location = D:\\JOB%7");
}

TEST_F(BatchFileTest, PercentSignsPastTheFieldAreCutBeforeDoubling) {
  // Doubling before the cut would leave room for ten signs as DOS shows them, and the right edge
  // would stand ten columns too far left.
  WriteList(Listed({"%%%%%%%%%%%%%%%%%%%%"}));
  Write();
  std::vector<std::string> lines = BatchLines();
  ASSERT_EQ(lines.size(), 7u);
  // 20 characters of the field before the name, 20 of its "%".
  EXPECT_EQ(lines[3], "ECHO " + Bar + " Next File is " + std::string(40, '%') +
                          " " + Bar + std::string(38, ' '));
}

// "<", ">" and "|" are redirections and a pipe to DOS, and a device name
// opens the device: a list or a folder holding one ends the stage with
// "Bad file name" and the batch file begun is left empty, so that the
// previous job is not plotted by mistake.  The error names the drawing.
TEST_F(BatchFileTest, RedirectionCharactersAreABadFileName) {
  struct Case {
    const char* Name;
    std::string Folder;
    std::string List;
    std::string Dos;
  };
  const Case cases[] = {
      {"> in a name", "C:\\ACAD\\DWGS", Listed({"PLAN1", "A>PLAN2"}),
       "C:\\ACAD\\DWGS\\A>PLAN2.DWG"},
      {"< in a name", "C:\\ACAD\\DWGS", Listed({"<PLAN"}),
       "C:\\ACAD\\DWGS\\<PLAN.DWG"},
      {"| in a name", "C:\\ACAD\\DWGS", Listed({"PLAN|X"}),
       "C:\\ACAD\\DWGS\\PLAN|X.DWG"},
      {"> in the folder", "C:\\A>B", Listed({"PLAN1"}), "C:\\A>B\\PLAN1.DWG"},
      // DOS would open the device, not the drawing.
      {"a device", "C:\\ACAD\\DWGS", Listed({"PLAN1", "CON"}),
       "C:\\ACAD\\DWGS\\CON.DWG"},
      {"a device in lower case", "C:\\ACAD\\DWGS", Listed({"nul"}),
       "C:\\ACAD\\DWGS\\nul.DWG"},
      {"a port", "C:\\ACAD\\DWGS", Listed({"LPT1"}),
       "C:\\ACAD\\DWGS\\LPT1.DWG"},
  };
  WriteBytes(Folder / "CON.DWG", "a file all the same");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Search.SearchDir = c.Folder;
    WriteList(c.List);
    WriteBytes(Folder / "PRT.BAT", "OLD\r\n");
    RunTimeError error = RunStageError([&] { Write(); });
    EXPECT_EQ(error.Code, 64);
    EXPECT_EQ(error.File.Dos, c.Dos);
    EXPECT_EQ(ReadBytes(Folder / "PRT.BAT"), "");
  }
  // A name DOS can name names its host file.
  Search.SearchDir = "C:\\ACAD\\DWGS";
  WriteList(Listed({"CON"}));
  EXPECT_EQ(RunStageError([&] { Write(); }).File.Host,
            (Folder / "CON.DWG").string());
}

// The list ends before its first drawing in three ways: no bytes, an empty record, one blank. The
// count comes back unchanged, and row 5 stays blank because it is written once per drawing.
TEST_F(BatchFileTest, EmptyListWritesOnlyCls) {
  for (const std::string& bytes :
       {std::string(), Listed({"", "A"}), Listed({" ", "A"})}) {
    WriteList(bytes);
    Write(3);
    EXPECT_EQ(ReadBytes(Folder / "PRT.BAT"), "CLS\r\n");
    EXPECT_EQ(Batch.BatchCount, 0.0f);
    EXPECT_EQ(Batch.DrawingCount, 3);
    EXPECT_EQ(ScreenLine(4), "  Extension = DWG");
    EXPECT_EQ(ScreenLine(5), "");
  }
}

// Pins the order of opening: the batch file comes first, so the missing folder's 76 is reported
// and not the list's 53.
TEST_F(BatchFileTest, MissingWorkFolderFailsBeforeTheListIsOpened) {
  // No list file exists either: opening it would have failed with 53.
  Settings.WorkDir = "C:\\NOWHERE";
  EXPECT_EQ(RunStage([&] { Write(); }), 76);
  EXPECT_FALSE(std::filesystem::exists(Scratch / "NOWHERE"));
}

TEST_F(BatchFileTest, MissingListFileIsFileNotFound) {
  EXPECT_EQ(RunStage([&] { Write(); }), 53);
}

}  // namespace

namespace {

// Two host files that DOS gives one name end the stage with 58, naming
// both, and the batch file begun is left empty; a drawing the user
// queued twice is no such pair.
TEST_F(BatchFileTest, OneDosNameForTwoFilesIsRefused) {
  WriteBytes(Folder / "FLOORP~1.DWG", "copy");
  WriteList(Listed({"FLOORP~1", "FLOORP~1"}));
  Write(2);
  EXPECT_EQ(CadLines(),
            (std::vector<std::string>{"ACAD C:\\ACAD\\DWGS\\FLOORP~1 RX-1",
                                      "ACAD C:\\ACAD\\DWGS\\FLOORP~1 RX-1"}));

  WriteBytes(Folder / "FLOORP~1.dwg", "other");
  RunTimeError error = RunStageError([&] { Write(2); });
  EXPECT_EQ(error.Code, 58);
  EXPECT_EQ(error.File.Dos, "C:\\ACAD\\DWGS\\FLOORP~1.DWG");
  EXPECT_NE(error.File.Host.find((Folder / "FLOORP~1.DWG").string()),
            std::string::npos);
  EXPECT_NE(error.File.Host.find((Folder / "FLOORP~1.dwg").string()),
            std::string::npos);
  EXPECT_EQ(ReadBytes(Folder / "PRT.BAT"), "");

  // A folder of that name opens as no drawing.
  std::filesystem::remove(Folder / "FLOORP~1.dwg");
  std::filesystem::create_directory(Folder / "FLOORP~1.dwg");
  Write(2);
  EXPECT_EQ(CadLines().size(), 2u);
}

}  // namespace

namespace {

// The folder's names are looked up in step with the list, which the
// search sorted; a list in any other order finds the same holders.
TEST_F(BatchFileTest, ListInAnyOrderFindsEachNamesHolders) {
  for (char c = 'A'; c <= 'Z'; ++c)
    WriteBytes(Folder / (std::string(1, c) + ".DWG"), "");
  WriteBytes(Folder / "MIDDLE~1.DWG", "copy");
  WriteBytes(Folder / "MIDDLE~1.dwg", "other");
  struct Case {
    const char* Name;
    std::string List;
    int Code;  // -1: written
  };
  const std::vector<Case> cases = {
      {"sorted, without the pair", Listed({"A", "B", "M", "N", "Y", "Z"}), -1},
      {"backwards, without the pair", Listed({"Z", "Y", "N", "M", "B", "A"}),
       -1},
      {"sorted, the pair last", Listed({"A", "M", "MIDDLE~1"}), 58},
      {"backwards, the pair in the middle", Listed({"Z", "MIDDLE~1", "A"}), 58},
      {"jumping, the pair after a name past it", Listed({"Q", "B", "MIDDLE~1"}),
       58},
      {"a name twice, then one not there", Listed({"C", "C", "CC", "D"}), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteList(c.List);
    EXPECT_EQ(RunStage([&] { Write(); }), c.Code);
    if (c.Code < 0) {
      EXPECT_EQ(CadLines().size(), CrLfLines(c.List).size());
    } else {
      EXPECT_EQ(ReadBytes(Folder / "PRT.BAT"), "");
    }
  }
}

}  // namespace
