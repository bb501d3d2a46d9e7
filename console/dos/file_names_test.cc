/*
 * Checks the DOS and host names given to a file in error reports, first directly from
 * NamesOfDosFile, then as carried by errors from the channels. Scratch serves as the root of drive
 * C, so expected host paths start there.
 */
#include "console/dos/file_names.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "console/dos/channels.h"
#include "testutil/dos_fixture.h"

namespace fs = std::filesystem;

using FileNamesTest = DosTest;

TEST_F(FileNamesTest, NamedAsFarAsTheFoldersExistThenAsGiven) {
  fs::create_directories(Scratch / "acad" / "dwgs");
  WriteBytes(Scratch / "acad" / "dwgs" / "prt.bat", "old");
  std::string root = Scratch.string();
  struct Case {
    const char* Name;
    std::string Dos;
    std::string Host;
  };
  // An existing file keeps its host spelling (prt.bat), while a new one gets upper case (NEW.TXT).
  // For C:\nowhere\dwgs\prt.bat the longest part that resolves is C:\nowhere, since a last
  // component need not exist; \DWGS\PRT.BAT is then appended. Drive Q leads to no folder, so its
  // host name is empty.
  const Case cases[] = {
      {"C:\\ACAD\\DWGS\\PRT.BAT", "C:\\ACAD\\DWGS\\PRT.BAT",
       root + "/acad/dwgs/prt.bat"},
      {"acad/dwgs/new.txt", "C:\\ACAD\\DWGS\\NEW.TXT",
       root + "/acad/dwgs/NEW.TXT"},
      {"tmp.", "C:\\TMP", root + "/TMP"},
      {"C:\\nowhere\\dwgs\\prt.bat", "C:\\NOWHERE\\DWGS\\PRT.BAT",
       root + "/NOWHERE/DWGS/PRT.BAT"},
      {"C:\\ACAD\\gone\\x", "C:\\ACAD\\GONE\\X", root + "/acad/GONE/X"},
      {"Q:\\DWGS\\PRT.BAT", "Q:\\DWGS\\PRT.BAT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FileNames names = NamesOfDosFile(c.Name);
    EXPECT_EQ(names.Dos, c.Dos);
    EXPECT_EQ(names.Host, c.Host);
  }
}

// The channels name their file in the errors they raise, whether it
// failed to open or failed later.
TEST_F(FileNamesTest, ChannelErrorsCarryTheFilesNames) {
  std::string root = Scratch.string();
  try {
    OpenOutput("C:\\NOWHERE\\PRT.BAT", 1);
    FAIL() << "opened";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code, ErrorNumber::PathNotFound);
    EXPECT_EQ(error.File.Dos, "C:\\NOWHERE\\PRT.BAT");
    EXPECT_EQ(error.File.Host, root + "/NOWHERE/PRT.BAT");
  }
  // The empty file opens without error, so the first read fails and the names must have been kept
  // since the open.
  WriteBytes(Scratch / "que", "");
  OpenInput("QUE", 2);
  try {
    ReadFileLine(2);
    FAIL() << "read";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code, ErrorNumber::InputPastEndOfFile);
    EXPECT_EQ(error.File.Dos, "C:\\QUE");
    EXPECT_EQ(error.File.Host, root + "/que");
  }
  CloseChannel(2);
  try {
    // An error raised outside any channel must not pick up the names of the file just closed.
    RaiseError(ErrorNumber::InputPastEndOfFile);
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.File.Dos, "");
    EXPECT_EQ(error.File.Host, "");
  }
}
