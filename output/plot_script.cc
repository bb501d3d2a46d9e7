/*
 * Runs a two-screen question dialog and writes the answers, line by line, to a script file held
 * open on channel 1. The script is opened and its first two lines written before anything is
 * asked; the plot area follows, and the change answer then picks the ending. Keeping the presets
 * writes one line built from the untouched defaults, while any other answer sends the settings
 * through the question table, which fills them in place through pointers. The channel is closed on
 * both paths before the screen is cleared.
 */
#include "output/plot_script.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/dos/channels.h"
#include "console/dos/text_rules.h"
#include "console/pc/line_input.h"
#include "console/pc/screen.h"
#include "stages/title_bar.h"

namespace {

constexpr int ScriptChannel = 1;
constexpr int QuestionColumn = 3;
// Counted from QuestionColumn, 50 blanks cover columns 3 to 52. What a longer answer left further
// right stays on the screen.
constexpr int BlankedWidth = 50;
constexpr int TitleBars = 17;
constexpr std::string_view AnswerPrompt = " ";
constexpr std::string_view Title =
    " Script Generator for  AutoPRINT  HI-REZ 9 ";

void DrawSettingsTitle() {
  DrawTitleBar(LeftBarPiece(TitleBars), Title, RightBarPiece(TitleBars));
}

void WriteScriptLine(std::string_view text) {
  WriteFileText(ScriptChannel, text, true);
}

// Blanks what the refused answer left on the question's row; the caller
// shows the question again.
void BlankQuestionRow(int row) {
  LocateCursor(row, QuestionColumn);
  WriteText(Blanks(BlankedWidth), true);
}

// The match is exact in case, blanks and length, so callers shorten or upper-case the answer
// first.
bool OneOf(std::string_view value,
           const std::vector<std::string_view>& accepted) {
  for (std::string_view candidate : accepted) {
    if (value == candidate) return true;
  }
  return false;
}

std::string PlotAreaAnswer() {
  constexpr int row = 3;
  for (;;) {
    PromptLine("Print what Display , Limits or Extents <", "L", row);
    std::string item = UpperCase(ReadItem(AnswerPrompt));
    // Only the first letter counts: "extents" becomes "EXTENTS" and then "E", while "window" gives
    // "W" and is refused. An empty item takes the "L" shown as the default.
    std::string area = item.empty() ? "L" : item.substr(0, 1);
    if (OneOf(area, {"L", "E", "D"})) return area;
    BlankQuestionRow(row);
  }
}

// The sentences on file, units, rotation and hidden lines are fixed text that matches the defaults
// in PlotSettings. Whoever changes one of those defaults must change its sentence here too.
void ShowSummary(const PlotSettings& settings,
                 std::string_view resolutionText) {
  // The plain texts are wrapped in std::string because a braced list in a range-for needs one
  // element type.
  for (const std::string& line : {
           "  Dots per Inch set to " + settings.Resolution + " = " +
               std::string(resolutionText) + " Blk & Wh ",
           std::string("  Drawing will not be printed to a File."),
           std::string("  Drawing units are in Inches."),
           "  Drawing Origin is < " + settings.PlotOrigin + " >",
           "  Drawing Area size is < " + settings.PlotSize + " >",
           std::string("  Drawing will be Rotated 90 degrees."),
           std::string("  Hidden lines will not be removed."),
           "  Scale is set to < " + settings.PlotScale + " >",
           std::string(),
       }) {
    WriteText(line, true);
  }
}

// The answer is kept whole, not cut to one letter, since KeepsPresets tells "NO" from "NOPE" and
// the long form writes it out as it stands here.
std::string ChangeAnswer() {
  WriteText("  Do you want to change anything? <Y> ", false);
  std::string answer = UpperCase(ReadLine(AnswerPrompt));
  return answer.empty() ? "Y" : answer;
}

// How a second-screen answer becomes a setting.
enum class Taking { FirstCharacter, UpperCased, AsTyped };

struct SettingQuestion {
  int Row;
  std::string Question;
  std::string ShownDefault;
  std::string* Setting;  // holds the default until answered
  Taking Take;
  std::vector<std::string_view> Accepted;  // empty: anything
};

void AskSetting(const SettingQuestion& q) {
  for (;;) {
    PromptLine(q.Question, q.ShownDefault, q.Row);
    std::string answer = ReadLine(AnswerPrompt);
    // Enter alone leaves the default in the setting, without a check against Accepted.
    if (answer.empty()) return;
    // The answer is not empty here, so this can only shorten it: "3x" becomes "3", but " 3"
    // becomes a blank and is refused.
    if (q.Take == Taking::FirstCharacter) answer.resize(1);
    if (q.Take == Taking::UpperCased) answer = UpperCase(answer);
    if (q.Accepted.empty() || OneOf(answer, q.Accepted)) {
      *q.Setting = answer;
      return;
    }
    BlankQuestionRow(q.Row);
  }
}

void AskEverySetting(PlotSettings& s, const std::string& resolutionText) {
  DrawSettingsTitle();
  LocateCursor(3, QuestionColumn);
  WriteText("Available Dots per Inch are", true);
  // The five menu lines take rows 4 to 8. The questions have fixed rows from 10 on, so a menu of
  // more than six lines would run into them.
  int row = 4;
  for (const std::string& line : ResolutionMenu()) {
    LocateCursor(row++, QuestionColumn);
    WriteText(line, true);
  }
  // The resolution question always names the preset code and its dots,
  // whatever has been chosen.
  const std::string presetCode = s.Resolution;
  const SettingQuestion questions[] = {
      {10,
       " Enter the Resolution  1 - 5 < " + presetCode + " = ",
       resolutionText,
       &s.Resolution,
       Taking::FirstCharacter,
       {"1", "2", "3", "4", "5"}},
      {11,
       " Write the plot to a file? <",
       s.PlotToFile,
       &s.PlotToFile,
       Taking::UpperCased,
       {"Y", "N"}},
      {12,
       " Size units (Inches or Millimeters) <",
       s.SizeUnits,
       &s.SizeUnits,
       Taking::UpperCased,
       {"I", "M"}},
      {13,
       " Plot origin in Inches <",
       s.PlotOrigin,
       &s.PlotOrigin,
       Taking::AsTyped,
       {}},
      {14,
       " Enter Width,Height (in Inches) <",
       s.PlotSize,
       &s.PlotSize,
       Taking::AsTyped,
       {}},
      {15,
       " Rotate plots 90 degrees clockwise? <",
       s.RotatePlot,
       &s.RotatePlot,
       Taking::UpperCased,
       {"Y", "N"}},
      {16,
       " Remove hidden lines? <",
       s.RemoveHidden,
       &s.RemoveHidden,
       Taking::UpperCased,
       {"Y", "N"}},
      {17,
       " Inches=Drawing Units or Fit ? <",
       s.PlotScale,
       &s.PlotScale,
       Taking::AsTyped,
       {}},
  };
  for (const SettingQuestion& question : questions) AskSetting(question);
}

}  // namespace

std::string PlotScriptName(const std::string& workDir) {
  return workDir + "\\RX-1.SCR";
}

void WritePlotScript(const std::string& workDir) {
  DrawSettingsTitle();

  PlotSettings settings;
  // Looked up while the settings still hold the presets, because both the summary and the
  // resolution question show the preset's dots.
  const std::string resolutionText = ResolutionText(settings.Resolution);
  // Built from the presets before any question: the short form carries
  // none of the user's answers but the plot area.
  const std::string shortAnswers = ShortAnswerLine(settings);

  // A work folder that does not exist ends the run here, before the first question.
  OpenOutput(PlotScriptName(workDir), ScriptChannel);
  WriteScriptLine("4");  // printer plot, from the CAD program's main menu
  WriteScriptLine("");   // the drawing the CAD program proposes

  settings.PlotArea = PlotAreaAnswer();
  WriteScriptLine(settings.PlotArea);

  ShowSummary(settings, resolutionText);
  settings.ChangeAnswer = ChangeAnswer();
  if (KeepsPresets(settings.ChangeAnswer)) {
    WriteScriptLine(shortAnswers);
    WriteScriptLine(ShortClosingLine);
  } else {
    AskEverySetting(settings, resolutionText);
    for (const std::string& line : LongFormLines(settings)) {
      WriteScriptLine(line);
    }
  }
  CloseChannel(ScriptChannel);

  // The colours come first so that the cleared cells are grey on black.
  SetColors(7, 0);
  ClearScreen();
}
