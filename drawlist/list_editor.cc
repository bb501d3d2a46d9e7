/*
 * Sets up colours, pool, window state, list and first screen in that order, then hands each key to
 * the handler until one yields a value, which becomes the result.
 */
#include "drawlist/list_editor.h"

#include <optional>

#include "console/pc/keyboard.h"
#include "drawlist/editor_keys.h"
#include "drawlist/editor_screen.h"
#include "drawlist/list_file.h"

int32_t EditList(const std::string& editFile) {
  EditSession session;
  return EditList(session, editFile);
}

int32_t EditList(EditSession& session, const std::string& editFile) {
  UseListColours();
  InitPool(session.Store);
  // A session used before starts over from the default state.
  session.Window = EditorState{};
  ShowCursorShape(session.Window);
  LoadList(session.Store, editFile);
  ShowFirstScreen(session);
  for (;;) {
    if (std::optional<int32_t> saved = HandleEditorKey(session, WaitKey()))
      return *saved;
  }
}
