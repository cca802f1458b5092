/*
 * Draws pop-up boxes either on the screen or into a ScreenImage, sending every write through
 * Target so one drawing routine serves both. DrawBox and DrawBoxInImage clamp the style, pack the
 * arguments into a BoxLook and pass it to DrawOneBox. DrawOneBox builds the frame's three kinds of
 * line, splices the title into the top border and adds the shadow. DrawAnimated calls DrawOneBox
 * again and again on a growing rectangle. The rectangle passed between them is the inside of the
 * box, and the frame lies one cell outside it.
 */
#include "toolkit/boxes.h"

#include <algorithm>

#include "platform/video.h"
#include "toolkit/input.h"

namespace toolkit {

using namespace platform::colours;

namespace {

constexpr unsigned char kLightShade = 176;

struct FrameChars {
  unsigned char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

// Indexed by the clamped style 0 to 4. Row 0 is all blanks, so style 0 writes a frame of spaces in
// the frame colours.
constexpr FrameChars kFrames[5] = {
    {' ', ' ', ' ', ' ', ' ', ' '},
    {218, 196, 191, 179, 192, 217},
    {201, 205, 187, 186, 200, 188},
    {214, 196, 183, 186, 211, 189},
    {213, 205, 184, 179, 212, 190},
};

// Where a box is drawn: on the screen or into an image.
struct Target {
  ScreenImage* image = nullptr;  // nullptr: the screen

  void Print(const std::string& text, int row, int col, int attr) const {
    if (image) {
      PrintInImage(*image, text, row, col, attr);
    } else {
      PrintAt(text, row, col, attr);
    }
  }
  void Paint(const Rect& r, int attr) const {
    if (image) {
      PaintImageRect(*image, r, attr);
    } else {
      PaintRect(r, attr);
    }
  }
};

// The title is held by reference to the caller's string, so a BoxLook must not outlive that
// record. Nothing is consumed, and the same BoxArgs draws the same box again.
struct BoxLook {
  int style;
  int fg, bg;
  int shadow;
  int titleColour;
  const std::string& title;
};

// A positive shadow writes shade characters in the attribute `shadow`. They fill columns left-3
// and left-2 from row top to bottom+1, and row bottom+2 from left-3 to right-1. For example,
// inside rows 5-6 and columns 10-20 give columns 7-8 of rows 5-7, and row 8 from column 7 to 19.
void DrawShadow(const Target& t, const Rect& inside, int shadow) {
  const auto [top, left, bottom, right] = inside;
  if (shadow > 0) {
    const std::string two(2, static_cast<char>(kLightShade));
    for (int row = top; row <= bottom + 1; ++row) t.Print(two, row, left - 3, shadow);
    const int width = std::max(0, right - left + 3);
    t.Print(std::string(width, static_cast<char>(kLightShade)), bottom + 2, left - 3, shadow);
    return;
  }
  // Recolours without touching characters: columns right+2 and right+3 from top to bottom+2, and
  // row bottom+2 from left+1 to right+2. For example, inside 5-6 by 10-20 gives columns 22-23 of
  // rows 5-8, and row 8 from 11 to 22.
  if (shadow < -2) {
    const int attr = MakeAttribute(kDarkGrey, kBlack);
    t.Paint({top, right + 2, bottom + 2, right + 3}, attr);
    t.Paint({bottom + 2, left + 1, bottom + 2, right + 2}, attr);
    return;
  }
  // Same cells as the positive shadow, but only recoloured: -1 paints attribute 0 and -2 paints
  // dark grey.
  const int attr = shadow == -1 ? 0 : MakeAttribute(kDarkGrey, kBlack);
  t.Paint({top, left - 3, bottom + 1, left - 2}, attr);
  t.Paint({bottom + 2, left - 3, bottom + 2, right - 1}, attr);
}

// One box of the given inside size.
void DrawOneBox(const Target& t, const Rect& inside, const BoxLook& look) {
  const auto [top, left, bottom, right] = inside;
  const FrameChars& f = kFrames[look.style];
  // Clamped so that a rectangle with right < left gives empty runs, not a negative length.
  const int inner = std::max(0, right - left + 1);
  std::string topLine = std::string(1, f.topLeft) + std::string(inner, f.horizontal) +
                        std::string(1, f.topRight);
  const std::string insideLine =
      std::string(1, f.vertical) + std::string(inner, ' ') + std::string(1, f.vertical);
  const std::string bottomLine = std::string(1, f.bottomLeft) +
                                 std::string(inner, f.horizontal) + std::string(1, f.bottomRight);

  const int frameAttr = MakeAttribute(look.fg, look.bg);
  const int titleLength = static_cast<int>(look.title.size());
  // A title fits when its length is at most inner-3, which leaves at least one border cell between
  // the closing bracket and the corner. An inside width of 10 takes 7 characters and refuses 8; a
  // refused title leaves a plain border.
  const bool titled = titleLength > 0 && titleLength <= (inner + 2) - 5;
  // Replaces exactly titleLength+2 cells from position 1, so the line keeps its width of inner+2.
  if (titled) topLine.replace(1, titleLength + 2, "[" + look.title + "]");

  t.Print(topLine, top - 1, left - 1, frameAttr);
  // The title is printed again at left+1 over its frame-coloured copy, so the brackets keep the
  // frame colours.
  if (titled && look.titleColour != -1) {
    const int titleAttr =
        look.titleColour < 32 ? MakeAttribute(look.titleColour, look.bg) : look.titleColour;
    t.Print(look.title, top - 1, left + 1, titleAttr);
  }
  // The inside rows are filled with blanks, which clears whatever lay under the box.
  for (int row = top; row <= bottom; ++row) t.Print(insideLine, row, left - 1, frameAttr);
  t.Print(bottomLine, bottom + 1, left - 1, frameAttr);
  // Drawn last; every kind of shadow falls outside the frame cells.
  if (look.shadow != 0) DrawShadow(t, inside, look.shadow);
}

void DrawAnimated(const Target& t, const Rect& inside, const BoxLook& look, int explode) {
  const auto [top, left, bottom, right] = inside;
  // Starts from a collapsed rectangle at the centre. For inside columns 10-29 and rows 5-9: w=10
  // and h=2, so the start is columns 20..19 and row 7..7. DrawOneBox's clamp tolerates right <
  // left.
  const int w = (right - left + 1) / 2;
  const int h = (bottom - top + 1) / 2;
  int curLeft = left + w, curRight = right - w, curTop = top + h, curBottom = bottom - h;
  for (;;) {
    // Grows three columns and one row on each side, clamped to the target. The example draws
    // columns 17-22, 14-25, 11-28, then 10-29, with rows 6-8 then 5-9: four draws. A one-cell box
    // draws once.
    curLeft = std::max(left, curLeft - 3);
    curRight = std::min(right, curRight + 3);
    if (curTop > top) --curTop;
    if (curBottom < bottom) ++curBottom;
    DrawOneBox(t, {curTop, curLeft, curBottom, curRight}, look);
    if (explode > 0) WaitRetrace(static_cast<uint32_t>(explode));
    // Leaves only after a draw at full size, so the complete box is drawn last.
    if (curLeft <= left && curRight >= right && curTop <= top && curBottom >= bottom) break;
  }
}

}  // namespace

void DrawBox(const BoxArgs& box) {
  platform::Video().cursorVisible = false;
  // Out-of-range styles fall back to 0 before kFrames is indexed.
  const int style = (box.style < 0 || box.style > 4) ? 0 : box.style;
  const BoxLook look{style, box.fg, box.bg, box.shadow, box.titleColour, box.title};
  // An empty Target has no image, so it draws on the screen.
  const Target target{};
  if (box.explode != 0) {
    DrawAnimated(target, box.Inside(), look, box.explode);
  } else {
    DrawOneBox(target, box.Inside(), look);
  }
}

void DrawBoxInImage(ScreenImage& image, const BoxArgs& box) {
  platform::Video().cursorVisible = false;
  const int style = (box.style < 0 || box.style > 4) ? 0 : box.style;
  const BoxLook look{style, box.fg, box.bg, box.shadow, box.titleColour, box.title};
  // explode is not looked at here: the box is drawn once, at full size.
  DrawOneBox(Target{&image}, box.Inside(), look);
}

void TrimText(std::string& text) {
  text.resize(TrimBlanks(text, 3));
}

}  // namespace toolkit
