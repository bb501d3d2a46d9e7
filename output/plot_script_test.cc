/*
 * Drives the dialog with queued answers and compares the script's bytes, the screen rows, the
 * cursor and the run-time error with what is expected. A test either queues enough answers to
 * reach the end, where the stage returns -1, or lets them run out, where it returns 62 and the
 * screen stays as it was at the waiting question. The fixture sets up the work folder before each
 * test, and the helpers reset the screen before each run.
 */
#include "output/plot_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc/screen.h"
#include "testutil/console_fixture.h"
#include "testutil/output_stage.h"

namespace {

using Lines = std::vector<std::string>;

// The last line gets its CR LF as well, and nothing may follow it, because the tests compare the
// whole file.
std::string CrLfJoined(const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

Lines ShortForm(const std::string& area) {
  return {"4", "", area, "Y N 5 N I 0.00,0.00 13.50,22.00 Y N .457=1", "  0"};
}

// Element 3 is the change answer, which ChangeAnswerChoosesTheForm replaces by index.
const Lines AllDefaultsLongForm = {
    "4",           "",  "L", "Y",      "N", "5", "N", "I", "0.00,0.00",
    "13.50,22.00", "Y", "N", ".457=1", " ", "0"};

const std::string Question1 = "  Print what Display , Limits or Extents <L>";
// There are three blanks in front, not two: the question starts in column 3 and its own text
// begins with a blank.
const std::string ResolutionQuestion =
    "   Enter the Resolution  1 - 5 < 5 = 240 by 216>";

class PlotScriptTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Folder = UseDefaultWorkDir();
  }

  std::string Script() { return ReadBytes(Folder / "RX-1.SCR"); }

  // Runs the dialog on the answers; the keys must carry it to its end.
  void RunWith(std::initializer_list<std::string_view> answers) {
    ResetScreen();
    QueueAnswers(answers);
    ASSERT_EQ(RunScriptStage(), -1);
  }

  // Runs the dialog until it waits for the answer after these; the screen
  // then shows that question.
  void RunUntilWaiting(std::initializer_list<std::string_view> answers) {
    ResetScreen();
    QueueAnswers(answers);
    ASSERT_EQ(RunScriptStage(), 62);
  }

  // Runs the stage on the work folder; the run-time error or -1.
  int RunScriptStage() {
    return RunStage([&] { WritePlotScript(WorkDir); });
  }

  // Folder is the path through which the tests read and write the script, while WorkDir is the
  // name handed to the dialog. A test can change WorkDir alone to aim at another folder.
  std::filesystem::path Folder;
  std::string WorkDir = DefaultWorkDir;
};

struct DialogCase {
  const char* Name;
  std::vector<std::string_view> Answers;
  Lines Script;
};

// Ten answers make a full long run: the area, the change answer and eight settings. The cases
// answering "y" to the file question still expect "N" in the script, and "3x" is cut to "3" while
// " 1,1 " keeps its blanks.
TEST_F(PlotScriptTest, AnswersGiveTheirScripts) {
  const DialogCase cases[] = {
      {"Enter at every question",
       {"", "", "", "", "", "", "", "", "", ""},
       AllDefaultsLongForm},
      {"extents, no", {"extents", "no"}, ShortForm("E")},
      {"every setting changed",
       {"d", "", "2", "y", "m", "1,1", "", "n", "y", "F"},
       {"4", "", "D", "Y", "N", "2", "N", "M", "1,1", "13.50,22.00", "N", "Y",
        "F", " ", "0"}},
      {"answers taken as typed or by their first character",
       {"  d  ", "", "3x", "n", "m", " 1,1 ", "w,h", "y", "N", "f"},
       {"4", "", "D", "Y", "N", "3", "N", "M", " 1,1 ", "w,h", "Y", "N", "f",
        " ", "0"}},
      {"limits", {"limits", "n"}, ShortForm("L")},
      {"quoted item", {"\"Extents\"", "n"}, ShortForm("E")},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetScreen();
    for (std::string_view answer : c.Answers) QueueAnswers({answer});
    ASSERT_EQ(RunScriptStage(), -1);
    EXPECT_EQ(Script(), CrLfJoined(c.Script));
  }
}

TEST_F(PlotScriptTest, ChangeAnswerChoosesTheForm) {
  for (const char* answer : {"n", "No", "NO"}) {
    SCOPED_TRACE(answer);
    // Two answers are enough here, since a kept preset asks nothing more. If the long form were
    // chosen by mistake, the run would end in 62 instead of -1.
    RunWith({"", answer});
    EXPECT_EQ(Script(), CrLfJoined(ShortForm("L")));
  }
  // Anything else, blanks included, asks every setting and is written as
  // upper-cased.
  for (auto [answer, line4] :
       {std::pair{"N ", "N "}, {"NOPE", "NOPE"}, {"yes", "YES"}, {"Y", "Y"}}) {
    SCOPED_TRACE(answer);
    RunWith({"", answer, "", "", "", "", "", "", "", ""});
    Lines expected = AllDefaultsLongForm;
    expected[3] = line4;
    EXPECT_EQ(Script(), CrLfJoined(expected));
  }
}

struct RefusalCase {
  std::vector<std::string_view> Before;  // answers that lead to the question
  std::string_view Refused;
  int Row;
  std::string Question;  // the row once the question is shown again
};

// The refused answer is the last one queued, so the run stops with 62 at the repeated question. A
// wrongly accepted answer would leave the cursor on a later row.
TEST_F(PlotScriptTest, RefusedAnswerIsBlankedAndAskedAgain) {
  const std::string toFile = "   Write the plot to a file? <N>";
  const std::string units = "   Size units (Inches or Millimeters) <I>";
  const std::string rotate = "   Rotate plots 90 degrees clockwise? <Y>";
  const RefusalCase cases[] = {
      {{}, "V", 3, Question1},
      {{}, "window", 3, Question1},
      {{"", ""}, "0", 10, ResolutionQuestion},
      {{"", ""}, "6", 10, ResolutionQuestion},
      {{"", ""}, " 3", 10, ResolutionQuestion},
      {{"", "", ""}, "YES", 11, toFile},
      {{"", "", ""}, "NO", 11, toFile},
      {{"", "", "", ""}, "MM", 12, units},
      {{"", "", "", ""}, "INCHES", 12, units},
      {{"", "", "", "", "", "", ""}, " Y", 15, rotate},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.Refused);
    ResetScreen();
    for (std::string_view answer : c.Before) QueueAnswers({answer});
    QueueAnswers({c.Refused});
    ASSERT_EQ(RunScriptStage(), 62);
    EXPECT_EQ(ScreenLine(c.Row), c.Question);
    EXPECT_EQ(CursorRow(), c.Row);
    // The question's text, its default, "> " and the read's one-blank
    // prompt.
    EXPECT_EQ(CursorColumn(), static_cast<int>(c.Question.size()) + 3);
    // Nothing after the question is shown yet.
    EXPECT_EQ(ScreenLine(c.Row + 1), "");
  }
}

TEST_F(PlotScriptTest, RefusedAnswerIsNotTaken) {
  // By question: "V" and "window" are refused before "e"; Enter asks for changes; "0", "6" and "
  // 3" are refused before "4", "YES" before "y", "MM" before "m"; origin and size keep their
  // defaults; " Y" is refused before "n", "yes" before "y"; the scale keeps its default.
  RunWith({"V", "window", "e", "", "0", "6", " 3", "4", "YES", "y", "MM", "m",
           "", "", " Y", "n", "yes", "y", ""});
  EXPECT_EQ(Script(),
            CrLfJoined({"4", "", "E", "Y", "N", "4", "N", "M", "0.00,0.00",
                        "13.50,22.00", "N", "Y", ".457=1", " ", "0"}));
}

TEST_F(PlotScriptTest, BlankingStopsAtColumn52) {
  RunUntilWaiting({"windowpane"});
  // The answer began in column 47; its letters from column 53 on stay.
  std::string expected = Question1;
  // The ten letters fill columns 47 to 56. Blanking reaches column 52 and removes "window", so
  // padding to 52 puts "pane" at column 53.
  expected.resize(52, ' ');
  EXPECT_EQ(ScreenLine(3), expected + "pane");
}

// One answer brings up the summary and stops at the change question, before the second screen
// replaces it.
TEST_F(PlotScriptTest, FirstScreen) {
  RunUntilWaiting({"e"});
  const std::string title = "\xD5" + std::string(17, '\xCD') +
                            " Script Generator for  AutoPRINT  HI-REZ 9 " +
                            std::string(17, '\xCD') + "\xB8";
  EXPECT_EQ(ScreenLine(1), title);
  EXPECT_EQ(CellAttribute(1, 1), 0x70);
  EXPECT_EQ(ScreenLine(2), "");
  // The two blanks are the one after "> " and the read's own prompt; the typed answer stays
  // visible after them.
  EXPECT_EQ(ScreenLine(3), Question1 + "  e");
  const Lines summary = {
      "  Dots per Inch set to 5 = 240 by 216 Blk & Wh",
      "  Drawing will not be printed to a File.",
      "  Drawing units are in Inches.",
      "  Drawing Origin is < 0.00,0.00 >",
      "  Drawing Area size is < 13.50,22.00 >",
      "  Drawing will be Rotated 90 degrees.",
      "  Hidden lines will not be removed.",
      "  Scale is set to < .457=1 >",
      "",
      "  Do you want to change anything? <Y>",
  };
  for (size_t i = 0; i < summary.size(); ++i) {
    EXPECT_EQ(ScreenLine(4 + static_cast<int>(i)), summary[i])
        << "row " << 4 + i;
  }
  EXPECT_EQ(CellAttribute(4, 3), 0x07);
  EXPECT_EQ(CursorRow(), 13);
  // The question and its closing blank end in column 38, the read's prompt takes 39, and the
  // cursor waits in 40.
  EXPECT_EQ(CursorColumn(), 40);
}

TEST_F(PlotScriptTest, SecondScreen) {
  // Every question answered but the scale; a changed resolution still
  // leaves the question showing the preset.
  RunUntilWaiting({"", "", "1", "", "", "", "", "", ""});
  const Lines rows = {
      "  Available Dots per Inch are",
      "   1  =   60 by 72   fastest",
      "   2  =  120 by 72",
      "   3  =  120 by 144",
      "   4  =  240 by 144",
      "   5  =  240 by 216  best resolution",
      "",
      ResolutionQuestion + "  1",
      "   Write the plot to a file? <N>",
      "   Size units (Inches or Millimeters) <I>",
      "   Plot origin in Inches <0.00,0.00>",
      "   Enter Width,Height (in Inches) <13.50,22.00>",
      "   Rotate plots 90 degrees clockwise? <Y>",
      "   Remove hidden lines? <N>",
      "   Inches=Drawing Units or Fit ? <.457=1>",
  };
  // The bar is 1 + 17 + 43 + 17 + 1 = 79 characters, one short of a full 80-column row.
  EXPECT_EQ(ScreenLine(1).size(), 79u);
  EXPECT_EQ(ScreenLine(2), "");
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(ScreenLine(3 + static_cast<int>(i)), rows[i]) << "row " << 3 + i;
  }
  EXPECT_EQ(ScreenLine(18), "");
  EXPECT_EQ(CursorRow(), 17);
}

TEST_F(PlotScriptTest, EndsOnAClearedGreyScreenAndReplacesTheScript) {
  // The old file is far longer than the new script, so any bytes left from it would show in the
  // comparison.
  WriteBytes(Folder / "RX-1.SCR", std::string(2000, 'x'));
  RunWith({"", "n"});
  EXPECT_EQ(Script(), CrLfJoined(ShortForm("L")));
  for (int row = 1; row <= ScreenRows; ++row) {
    EXPECT_EQ(ScreenLine(row), "") << "row " << row;
    // Each cell's attribute is checked because a blank row reads the same in whatever colour it
    // was cleared.
    for (int column = 1; column <= ScreenColumns; ++column) {
      ASSERT_EQ(CellAttribute(row, column), 0x07);
    }
  }
  EXPECT_EQ(ScreenContents().Foreground, 7);
  EXPECT_EQ(ScreenContents().Background, 0);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(PlotScriptTest, MissingWorkFolderIsPathNotFound) {
  WorkDir = "C:\\NOWHERE";
  // No answers are queued, so 76 instead of 62 also shows that the script is opened before the
  // first read.
  EXPECT_EQ(RunScriptStage(), 76);
}

}  // namespace
