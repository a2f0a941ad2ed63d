// The reading rules every data file follows. The reader works on the whole file
// in memory and never trusts its bytes: any content gives items or a stop, and
// numbers of any length saturate instead of overflowing.
#include "data/reader.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "base/control_text.h"
#include "base/numbers.h"
#include "base/stop.h"
#include "platform/files.h"

namespace vx {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Integer items: optional sign, digits, optional fraction. A fraction rounds half
// to even; values beyond -32768..32767 are held at the nearest bound; an item
// that does not start with a number reads as 0.
int16_t parseInt(const std::string& s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t whole = 0;
    while (i < s.size() && isDigit(s[i])) {
        // Saturate well above the range so long digit runs cannot overflow.
        if (whole < 1000000) whole = whole * 10 + (s[i] - '0');
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        int first = -1;
        bool restNonZero = false;
        while (i < s.size() && isDigit(s[i])) {
            if (first < 0) first = s[i] - '0';
            else if (s[i] != '0') restNonZero = true;
            ++i;
        }
        if (first > 5 || (first == 5 && restNonZero) || (first == 5 && whole % 2 == 1)) ++whole;
    }
    int64_t v = negative ? -whole : whole;
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    return static_cast<int16_t>(v);
}

// Real items: optional sign, digits with an optional fraction, an optional
// exponent. Anything else reads as 0, and so does a value a double cannot hold.
double parseReal(const std::string& s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    double v = 0.0;
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(s.data() + start, s.data() + i, v, std::chars_format::general);
    (void)end;
    if (ec != std::errc{}) return 0.0;
#else
    // libc++ 13 (the browser build) reads no double with from_chars; the text is
    // already checked to be plain decimal, which strtod reads alike in the C locale.
    const std::string digitsText = s.substr(start, i - start);
    errno = 0;
    v = std::strtod(digitsText.c_str(), nullptr);
    if (errno == ERANGE) return 0.0;
#endif
    return negative ? -v : v;
}

}  // namespace

// A data set names files of its own folder only: any other name is not found, as
// is anything that is not a regular file; the stop's cause names the file and
// why. A file too large to hold stops with a message of its own that names it.
DataReader::DataReader(const std::string& name) {
    const std::string wanted = trimTrailing(name);
    const std::string shown = "\"" + escapeControls(wanted) + "\"";
    if (wanted.empty()) stopProgram(kFileNotFound, "a data file has an empty name");
    if (!staysInFolder(wanted)) stopProgram(kFileNotFound, "data file " + shown + " " + faultText(FileFault::OutsideFolder));
    const FileFault fault = readFileNoCase(wanted, kMaxTextFileBytes, data_);
    if (fault == FileFault::TooLarge) stopProgram(fileTooLargeMessage(wanted));
    if (fault != FileFault::None) stopProgram(kFileNotFound, "data file " + shown + ": " + faultText(fault));
}

std::string fileTooLargeMessage(const std::string& name) {
    return "File too large: " + escapeControls(trimTrailing(name)) + " is over " + std::to_string(kMaxTextFileBytes >> 20) + " MiB";
}

DataReader DataReader::fromText(std::string text) {
    DataReader r;
    r.data_ = std::move(text);
    return r;
}

// Blanks and empty lines before an item are skipped, so a file's line layout
// carries no meaning and trailing line ends add no item. Two commas in a row
// hold an empty item.
void DataReader::skipToItem() {
    while (pos_ < data_.size() && (isBlank(data_[pos_]) || isLineEnd(data_[pos_]))) ++pos_;
}

bool DataReader::atEnd() const {
    std::size_t p = pos_;
    while (p < data_.size() && (isBlank(data_[p]) || isLineEnd(data_[p]))) ++p;
    return p >= data_.size();
}

std::string DataReader::nextItem() {
    skipToItem();
    if (pos_ >= data_.size()) stopProgram(kInputPastEnd);
    std::string item;
    if (data_[pos_] == '"') {
        // A quoted text runs to the next quote, commas and line ends included;
        // without a closing quote it runs to the end of the file.
        const std::size_t close = data_.find('"', pos_ + 1);
        const std::size_t stop = close == std::string::npos ? data_.size() : close;
        item = data_.substr(pos_ + 1, stop - pos_ - 1);
        pos_ = close == std::string::npos ? data_.size() : close + 1;
        // Whatever follows the closing quote up to the separator is not part of the item.
        while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
        item = data_.substr(start, pos_ - start);
    }
    // One separator: a comma, or a line end (CR LF, LF, or CR alone).
    if (pos_ < data_.size()) {
        if (data_[pos_] == ',') {
            ++pos_;
        } else if (data_[pos_] == '\r') {
            ++pos_;
            if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
        } else {
            ++pos_;
        }
    }
    return item;
}

int16_t DataReader::readInt() { return parseInt(nextItem()); }

double DataReader::readReal() { return parseReal(nextItem()); }

std::string DataReader::readText() { return nextItem(); }

std::string fixedField(const std::string& text, std::size_t n) {
    std::string s = text.substr(0, n);
    s.resize(n, ' ');
    return s;
}

std::string trimTrailing(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
}

}  // namespace vx
