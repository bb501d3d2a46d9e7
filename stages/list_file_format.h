// The list file: the drawing list that the search writes, the editor
// loads and saves, and the batch file reads, one record a line.
//
// A record is a drawing's base name, as the listing gives it: its first
// ListRecordWidth characters, blank-filled.  The editor holds each line
// at that width and saves it without its trailing blanks, a blank line
// as one blank; the batch file reads records up to the first empty or
// one-blank one, so that the first blank line the user left ends the
// run's drawings.
#pragma once

#include <string>
#include <string_view>

#include "console/dos/text_rules.h"

// The list the search writes, in the current folder.
inline constexpr std::string_view ListFileName = "QUE.";

inline constexpr int ListRecordWidth = 8;

// The channel each stage has the list on.  They differ because each
// stage numbers its files in the order it opens them: the search reads
// its listing on 1 and writes the list on 2; the editor loads and saves
// the list on 1 and reads the lines past its pool again on 2; the batch
// file writes PRT.BAT on 1 and reads the list on 2.
inline constexpr int SearchListChannel = 2;
inline constexpr int EditorListChannel = 1;
inline constexpr int BatchListChannel = 2;

// An empty record or one of exactly one blank ends the list; two blanks
// or more are a drawing with an empty name.
inline bool IsEndMark(std::string_view record) {
  return record.empty() || record == " ";
}

// The drawing a record names, as the batch file takes it: the record
// without its trailing blanks.
inline std::string DrawingNameOfRecord(std::string_view record) {
  return TrimRight(record);
}

// A line as the editor saves it: without its trailing blanks, but at
// least its first character, so that a blank line is one blank.
inline std::string TrimmedRecord(std::string_view line) {
  size_t length = line.size();
  while (length > 1 && line[length - 1] == ' ') --length;
  return std::string(line.substr(0, length));
}

// Whether a saved line counts as a drawing in the editor's count: it
// begins with a non-blank.
inline bool CountsAsDrawing(std::string_view line) {
  return !line.empty() && line[0] != ' ';
}
