#include "console/pc/line_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "console/pc/key_codes.h"
#include "console/pc/keyboard.h"
#include "console/pc/line_input.h"
#include "console/pc/screen.h"
#include "console/pc/tone.h"
#include "testutil/pc_fixture.h"

namespace {

// Ctrl+Z would end the DOS text file that an answer goes into: the
// entry refuses it wherever it comes, and nothing of the entry changes.
TEST(LineEntry, CtrlZIsRefusedAndChangesNothing) {
  struct Case {
    const char* Name;
    bool Insert;
    int Position;
  };
  const Case cases[] = {
      {"at the end", false, 3},
      {"overtyping the middle", false, 1},
      {"inserting at the start", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LineEntry entry;
    entry.Text = "abc";
    entry.Position = c.Position;
    entry.Insert = c.Insert;
    KeyResult result = ApplyKey(entry, "\x1A");
    EXPECT_TRUE(result.Refused);
    EXPECT_FALSE(result.Ended);
    EXPECT_FALSE(result.Break);
    EXPECT_GE(result.ChangedFrom, 3);
    EXPECT_EQ(entry.Text, "abc");
    EXPECT_EQ(entry.Position, c.Position);
    EXPECT_EQ(entry.Insert, c.Insert);
  }
}

class LineEntryReadTest : public PcTest {};

TEST_F(LineEntryReadTest, CtrlZInAnAnswerBeepsAndTheRestIsKept) {
  LocateCursor(5, 3);
  QueueKeys({"1", "\x1A", "2", Keys::Enter});
  EXPECT_EQ(ReadLine(" "), "12");
  EXPECT_EQ(ScreenLine(5), "   12");
  ASSERT_EQ(ToneLog().size(), 1u);
  // A beep is the tone of no frequency and no length.
  EXPECT_EQ(ToneLog()[0].Frequency, 0);
  EXPECT_EQ(ToneLog()[0].Ticks, 0);
}

}  // namespace
