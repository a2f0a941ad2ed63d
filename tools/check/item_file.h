// One data file read item by item exactly as the game reads it, with the item
// number and meaning of each read kept, so a problem can be told precisely.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/reader.h"
#include "findings.h"

namespace vx::check {

// Raised where the game would stop: the walk of the data set ends there.
struct WalkStop {
    std::string message;
};

class ItemFile {
public:
    // Opens name as the game does (without trailing blanks, any letter case);
    // a missing file is recorded as an error and stops the walk.
    ItemFile(Report& report, const std::string& name);

    // Each read takes the next item, as the game's reader gives it; the end of
    // the file is recorded as an error and stops the walk. Items that the game
    // reads in a way a modder may not expect (not a number, a fraction, out of
    // range) are recorded as warnings.
    int16_t integer(const std::string& what);
    double real(const std::string& what);
    std::string text(const std::string& what);

    // Number of the item the next read takes.
    int nextItem() const { return item_ + 1; }
    const std::string& name() const { return name_; }
    // Warns about items after the last one the game reads.
    void finish();

private:
    std::string raw(const std::string& what, const char* expected);

    Report& report_;
    std::string name_;
    // The same file twice: one reader gives the game's values, the other the
    // item's characters for the messages. Items split the same way for both.
    std::optional<DataReader> typed_, chars_;
    int item_ = 0;
};

}  // namespace vx::check
