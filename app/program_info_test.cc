/*
 * Checks the version and help texts for their form and for the words they must hold. The help is
 * also compared with the manual page, read from the source folder when the test runs, so that a
 * variable added to the page but not to the help fails.
 */
#include "app/program_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, which ManSection passes on as an empty
// section.
std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(RUNPLOT_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The man page's section from ".SH name" to the next section.
std::string ManSection(const std::string& name) {
  std::string page = SourceFile("doc/runplot.1");
  std::size_t start = page.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return "";
  std::size_t end = page.find("\n.SH ", start + 1);
  // For the last section end is npos; the length is then larger than what is left, and substr
  // stops at the end of the page.
  return page.substr(start, end - start);
}

}  // namespace

TEST(ProgramInfo, VersionNamesProgramVersionAndLicence) {
  std::string text = VersionText();
  EXPECT_TRUE(std::regex_search(
      text, std::regex("^runplot [0-9]+\\.[0-9]+\\.[0-9]+\n[^\n]+\n")))
      << text;
  EXPECT_NE(text.find("MIT License"), std::string::npos) << text;
}

TEST(ProgramInfo, HelpShowsUsageAndEveryOption) {
  std::string text = HelpText();
  // Searching backwards from position 0 can match only at the very start.
  EXPECT_EQ(text.rfind("Usage: runplot [[--] LISTFILE]\n", 0), 0u);
  for (const char* word : {"-h, --help", "-V, --version", "--show-keys",
                           "--show-drives", ".\\-NAME", "PRT.BAT", "RX-1.SCR",
                           "./dosbox.conf", "~/.dosbox/dosbox-0.74-3.conf",
                           "2 for an unknown option", "runplot(1)"})
    EXPECT_NE(text.find(word), std::string::npos) << word;
  for (size_t start = 0, end; (end = text.find('\n', start)) != text.npos;
       start = end + 1)
    EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
}

// Every variable the manual page describes, in the entry heads of its
// ENVIRONMENT section, is named in the help.
TEST(ProgramInfo, HelpNamesEveryVariableOfTheManualPage) {
  std::string section = ManSection("ENVIRONMENT");
  ASSERT_FALSE(section.empty());
  std::string help = HelpText();
  std::regex head("\n\\.TP\n[^\n]*");
  // Takes names with an underscore whole, as LC_ALL, and otherwise words of at least four
  // capitals, as TERM; a shorter plain word is passed over.
  std::regex variable("[A-Z][A-Z0-9]*_[A-Z0-9_]+|\\b[A-Z]{4,}\\b");
  int seen = 0;
  for (auto entry = std::sregex_iterator(section.begin(), section.end(), head);
       entry != std::sregex_iterator(); ++entry) {
    std::string line = entry->str();
    for (auto name = std::sregex_iterator(line.begin(), line.end(), variable);
         name != std::sregex_iterator(); ++name, ++seen)
      EXPECT_NE(help.find(name->str()), std::string::npos) << name->str();
  }
  // Without this, patterns that matched nothing would let the loops pass with no name compared.
  EXPECT_GE(seen, 10);
}
