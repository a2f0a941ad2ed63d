/*
 * Reads one data file through two readers in step, one giving the typed values and the other the
 * characters they came from. A typed read takes the characters first, then the value, and compares
 * the two to warn where the value may surprise. A failed opening or read becomes an error in the
 * report and a WalkStop with the reader's own message. The check for left-over items must come
 * after the last read, as it uses up the character reader alone.
 */
#include "item_file.h"

#include <cstdio>

#include "base/stop.h"
#include "platform/files.h"

namespace vx::check {

namespace {

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, digits, optional '.' and digits; at least one digit.
bool isDecimal(const std::string& s, bool& hasFraction) {
    std::size_t i = 0, digits = 0;
    hasFraction = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            // Only a digit other than 0 makes a fraction: "3.0" passes as whole, "3.5" does not.
            if (s[i] != '0') hasFraction = true;
            ++i, ++digits;
        }
    }
    // A lone "-" or "." has no digit, and "1e5" has characters left over, so both kinds fail.
    return digits > 0 && i == s.size();
}

// For a decimal without a fraction: whether its whole part lies in -32768..32767.
bool fitsInt16(const std::string& s) {
    // Needs an s that isDecimal took, so there is a first character to look at.
    std::size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    while (i + 1 < s.size() && s[i] == '0' && isDigit(s[i + 1])) ++i;
    long v = 0;
    int digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        // Leading zeros are gone by now, so a sixth digit means 100000 or more; leaving here also
        // keeps v from overflowing on a long item.
        if (++digits > 5) return false;
        v = v * 10 + (s[i] - '0');
    }
    // The negative side reaches one further: "-32768" fits, "32768" does not.
    return negative ? v <= 32768 : v <= 32767;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s.substr(0, 40)) {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + (s.size() > 40 ? "...\"" : "\"");
}

// Why the game's reader would not open name, in words for a modder.
std::string whyNotOpened(const std::string& name, const std::string& stop) {
    if (isFileTooLargeMessage(stop))
        return "is larger than the " + std::to_string(kMaxTextFileBytes) + " bytes (" +
               std::to_string(kMaxTextFileBytes >> 20) + " MiB) a text data file may hold";
    if (!staysInFolder(name))
        return faultText(FileFault::OutsideFolder) + "; the game looks names up inside the data folder only";
    const FileFault fault = probeFileNoCase(name);
    // A probe that finds no fault is told as a missing file too, since the reader has already
    // refused the name.
    if (fault == FileFault::Missing || fault == FileFault::None)
        return "no such file in the folder (names match in any letter case)";
    return faultText(fault);
}

}  // namespace

ItemFile::ItemFile(Report& report, const std::string& name) : report_(report), name_(trimTrailing(name)) {
    try {
        typed_.emplace(name);
        chars_.emplace(name);
    } catch (const ProgramStop& stop) {
        report_.error(name_.empty() ? "(empty name)" : name_, 0, "", whyNotOpened(name_, stop.message));
        throw WalkStop{stop.message};
    }
}

std::string ItemFile::raw(const std::string& what, const char* expected) {
    try {
        std::string s = chars_->readText();
        // Counted only after a read that worked: when the file ends after 7 items, the error below
        // names item 8.
        ++item_;
        return s;
    } catch (const ProgramStop& stop) {
        report_.error(name_, item_ + 1, what, std::string("the file ends here; expected ") + expected);
        throw WalkStop{stop.message};
    }
}

int16_t ItemFile::integer(const std::string& what) {
    const std::string s = withoutTrailingBlanks(raw(what, "a whole number"));
    // raw has thrown by now if the file is at its end, so this read has an item to take.
    const int16_t v = typed_->readInt();
    bool fraction = false;
    if (!isDecimal(s, fraction)) {
        report_.warn(name_, item_, what, quoted(s) + " is not a whole number; the game reads " + std::to_string(v));
    } else if (fraction) {
        report_.warn(name_, item_, what, quoted(s) + " has a fraction; the game rounds it to " + std::to_string(v));
    } else if (!fitsInt16(s)) {
        report_.warn(name_, item_, what,
                     quoted(s) + " is outside -32768..32767; the game reads " + std::to_string(v));
    }
    return v;
}

double ItemFile::real(const std::string& what) {
    const std::string s = withoutTrailingBlanks(raw(what, "a number"));
    const double v = typed_->readReal();
    bool fraction = false;
    if (!isDecimal(s, fraction)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", v);
        report_.warn(name_, item_, what, quoted(s) + " is not a plain decimal number; the game reads " + buf);
    }
    return v;
}

std::string ItemFile::text(const std::string& what) {
    // The typed reader must pass over the same item, or later values would be compared with the
    // wrong characters.
    std::string s = raw(what, "a text");
    (void)typed_->readText();
    return s;
}

void ItemFile::finish() {
    int extra = 0;
    while (!chars_->atEnd()) {
        (void)chars_->readText();
        ++extra;
    }
    if (extra > 0) {
        // With 10 items read and 2 left, the warning stands at item 11 and says that 2 items
        // follow.
        report_.warn(name_, item_ + 1, "",
                     std::to_string(extra) + (extra == 1 ? " item follows" : " items follow") +
                         " the last one the game reads; the game ignores them");
    }
}

}  // namespace vx::check
