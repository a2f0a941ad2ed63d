/*
 * Keeps errors and warnings in one list, in the order they were reported and told apart by a flag,
 * and turns a finding into a line of text. The strings are stored as they came; control characters
 * are replaced only when a line is formatted.
 */
#include "findings.h"

#include <algorithm>
#include <cstdio>

namespace vx::check {

void Report::error(std::string file, int item, std::string what, std::string message) {
    findings.push_back({true, std::move(file), item, std::move(what), std::move(message)});
}

void Report::warn(std::string file, int item, std::string what, std::string message) {
    findings.push_back({false, std::move(file), item, std::move(what), std::move(message)});
}

int Report::errorCount() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.error; }));
}

int Report::warningCount() const { return static_cast<int>(findings.size()) - errorCount(); }

// Names and items come from the data set: a control character in them is shown
// as \xNN, never sent to the terminal as it is.
std::string escapeControls(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters in the test below.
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

std::string formatFinding(const Finding& f) {
    std::string s = f.error ? "error: " : "warning: ";
    std::string where = f.file;
    // The comma is put in only after a file name; a finding without file, item and meaning becomes
    // just "error: " and its message.
    if (f.item > 0) where += (where.empty() ? "" : ", ") + std::string("item ") + std::to_string(f.item);
    if (!f.what.empty()) where += " (" + f.what + ")";
    if (!where.empty()) s += where + ": ";
    return escapeControls(s + f.message);
}

}  // namespace vx::check
