// The 40x25 text screen laid over layer 0: 8x8 cells, a cursor (row and column
// from 1) and a current colour. Everything printed can also be kept in the
// screen's transcript (TextScreen::keepTranscript), with a line end wherever the
// program ends a line.
#pragma once

#include <string>
#include <string_view>

namespace vx {

class Host;
struct Screen;

constexpr int kTextColumns = 40;
constexpr int kTextRows = 25;

void textClear(Screen& screen);                     // layer 0 to colour 0, cursor to 1,1
void textLocate(Screen& screen, int row, int column);
void textColour(Screen& screen, int colour);
void textPrint(Screen& screen, std::string_view text);  // wraps past column 40
void textNewLine(Screen& screen);
// Prints "? ", echoes typed characters, Backspace edits, Enter ends; returns the line.
// Keys come from host.
std::string textInput(Host& host, Screen& screen);

}  // namespace vx
