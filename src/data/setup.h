// The records' set-up before and around loading: table sizes and start values,
// in the steps start-up takes them. The data checker and the tests set up a game
// through the same functions.
#pragma once

#include <array>

namespace vx {

struct Game;

// Names the log records although the game never loads them.
constexpr std::array<const char*, 4> kSoundNames{"report2.wav", "report1.wav", "gun.wav", "expl3.wav"};
// The title picture's name in the log: lower case, although "VANTORIX.BMP" is opened.
constexpr const char* kTitleLogName = "vantorix.bmp";
// The picture whose palette start-up takes as the game palette (never logged).
constexpr const char* kPalettePicture = "TQLOWRES.PCX";
// How many names the log holds before the first data file: the sounds and the title.
constexpr int kNamesBeforeData = static_cast<int>(kSoundNames.size()) + 1;

// Before the instruction screen: screen positions, the log with the sound names.
void setUpLoadedFiles(Game& g);
// Before loading: the face list, the draw order, ore, the enemy's order odds and
// the cosine table.
void setUpRecords(Game& g);
// The ship tables (ships, shots, barrels), sized by the scenario loader.
void sizeShipTables(Game& g);
// After loading: the view's scale, zoom and near depth, and the selection flags.
void setUpView(Game& g);

}  // namespace vx
