// The 40x25 text screen drawn straight onto layer 0.
//
// Each printed character paints its whole 8x8 cell: the background in colour 0,
// the glyph in the current colour, so reprinting at a place overwrites cleanly
// (the follow flag is reprinted at row 2 in every frame).
// Wrapping waits for the next character: after printing in column 40 the cursor
// sits past the edge, so a line of exactly 40 characters followed by a line end
// does not leave an empty row. A line end or wrap below row 25 scrolls layer 0
// up by one text row and clears the bottom row, as the text display did.
#include "platform/text_screen.h"

#include <algorithm>
#include <cstring>

#include "platform/font.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace vx {

namespace {

void nextRow(Screen& screen) {
    screen.text.column = 1;
    if (screen.text.row < kTextRows) {
        ++screen.text.row;
        return;
    }
    screen.text.row = kTextRows;
    Layer& l = screen.visible;
    std::memmove(l.data(), l.data() + 8 * kScreenWidth, (kScreenHeight - 8) * kScreenWidth);
    std::fill(l.end() - 8 * kScreenWidth, l.end(), uint8_t{0});
}

void paintCell(Screen& screen, int row, int column, unsigned char ch) {
    Layer& l = screen.visible;
    int x = (column - 1) * 8, y = (row - 1) * 8;
    for (int r = 0; r < 8; ++r) std::fill_n(l.begin() + (y + r) * kScreenWidth + x, 8, uint8_t{0});
    drawText(l, x, y, std::string_view(reinterpret_cast<const char*>(&ch), 1), screen.text.colour);
}

}  // namespace

void textClear(Screen& screen) {
    screen.visible.fill(0);
    screen.text.row = 1;
    screen.text.column = 1;
}

// Positions outside the screen are brought to its nearest edge.
void textLocate(Screen& screen, int row, int column) {
    screen.text.row = std::clamp(row, 1, kTextRows);
    screen.text.column = std::clamp(column, 1, kTextColumns);
}

void textColour(Screen& screen, int colour) { screen.text.colour = colour; }

// A '\n' in the text ends the line, as textNewLine does.
void textPrint(Screen& screen, std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            textNewLine(screen);
            continue;
        }
        screen.text.row = std::clamp(screen.text.row, 1, kTextRows);
        screen.text.column = std::max(screen.text.column, 1);
        if (screen.text.column > kTextColumns) nextRow(screen);
        paintCell(screen, screen.text.row, screen.text.column, static_cast<unsigned char>(c));
        ++screen.text.column;
        if (screen.text.keepTranscript) screen.text.transcript += c;
    }
}

void textNewLine(Screen& screen) {
    screen.text.row = std::clamp(screen.text.row, 1, kTextRows);
    nextRow(screen);
    if (screen.text.keepTranscript) screen.text.transcript += '\n';
}

// Esc abandons the line: the answer is empty. (A closed window answers every
// wait with Esc, so the prompt must end on it for the game to end in order.)
// Keys other than printable characters, Backspace, Enter and Esc are ignored.
std::string textInput(Host& host, Screen& screen) {
    textPrint(screen, "? ");
    std::string line;
    for (;;) {
        std::string k = host.waitKey();
        if (k == kKeyEnter) break;
        if (k == kKeyEsc) {
            line.clear();
            break;
        }
        if (k == kKeyBackspace) {
            if (line.empty()) continue;
            line.pop_back();
            if (screen.text.keepTranscript && !screen.text.transcript.empty()) screen.text.transcript.pop_back();
            if (screen.text.column > 1) {
                --screen.text.column;
            } else if (screen.text.row > 1) {
                --screen.text.row;
                screen.text.column = kTextColumns;
            }
            paintCell(screen, screen.text.row, screen.text.column, ' ');
            continue;
        }
        if (k.size() == 1 && k[0] >= 32 && k[0] <= 126) {
            line += k;
            textPrint(screen, k);
        }
    }
    textNewLine(screen);
    return line;
}

}  // namespace vx
