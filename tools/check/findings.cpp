/*
 * Keeps errors and warnings in one list, in the order they are reported, told apart by a flag
 * alone. The counts are worked out from that list on each call, and formatting turns one entry
 * into a single line.
 */
#include "findings.h"

#include "base/control_text.h"

#include <algorithm>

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

std::string formatFinding(const Finding& f) {
    std::string s = f.error ? "error: " : "warning: ";
    std::string where = f.file;
    // File "A" with item 3 gives "A, item 3"; with no file it is "item 3", and item 0 adds
    // nothing.
    if (f.item > 0) where += (where.empty() ? "" : ", ") + std::string("item ") + std::to_string(f.item);
    if (!f.what.empty()) where += " (" + f.what + ")";
    if (!where.empty()) s += where + ": ";
    // Names and items come from the data set: never sent to the terminal raw.
    return escapeControls(s + f.message);
}

}  // namespace vx::check
