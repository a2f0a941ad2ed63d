// The PC keyboard's scan codes, which DOS programs saw for keys without a character.
#pragma once

namespace vx {

// The scan code of the key in the place SDL calls sdlScancode, or 0 for a key
// that gives no keystroke (Shift, Ctrl, Alt, the locks) or that the PC lacks.
int pcScanCode(int sdlScancode);
// True for keys that never type a character: F-keys, arrows, Home, End, PgUp,
// PgDn, Insert, Delete.
bool isCharacterlessKey(int sdlScancode);

}  // namespace vx
