/*
 * Runs DosNameOfHostEntry over a table: UTF-8 host names that fit 8.3 come back as upper-cased
 * code page 437, with "ä" as 0x84, and the others as an empty string.
 */
#include "console/dos/dos_name_rules.h"

#include <gtest/gtest.h>

TEST(DosNames, HostEntriesThatDosCanName) {
  struct Case {
    const char* Host;
    const char* Dos;
  } cases[] = {
      {"plan1.dwg", "PLAN1.DWG"},
      {"QUE", "QUE"},
      {"README.md", "README.MD"},
      {"\xC3\xA4nderung.txt", "\x84NDERUNG.TXT"},
      {"longername.dwg", ""},
      {"a.dwg4", ""},
      {".hidden", ""},
      {"a.b.c", ""},
      {"with space", ""},
      {"a+b", ""},
      {"trail.", ""},
      {"\xE2\x82\xAC.txt", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DosNameOfHostEntry(c.Host), c.Dos) << c.Host;
}
