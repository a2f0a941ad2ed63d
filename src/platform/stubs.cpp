// Placeholders for platform operations not written yet; each is replaced by its real file.
#include <string>

#include "platform/angle.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/palette.h"
#include "platform/raster.h"
#include "platform/text_screen.h"
#include "platform/window_host.h"

namespace vx {


WindowHost::WindowHost() = default;
WindowHost::~WindowHost() = default;
int WindowHost::init(int) { return 1; }
void WindowHost::shutdown() {}
void WindowHost::reportStop(const std::string&) {}
void WindowHost::graphicsMode() {}
void WindowHost::textMode() {}
void WindowHost::paletteChanged() {}
// Never false, so a loop that waits for a pending tick leaves on its first test.
bool WindowHost::tickPending() { return true; }
void WindowHost::waitRetrace() {}
// The empty string means no key is queued; RecordingHost::takeInput ends its key loop on it.
std::string WindowHost::readKey() { return ""; }
std::string WindowHost::peekKey() { return ""; }
std::string WindowHost::waitKey() { return ""; }
bool WindowHost::mouseDetect() { return false; }
void WindowHost::mouseReset() {}
void WindowHost::mouseHide() {}
int WindowHost::mouseX() { return 0; }
int WindowHost::mouseY() { return 0; }
// Matches the initial left_ in RecordingHost, so takeInput notes no press or release.
bool WindowHost::mouseLeft() { return false; }
bool WindowHost::mouseRight() { return false; }
// The position is dropped: after setMouse(100, 50), mouseX and mouseY still give 0, which
// takeInput then copies back over RecordingHost's clamped values.
void WindowHost::setMouse(int, int) {}

}  // namespace vx
