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

namespace vx {

namespace {

void nextRow(Host& host) {
    host.textColumn = 1;
    if (host.textRow < kTextRows) {
        ++host.textRow;
        return;
    }
    host.textRow = kTextRows;
    Layer& l = host.layers[0];
    std::memmove(l.data(), l.data() + 8 * kScreenWidth, (kScreenHeight - 8) * kScreenWidth);
    std::fill(l.end() - 8 * kScreenWidth, l.end(), uint8_t{0});
}

void paintCell(Host& host, int row, int column, unsigned char ch) {
    Layer& l = host.layers[0];
    int x = (column - 1) * 8, y = (row - 1) * 8;
    for (int r = 0; r < 8; ++r) std::fill_n(l.begin() + (y + r) * kScreenWidth + x, 8, uint8_t{0});
    drawText(l, x, y, std::string_view(reinterpret_cast<const char*>(&ch), 1), host.textColour);
}

}  // namespace

void textClear(Host& host) {
    host.layers[0].fill(0);
    host.textRow = 1;
    host.textColumn = 1;
}

// Positions outside the screen are brought to its nearest edge.
void textLocate(Host& host, int row, int column) {
    host.textRow = std::clamp(row, 1, kTextRows);
    host.textColumn = std::clamp(column, 1, kTextColumns);
}

void textColour(Host& host, int colour) { host.textColour = colour; }

// A '\n' in the text ends the line, as textNewLine does.
void textPrint(Host& host, std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            textNewLine(host);
            continue;
        }
        host.textRow = std::clamp(host.textRow, 1, kTextRows);
        host.textColumn = std::max(host.textColumn, 1);
        if (host.textColumn > kTextColumns) nextRow(host);
        paintCell(host, host.textRow, host.textColumn, static_cast<unsigned char>(c));
        ++host.textColumn;
        host.transcript += c;
    }
}

void textNewLine(Host& host) {
    host.textRow = std::clamp(host.textRow, 1, kTextRows);
    nextRow(host);
    host.transcript += '\n';
}

// Esc abandons the line: the answer is empty. (A closed window answers every
// wait with Esc, so the prompt must end on it for the game to end in order.)
// Keys other than printable characters, Backspace, Enter and Esc are ignored.
std::string textInput(Host& host) {
    textPrint(host, "? ");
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
            host.transcript.pop_back();
            if (host.textColumn > 1) {
                --host.textColumn;
            } else if (host.textRow > 1) {
                --host.textRow;
                host.textColumn = kTextColumns;
            }
            paintCell(host, host.textRow, host.textColumn, ' ');
            continue;
        }
        if (k.size() == 1 && k[0] >= 32 && k[0] <= 126) {
            line += k;
            textPrint(host, k);
        }
    }
    textNewLine(host);
    return line;
}

}  // namespace vx
