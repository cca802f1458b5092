// The F1 help box: six pages of key help over the upper right of the screen.
#include <algorithm>
#include <array>

#include "kvpad/editor_internal.h"
#include "platform/events.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/palette.h"

namespace kvpad {
namespace {

using namespace platform::colours;
using namespace platform::keys;

// The image is 50 rows of 57 characters each: a left border, 55 text characters and a right edge.
// The buffer is padded to 52 such records.
constexpr int kImageRows = 50;
constexpr int kImageWidth = 57;
constexpr int kBufferRecords = 52;
constexpr int kBoxAttr = kBlackOnLightGrey;
constexpr int kShadowAttr = MakeAttribute(kDarkGrey, kBlack);
constexpr int kPageSignAttr = kBlackOnWhite;

// Rows 0 and 9 are null because ImageRow builds them as borders. Every other entry must be exactly
// 55 characters so that each image row comes out 57 wide.
constexpr std::array<const char*, kImageRows> kTexts = {
    nullptr,
    " Home/End        - Move cursor to start/end of line    ",
    " Ctrl-Home/End   - Move cursor to top/bottom of screen ",
    " PgUp/PgDn       - Display previous/next page          ",
    " Ctrl-PgUp/PgDn  - Display first/last page             ",
    " Ctrl-Left/Right - Move cursor by whole words          ",
    " Ctrl-Y          - Delete the current line             ",
    " Ctrl-N          - Insert a new line above             ",
    " Escape          - Exit edit window                    ",
    nullptr,
    "                                                       ",
    " Use the Shift-Cursor keys to begin a block operation. ",
    " To mark a column use Shift-Right and then Shift-Down. ",
    " Once a block has been marked, any key except Escape   ",
    " will capture it into the Paste buffer.  If Delete is  ",
    " pressed, the block will be captured and then deleted. ",
    " Use Shift-Ins to paste the block at a new location.   ",
    "                                                       ",
    "                                                       ",
    " To mark a block with the mouse, simply position the   ",
    " mouse cursor at the beginning of the block and press  ",
    " the left button.  While the button is down the cursor ",
    " may be moved in any direction.  If the mouse is first ",
    " moved up or down, marking is in \"sentence\" mode.  To  ",
    " mark a block in column mode move left or right first. ",
    "                                                       ",
    " The text may be scrolled either by sliding the scroll ",
    " bar diamonds at the bottom and right, or by pressing  ",
    " on the arrow icons near the bottom right corner.  The ",
    " window may be resized by pressing on the lower right  ",
    " or top left corners, and then moving the mouse.  The  ",
    " right margin may be changed by pressing on the right  ",
    " margin icon at the top of the screen, and then moving ",
    " it to the desired new position.                       ",
    // The keys added since: undo, redo and find.
    " Ctrl-Z          - Undo the last edit                  ",
    " Ctrl-R          - Redo the edit undone last           ",
    " Ctrl-F          - Find a text (capitals or not)       ",
    " Ctrl-G or F6    - Find the same text again            ",
    " Ins             - Insert or overwrite                 ",
    " Tab/Shift-Tab   - Next/previous tab stop              ",
    " Enter           - Split the line                      ",
    " Backspace/Del   - Delete left of/at the cursor        ",
    " Ctrl-P          - Next control key as text            ",
    " For terminals that keep some of the keys above:       ",
    " Ctrl-K          - This help, as F1                    ",
    " Ctrl-V          - Paste the block, as Shift-Ins       ",
    " Ctrl-U/Ctrl-D   - First/last page, as Ctrl-PgUp/PgDn  ",
    " Ctrl-T          - The cursor keys after it mark as    ",
    "                   with Shift: Shift-PgUp/PgDn,        ",
    "                   Shift-Left/Right and the others     ",
};

std::string Repeat(char c, int n) { return std::string(n, c); }

std::string ImageRow(int row) {
  const char kH = static_cast<char>(205);
  // The top border: 1 + 23 + 1 + 6 + 1 + 24 + 1 = 57 characters, with the title between the two
  // joins.
  if (row == 0)
    return static_cast<char>(201) + Repeat(kH, 23) + static_cast<char>(181) + " Help " +
           static_cast<char>(198) + Repeat(kH, 24) + static_cast<char>(187);
  // Row 9 closes the first screenful; its pieces add up to 1 + 13 + 1 + 27 + 1 + 13 + 1 = 57.
  if (row == 9)
    return static_cast<char>(200) + Repeat(kH, 13) + static_cast<char>(181) +
           " Press Escape to exit help " + static_cast<char>(198) + Repeat(kH, 13) +
           static_cast<char>(188);
  // Rows 8, 17, 25, 33, 41 and 49 are the last row of each page. They end in character 18 instead
  // of the right border, the same sign that the box repaints at screen row 10, column 78.
  const bool pageEnd = row == 8 || row == 17 || row == 25 || row == 33 || row == 41 || row == 49;
  return static_cast<char>(186) + std::string(kTexts[row]) +
         (pageEnd ? static_cast<char>(18) : static_cast<char>(186));
}

// The pages start at image rows 2, 11, 19, 27, 35 and 43 (their first line one above).
constexpr std::array<int, 6> kPages = {2, 11, 19, 27, 35, 43};
// Pages turn round: before the first page (2) comes the last (43), and after 43 comes 2. p is
// expected to be one of kPages.
int PreviousPage(int p) {
  const auto at = std::find(kPages.begin(), kPages.end(), p);
  return at == kPages.begin() ? kPages.back() : *(at - 1);
}
int NextPage(int p) {
  const auto at = std::find(kPages.begin(), kPages.end(), p);
  return at + 1 == kPages.end() ? kPages.front() : *(at + 1);
}

// True when MousePresses reports at least one left-button press; the status and position it also
// gives are ignored.
bool LeftPressed() {
  int status = 0, count = 0, x = 0, y = 0;
  MousePresses(LeftButton, status, count, x, y);
  return count > 0;
}

}  // namespace

// Rebuilds far from scratch as the 50 image rows joined end to end, 2850 characters.
void CopyHelpImage(std::string& far) {
  far.clear();
  for (int r = 0; r < kImageRows; ++r) far += ImageRow(r);
}

// Draws the box over screen rows 2-11, columns 22-78, lets the page keys turn its pages, and puts
// back the covered cells before returning.
void HelpBox(Edit&) {
  CellBuffer saved;
  // The saved rectangle reaches row 12 and column 80 so that the shadow painted below and to the
  // right is restored too.
  saved.reserve(RectCells({2, 22, 12, 80}));
  SaveCells(saved, {2, 22, 12, 80});
  std::string image;
  CopyHelpImage(image);
  image.resize(static_cast<size_t>(kBufferRecords) * kImageWidth, ' ');

  auto& v = platform::Video();
  v.cursorVisible = false;
  v.cursorRow = 2;
  v.cursorCol = 22;
  MouseHide();
  // Screen row 2+i shows image row i, as the tests' screen checks bear out. The first draw is
  // therefore the top border, the first page and the bottom border of row 9.
  for (int i = 0; i < 10; ++i) PrintAtRC(FarRecord(i + 1, kImageWidth, image), 2 + i, 22, kBoxAttr);
  MouseShow();
  PaintAttr({3, 79, 11, 80}, kShadowAttr);
  PaintAttr({12, 24, 12, 80}, kShadowAttr);
  // The page-end sign gets its own attribute here. Page turns never rewrite column 78, so it keeps
  // that attribute.
  PrintAtRC(std::string(1, 18), 10, 78, kPageSignAttr);
  platform::ShownScreen box;

  // p is the image row of the current page's second line; the page shown is image rows p-1 to p+6.
  int p = 2;
  for (;;) {
    const int k = KeyPeek();
    if (k == 0) {
      // No key from KeyPeek while input is waiting means a paste. It is left unread so the editor
      // takes it once the box closes.
      if (platform::KeyWaiting()) break;  // a paste: the editor takes it
      if (LeftPressed()) break;
      platform::IdleWait();
      continue;
    }
    // Escape is read so that it closes only the box and never reaches the editor.
    if (k == kEsc) {
      platform::Key taken;
      platform::TryReadKey(taken);
      break;
    }
    // KeyPeek gives extended keys as minus their scan code.
    if (k == -kScanUp || k == -kScanPgUp) p = PreviousPage(p);
    else if (k == -kScanDown || k == -kScanPgDn) p = NextPage(p);
    else break;  // the editor takes this key
    // Only the four page keys get here and are consumed; any other key broke out above unread, so
    // the editor handles it after the screen is restored.
    platform::Key taken;
    platform::TryReadKey(taken);
    MouseHide();
    // Redraws screen rows 3-10 from image rows p-1 to p+6, so for p = 11 screen row 4 shows image
    // row 11. substr(0, 56) leaves column 78 alone, keeping the right edge and the page sign.
    for (int i = 0; i < 8; ++i)
      PrintAtRC(FarRecord(p + i, kImageWidth, image).substr(0, 56), 3 + i, 22, kBoxAttr);
    MouseShow();
  }
  RestoreCells(saved, {2, 22, 12, 80});
}

}  // namespace kvpad
