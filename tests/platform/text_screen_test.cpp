#include <gtest/gtest.h>

#include "base/stop.h"
#include "platform/font.h"
#include "platform/headless_host.h"
#include "platform/screen.h"
#include "platform/text_screen.h"

namespace vx {
namespace {

// The glyph rows shown in text cell (row, column), and whether the rest of the cell is colour 0.
std::array<uint8_t, 8> cell(const Screen& s, int row, int column, int colour, bool* backgroundClear = nullptr) {
    std::array<uint8_t, 8> rows{};
    bool clear = true;
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b) {
            int p = readPixel(s.visible, (column - 1) * 8 + b, (row - 1) * 8 + r);
            if (p == colour) rows[r] |= static_cast<uint8_t>(0x80 >> b);
            else if (p != 0) clear = false;
        }
    if (backgroundClear) *backgroundClear = clear;
    return rows;
}

TEST(TextScreen, PrintingPlacesGlyphsAtTheCursorAndWrapsPastColumn40) {
    HeadlessHost h;
    Screen s;
    s.text.keepTranscript = true;
    s.visible.fill(5);
    textClear(s);
    EXPECT_EQ(s.visible, Layer{});
    EXPECT_EQ(s.text.row, 1);
    EXPECT_EQ(s.text.column, 1);
    // 40 characters from column 5: the last four continue on the next row.
    const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    textLocate(s, 4, 5);
    textColour(s, 7);
    textPrint(s, forty);
    textNewLine(s);
    EXPECT_EQ(cell(s, 4, 5, 7), glyph('0'));
    EXPECT_EQ(cell(s, 4, 40, 7), glyph('z'));
    EXPECT_EQ(cell(s, 5, 1, 7), glyph('A'));
    EXPECT_EQ(cell(s, 5, 4, 7), glyph('D'));
    EXPECT_EQ(cell(s, 5, 5, 7), (std::array<uint8_t, 8>{}));
    EXPECT_EQ(s.text.row, 6);
    EXPECT_EQ(s.text.column, 1);
    // A line of exactly 40 characters ends without an empty row.
    textLocate(s, 10, 1);
    textPrint(s, std::string(40, 'x'));
    EXPECT_EQ(s.text.column, 41);
    textNewLine(s);
    EXPECT_EQ(s.text.row, 11);
    textPrint(s, "y\nz");  // a line end inside the text ends the line too
    EXPECT_EQ(cell(s, 11, 1, 7), glyph('y'));
    EXPECT_EQ(cell(s, 12, 1, 7), glyph('z'));
    EXPECT_EQ(s.text.transcript, forty + "\n" + std::string(40, 'x') + "\ny\nz");
}

TEST(TextScreen, ReprintingPaintsTheCellBackground) {
    HeadlessHost h;
    Screen s;
    s.text.keepTranscript = true;
    textClear(s);
    textColour(s, 15);
    textLocate(s, 2, 1);
    textPrint(s, " 1 ");
    textLocate(s, 2, 1);
    textPrint(s, " 0 ");
    bool clear = false;
    EXPECT_EQ(cell(s, 2, 2, 15, &clear), glyph('0'));
    EXPECT_TRUE(clear);
    // Over a picture: the cell is painted colour 0 behind the glyph.
    s.visible.fill(9);
    textLocate(s, 3, 3);
    textPrint(s, "A");
    EXPECT_EQ(cell(s, 3, 3, 15, &clear), glyph('A'));
    EXPECT_TRUE(clear);
    EXPECT_EQ(readPixel(s.visible, 31, 23), 9);  // the next cell is untouched
}

TEST(TextScreen, LineEndsBelowTheLastRowScrollTheScreen) {
    HeadlessHost h;
    Screen s;
    s.text.keepTranscript = true;
    textClear(s);
    textLocate(s, 25, 1);
    textPrint(s, "A");
    textNewLine(s);
    EXPECT_EQ(s.text.row, 25);
    EXPECT_EQ(cell(s, 24, 1, 7), glyph('A'));
    EXPECT_EQ(cell(s, 25, 1, 7), (std::array<uint8_t, 8>{}));
    textPrint(s, std::string(41, 'B'));  // wraps at the bottom: scrolls again
    EXPECT_EQ(cell(s, 23, 1, 7), glyph('A'));
    EXPECT_EQ(cell(s, 24, 40, 7), glyph('B'));
    EXPECT_EQ(cell(s, 25, 1, 7), glyph('B'));
    EXPECT_EQ(s.text.column, 2);
    textLocate(s, 99, -4);
    EXPECT_EQ(s.text.row, 25);
    EXPECT_EQ(s.text.column, 1);
}

TEST(TextScreen, TypedLines) {
    struct Case {
        std::vector<std::string> keys;
        std::string line, shown;  // the answer, and what the transcript holds after the prompt
    } cases[] = {
        {{"s", "h", "o", "t", ".", "b", "m", "p", kKeyEnter}, "shot.bmp", "? shot.bmp\n"},
        {{kKeyEnter}, "", "? \n"},
        {{"a", "b", kKeyBackspace, "c", kKeyEnter}, "ac", "? ac\n"},
        {{kKeyBackspace, kKeyBackspace, "z", kKeyEnter}, "z", "? z\n"},  // nothing to erase
        {{"a", "b", kKeyBackspace, kKeyBackspace, kKeyEnter}, "", "? \n"},
        {{"a", "\t", "\x01", "b", kKeyEnter}, "ab", "? ab\n"},  // not printable: ignored
        {{"a", "b", kKeyEsc}, "", "? ab\n"},                   // Esc abandons the line
        {{"A", " ", "Z", kKeyEnter}, "A Z", "? A Z\n"},
    };
    for (const Case& c : cases) {
        HeadlessHost h;
        Screen s;
        s.text.keepTranscript = true;
    s.text.keepTranscript = true;
        textClear(s);
        textPrint(s, "Save:");
        for (const auto& k : c.keys) h.queueKey(k);
        EXPECT_EQ(textInput(h, s), c.line);
        EXPECT_EQ(s.text.transcript, "Save:" + c.shown);
        EXPECT_EQ(s.text.row, 2);
        EXPECT_EQ(s.text.column, 1);
    }
}

TEST(TextScreen, TypedCharactersAreEchoedAndBackspaceErasesThem) {
    HeadlessHost h;
    Screen s;
    s.text.keepTranscript = true;
    textClear(s);
    textLocate(s, 1, 37);
    h.queueText("abcdef");  // "? " in columns 37-38, a and b in 39-40, c.. wrap to row 2
    for (int i = 0; i < 5; ++i) h.queueKey(kKeyBackspace);  // back over the wrap to b
    h.queueKey("X");
    h.queueKey(kKeyEnter);
    EXPECT_EQ(textInput(h, s), "aX");
    const std::array<uint8_t, 8> empty{};
    EXPECT_EQ(cell(s, 1, 38, 7), empty);
    EXPECT_EQ(cell(s, 1, 39, 7), glyph('a'));
    EXPECT_EQ(cell(s, 1, 40, 7), glyph('X'));
    for (int column = 1; column <= 4; ++column) EXPECT_EQ(cell(s, 2, column, 7), empty) << column;
    EXPECT_EQ(s.text.transcript, "? aX\n");
    EXPECT_EQ(s.text.row, 2);  // Enter ends the line
}

TEST(TextScreen, AWaitWithNoKeysLeftEndsTheRunInOrder) {
    HeadlessHost h;
    Screen s;
    s.text.keepTranscript = true;
    h.queueText("ab");
    EXPECT_THROW(textInput(h, s), ProgramExit);
}

}  // namespace
}  // namespace vx
