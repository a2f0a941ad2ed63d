/*
 * Copies text byte by byte, expanding control bytes to four characters: 10 becomes \x0A.
 */
#include "base/control_text.h"

#include <cstdio>

namespace vx {

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // As signed chars, bytes from 128 up would be negative and pass for controls.
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace vx
