// Reading rules shared by every data file: items separated by commas or line
// ends (CR LF, LF or CR alone), leading blanks and empty lines skipped, quoted
// texts that may hold commas. Integer items round a fraction half to even and
// hold values beyond -32768..32767 at the nearest bound; an item that is not a
// number reads as 0.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// The largest text data file read: far beyond any real set, small enough to hold.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{16} << 20;

class DataReader {
public:
    // Opens name without its trailing blanks, without regard to letter case;
    // stops with "File not found" when there is no such regular file inside the
    // working directory (the stop's cause names it), and with
    // fileTooLargeMessage(name) when it is above kMaxTextFileBytes.
    explicit DataReader(const std::string& name);
    // Builds a reader over text in memory (tests, fuzzing).
    static DataReader fromText(std::string text);

    int16_t readInt();       // stops with "Input past end of file" at the end
    double readReal();
    std::string readText();  // the item's characters (quotes removed)
    // True when only blanks and line ends are left.
    bool atEnd() const;

private:
    DataReader() = default;
    void skipToItem();
    std::string nextItem();
    std::string data_;
    std::size_t pos_ = 0;
};

// The stop of a text data file above kMaxTextFileBytes: "File too large: NAME is
// over 16 MiB", control characters in the name shown as \xNN.
std::string fileTooLargeMessage(const std::string& name);
// True when message is one of fileTooLargeMessage's.
inline bool isFileTooLargeMessage(const std::string& message) { return message.rfind("File too large: ", 0) == 0; }

// text cut to n characters or padded with blanks to n.
std::string fixedField(const std::string& text, std::size_t n);
// text without trailing blanks.
std::string trimTrailing(const std::string& text);

}  // namespace vx
