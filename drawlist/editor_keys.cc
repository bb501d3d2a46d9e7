// The keys are tested in a fixed order: the first match acts.
#include "drawlist/editor_keys.h"

#include "console/dos/channels.h"
#include "console/pc/key_codes.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"
#include "drawlist/editor_screen.h"
#include "drawlist/list_file.h"

namespace {

constexpr int PageLines = 23;
// Up on row 1 moves the view back less than a page, so that the line the
// cursor was on stays in the window.
constexpr int UpViewLines = 22;

// Ends the line edit and shows the overtype cursor where it stands.
void CloseLineEdit(EditSession& session) {
  EndLineEdit(session);
  ShowCursorShape(session.Window);
}

void Home(EditSession& session) {
  if (session.Window.CurCol > 1) {
    MoveToColumn(session, 1);
    PlaceCursor(session.Window);
    return;
  }
  CloseLineEdit(session);
  if (!MoveToTopRow(session)) WarningTone();
  PlaceCursor(session.Window);
}

void Down(EditSession& session) {
  CloseLineEdit(session);
  if (MoveDown(session).Scrolls) ScrollInCurrentLine(session);
  PlaceCursor(session.Window);
}

void Up(EditSession& session) {
  if (session.Window.CurRow == 1) {
    // The view moves back; the cursor's line stays current, lower down,
    // and the window is filled down to row 24 again.
    WarningTone();
    CloseLineEdit(session);
    MoveViewBack(session, UpViewLines);
    RedrawWindow(session);
    return;
  }
  CloseLineEdit(session);
  if (!MoveUp(session)) {
    WarningTone();
    return;
  }
  PlaceCursor(session.Window);
}

// No DOS name holds these, and in the batch file made from the list DOS
// would take them for redirections and a pipe.
bool IsRedirection(const std::string& key) {
  return key == "<" || key == ">" || key == "|";
}

bool IsRefusedFunctionKey(const std::string& key) {
  for (const std::string_view refused :
       {Keys::F2, Keys::F4, Keys::F5, Keys::F6, Keys::F7, Keys::F8, Keys::F9,
        Keys::AltMinus, Keys::AltEquals}) {
    if (key == refused) return true;
  }
  return false;
}

}  // namespace

void ShowFirstScreen(EditSession& session) {
  StartWindow(session);
  ShowCursorShape(session.Window);
  RedrawWindow(session);
  ShowKeyLegend(session.Store);
}

std::optional<int32_t> HandleEditorKey(EditSession& session,
                                       const std::string& key) {
  EditorState& window = session.Window;
  if (key == Keys::Esc) {
    CloseAll();
    ClearScreen();
    EndProgram();
  }
  if (key == Keys::Ins) {
    ToggleInsert(session);
    ShowCursorShape(window);
  } else if (key == Keys::Home) {
    Home(session);
  } else if (key == Keys::Tab) {
    if (!MoveToNextTab(session)) WarningTone();
    PlaceCursor(window);
  } else if (key == Keys::Enter) {
    MoveToColumn(session, 1);
    Down(session);
  } else if (key == Keys::Down) {
    Down(session);
  } else if (key == Keys::Backspace) {
    bool stepped = BlankAndStepLeft(session);
    WriteGlyphs(" ");
    if (!stepped) WarningTone();
    PlaceCursor(window);
  } else if (key == Keys::Up) {
    Up(session);
  } else if (key == Keys::Left || key == Keys::Right) {
    if (StepColumn(session, key == Keys::Left ? -1 : 1))
      PlaceCursor(window);
    else
      WarningTone();
  } else if (key == Keys::PgUp) {
    CloseLineEdit(session);
    if (!PageBack(session, PageLines)) WarningTone();
    RedrawWindow(session);
  } else if (key == Keys::PgDn) {
    CloseLineEdit(session);
    if (!PageForward(session, PageLines)) WarningTone();
    RedrawWindow(session);
  } else if (key == Keys::End) {
    MoveToColumn(session, LineWidth);
    PlaceCursor(window);
  } else if (key == Keys::Del) {
    WriteGlyphs(DeleteUnderCursor(session));
    PlaceCursor(window);
  } else if (key == Keys::F1) {
    ShowKeyLegend(session.Store);
  } else if (key == Keys::F3) {
    if (RemoveCurrentLine(session)) RedrawWindow(session);
  } else if (key == Keys::F10) {
    CloseLineEdit(session);
    int32_t drawingCount = SaveList(session.Store);
    CloseAll();
    return drawingCount;
  } else if (IsRefusedFunctionKey(key) || IsRedirection(key)) {
    WarningTone();
  } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) > 31) {
    TypedStep typed = TypeCharacter(session, key[0]);
    if (typed.AtLineEnd) WarningTone();
    WriteGlyphs(typed.Echo);
    PlaceCursor(window);
  }
  return std::nullopt;
}
