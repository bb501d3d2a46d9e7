#include "console/dos/dos_aliases.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using NamePairs = std::vector<std::pair<std::string, std::string>>;

// Each folder as the host lists it, with the DOS name DOSBox 0.74 listed
// for every entry of a host folder made in that order.
struct FolderCase {
  const char* Title;
  NamePairs Entries;  // host name, DOS name
};

class DosBoxNamesTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DosBoxNamesTest, EachEntryGetsTheNameDosBoxGives) {
  FolderDosNames names(DosNameRules::DosBox);
  for (const auto& [host, dos] : GetParam().Entries) {
    EXPECT_EQ(names.Next(host), dos) << host;
  }
}

NamePairs Numbered(int count) {
  NamePairs entries;
  for (int i = 1; i <= count; ++i) {
    std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    std::string suffix = "~" + std::to_string(i);
    entries.emplace_back(
        "drawing-" + number + ".dwg",
        std::string("DRAWING").substr(0, 8 - suffix.size()) + suffix + ".DWG");
  }
  return entries;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DosBoxNamesTest,
    ::testing::Values(
        FolderCase{"LongSpacedDottedAndOverLongNames",
                   {{"Floorplan-level2.dwg", "FLOORP~1.DWG"},
                    {"my plan.dwg", "MYPLAN~1.DWG"},
                    {"a.b.c.dwg", "A~1.DWG"},
                    {"TOOLONGEX.DWG", "TOOLON~1.DWG"},
                    {".hidden.dwg", "HIDDEN~1.DWG"},
                    {"123456789.DWG", "123456~1.DWG"},
                    {"x.dwgx", "X~1.DWG"},
                    {"abcdefghij", "ABCDEF~1"},
                    {"ab.cdef", "AB~1.CDE"}}},
        // Host bytes pass through; only a..z change case.
        FolderCase{"ShortNamesKeepTheirBytes",
                   {{"pl\xC3\xA4n3.dwg", "PL\xC3\xA4N3.DWG"},
                    {"a!b~.d$g", "A!B~.D$G"},
                    {"CON.DWG", "CON.DWG"},
                    {"AUX", "AUX"},
                    {"lpt1", "LPT1"},
                    {"x.y.", "X.Y"},
                    {"a..aa", "A..AA"},
                    {".a", ".A"}}},
        // N follows the order the host lists the folder in.
        FolderCase{"SharedStemsAreNumberedInListingOrder",
                   {{"joblist-three.txt", "JOBLIS~1.TXT"},
                    {"joblist-two.txt", "JOBLIS~2.TXT"},
                    {"joblist-one.txt", "JOBLIS~3.TXT"},
                    {"joblist-x.dwg", "JOBLIS~4.DWG"}}},
        FolderCase{"CaseVariantsAfterTheFirst",
                   {{"Plan1.Dwg", "PLAN1.DWG"},
                    {"plan1.dwg", "PLAN1~1.DWG"},
                    {"PLAN1.DWG", "PLAN1~2.DWG"},
                    {"ABCDEFGH.DWG", "ABCDEFGH.DWG"},
                    {"abcdefgh.dwg", "ABCDEF~1.DWG"}}},
        FolderCase{"TwoDigitNumbersCutTheStemFurther", Numbered(12)},
        // The search halves the aliases kept in byte order, so a name
        // can meet an alias of another stem ("A~1.BC" for "ab. c"), and
        // which it meets depends on the aliases already made.
        FolderCase{"NumbersOfTheSearch",
                   {{"a.b c", "A~1.BC"},
                    {"ab. c", "AB~2.C"},
                    {"a .b", "A~1.B"},
                    {"x.y.", "X.Y"},
                    {".a", ".A"},
                    {"Abcdefgh.dwg", "ABCDEFGH.DWG"},
                    {"ABCDEFGH.DWG", "ABCDEF~1.DWG"},
                    {"abcdefgh.dwg", "ABCDEF~2.DWG"},
                    {"a b", "AB~2"},
                    {" .dwg", "~1.DWG"},
                    {"abc def ghi.dwg", "ABCDEF~3.DWG"},
                    {"abcdefghij", "ABCDEF~4"},
                    {"ab.cdef", "AB~2.CDE"},
                    {"a.b", "A.B"},
                    {".dwg", ".DWG"},
                    {"...", "~1"},
                    {"abc..", "ABC"},
                    {"abc.", "ABC"},
                    {"a..dwg", "A~1.DWG"},
                    {"..a.dwg", "A~1.DWG"}}},
        // Leading dots go only from a name of more than 4 bytes once its
        // blanks are dropped.
        FolderCase{"LeadingDots",
                   {{".efghi", "EFGHI~1"},
                    {" .jklmn", "JKLMN~1"},
                    {". .q.r", "Q~1.R"},
                    {".a .b", "~1.B"},
                    {". k", "~1.K"},
                    {".aaa", ".AAA"},
                    {".AAa", "~1.AAA"}}},
        // Blanks are dropped before the name is compared.
        FolderCase{"BlanksDoNotCount",
                   {{"a.b c", "A~1.BC"}, {"a    b", "AB~2"}}},
        FolderCase{"AStemOfItsOwnStartsAtOne",
                   {{"a.b c", "A~1.BC"}, {"abcdefghij", "ABCDEF~1"}}}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST(EightThreeNamesTest, OnlyShortNamesInCodePage437) {
  FolderDosNames names(DosNameRules::EightThree);
  NamePairs entries = {{"plan1.dwg", "PLAN1.DWG"},
                       {"Plan1.Dwg", "PLAN1.DWG"},
                       {"my plan.dwg", ""},
                       {"Floorplan-level2.dwg", ""},
                       {"pl\xC3\xA4n3.dwg", "PL\x84N3.DWG"},
                       {"a.b.c", ""}};
  for (const auto& [host, dos] : entries) EXPECT_EQ(names.Next(host), dos);
}

// A folder of short upper-case names costs no search until a name needs
// one; then the names before it still count.  A host name that looks
// like an alias is a name like any other: taken, it holds an alias of
// its own; not yet taken, an alias made later may repeat it, as DOSBox's
// does.
TEST(DosBoxNamesTest, NamesBeforeTheFirstAliasStillCount) {
  FolderDosNames names(DosNameRules::DosBox);
  EXPECT_EQ(names.Next("PLAN1.DWG"), "PLAN1.DWG");
  EXPECT_EQ(names.Next("FLOORP~1.DWG"), "FLOORP~1.DWG");
  EXPECT_EQ(names.Next("plan1.dwg"), "PLAN1~1.DWG");
  EXPECT_EQ(names.Next("floorplan.dwg"), "FLOORP~1.DWG");

  FolderDosNames later(DosNameRules::DosBox);
  EXPECT_EQ(later.Next("floorplan.dwg"), "FLOORP~1.DWG");
  EXPECT_EQ(later.Next("FLOORP~1.DWG"), "FLOORP~2.DWG");
  EXPECT_EQ(later.Next("FLOORP~2.DWG"), "FLOORP~3.DWG");
  EXPECT_EQ(later.Next("floorplan2.dwg"), "FLOORP~4.DWG");
}

}  // namespace
