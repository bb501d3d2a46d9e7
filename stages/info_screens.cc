/*
 * Paints the introduction and closing screens at fixed rows, and waits for a key after the
 * introduction and at the pause. Both full screens start with DrawTitleBar, which clears the
 * display and leaves grey on black, so body colours have to be set after it. The identification
 * and product blocks are shared by both screens, each placed by its first row.
 */
#include "stages/info_screens.h"

#include <string>
#include <string_view>

#include "console/pc/keyboard.h"
#include "console/pc/screen.h"
#include "stages/title_bar.h"

namespace {

// The identification block's lines after the first start at column 40.
const std::string Indent(37, ' ');

// The maker and its address are fictional; 555-01xx numbers are kept
// for fiction.
const std::string IdentificationBlock[] = {
    "Runplot 1.0  December 2026   Imaginary Drafting Aids",
    Indent + "40 Example Way",
    Indent + "Anytown",
    Indent + "Nowhere State  00000",
    Indent + "Telephone (555) 555-0142",
};

// Objects in one source file are initialized in order of definition, so Indent, defined above, is
// ready here.
const std::string VendorTelephone = Indent + "(555) 555-0178";

constexpr std::string_view AnyKeyLine = "Type Any Key To Continue...";

// Prints one line from column 3 of its row with the cursor hidden.
void PrintHidden(int row, std::string_view text) {
  LocateCursor(row, 3, CursorHidden);
  WriteText(text, true);
}

void PrintIdentification(int firstRow) {
  int row = firstRow;
  for (const std::string& line : IdentificationBlock) PrintHidden(row++, line);
}

void PrintProductLines(int firstRow) {
  PrintHidden(firstRow, "Runplot , for Printing Autocad Drawings with");
  PrintHidden(firstRow + 1,
              "High Resolution Printer Driver  (tm) AutoPRINT HI-REZ 9");
}

}  // namespace

void ShowIntro() {
  DrawTitleBar(LeftBarPiece(13), " Runplot for use with AutoPRINT  HI-REZ 9 ",
               RightBarPiece(13));
  SetColors(3, 0);
  // Takes rows 3 to 7, one for each line of the block; the product lines then take 9 and 10.
  PrintIdentification(3);
  PrintProductLines(9);
  PrintHidden(11, "Available from                     Computer Electronics");
  PrintHidden(12, VendorTelephone);
  PrintHidden(13, "Not knowing all their products I can only tell you this");
  PrintHidden(14, "Program will only produce the proper Autocad script file");
  PrintHidden(15, "for Epson or compatible programs. Also I have no prompting");
  PrintHidden(16, "for seting up color, which is available with the HI-REZ 9");
  PrintHidden(23, AnyKeyLine);
  WaitKey();
}

void PauseForKey() {
  // Nothing is cleared first, so text on row 6 outside the 27 columns of this line stays visible.
  PrintHidden(6, AnyKeyLine);
  WaitKey();
}

void ShowClosing(float batchCount) {
  DrawTitleBar(LeftBarPiece(19), " Instructions for Runplot ",
               RightBarPiece(19));
  LocateCursor(3, 3);
  // Minus zero compares equal to zero and gives the error too; a count as small as 1e-30f does
  // not.
  if (batchCount == 0.0f) {
    SetColors(4, 0);
    WriteText("* ERROR *  No Drawings to Process !  * ERROR *", true);
  } else {
    // Printed in the grey on black that DrawTitleBar left behind.
    WriteText("Enter  RX1 PRT  to start processing.", true);
  }
  SetColors(3, 0);
  PrintIdentification(6);
  PrintProductLines(12);
  SetColors(7, 0);
}
