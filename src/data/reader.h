// Reading rules shared by every data file: items separated by commas or line
// ends, leading blanks skipped, quoted texts that may hold commas.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

class DataReader {
public:
    // Opens name without its trailing blanks, without regard to letter case;
    // stops with "File not found" when there is no such file.
    explicit DataReader(const std::string& name);
    // Builds a reader over text in memory (tests, fuzzing).
    static DataReader fromText(std::string text);

    int16_t readInt();       // stops with "Input past end of file" at the end
    double readReal();
    std::string readText();  // the item's characters (quotes removed)
    bool atEnd() const;

private:
    DataReader() = default;
    std::string nextItem();
    std::string data_;
    std::size_t pos_ = 0;
};

// text cut to n characters or padded with blanks to n.
std::string fixedField(const std::string& text, std::size_t n);
// text without trailing blanks.
std::string trimTrailing(const std::string& text);

}  // namespace vx
