/*
 * Pins down how DataReader splits bytes into items, converts them, finds files by name and stops.
 * Most tests give the text directly through fromText; only those about names need a folder on
 * disk. The tables pair a text with a string of kinds, which readAll turns into a sequence of
 * reads on one reader. Each read goes on from where the last one ended, so the order of the kinds
 * matters. Bad numbers give a value, while running out of items ends in a stop.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/stop.h"
#include "data/reader.h"
#include "support/data_files.h"

namespace vx {
namespace {

using test::stopMessageOf;
using test::TempDataDir;

// Reads the items named by kinds ('i' integer, 'r' real, 't' text) and shows
// each result as text.
std::vector<std::string> readAll(DataReader& r, const std::string& kinds) {
    std::vector<std::string> out;
    for (char k : kinds) {
        // A letter other than i, r or t reads nothing. If a read stops, the exception leaves
        // readAll and the items collected so far are lost.
        if (k == 'i') out.push_back(std::to_string(r.readInt()));
        if (k == 'r') {
            char buf[64];
            // %g drops trailing zeros and keeps six significant digits, so 1e3 shows as "1000" and
            // .25 as "0.25".
            std::snprintf(buf, sizeof buf, "%g", r.readReal());
            out.push_back(buf);
        }
        if (k == 't') out.push_back(r.readText());
    }
    return out;
}

TEST(DataReader, ReadingRules) {
    struct Case {
        const char* what;
        std::string text;
        std::string kinds;
        std::vector<std::string> expected;
    };
    // A line end right after a comma adds no item, so "1,\r\n2" holds two, but "a,,b" holds three
    // with an empty one in the middle. Integers halfway between two values go to the even one: 2.5
    // gives 2 and 3.5 gives 4, while 2.51 gives 3. Integers out of range are held at the nearest
    // bound, so 32768 gives 32767, but a real too large to hold, such as 1e999, gives 0.
    const Case cases[] = {
        {"one item per line, CR LF", "1\r\n-2\r\nab\r\n", "iit", {"1", "-2", "ab"}},
        {"one record per line", "1,-2,ab\r\n", "iit", {"1", "-2", "ab"}},
        {"LF alone", "1\n-2\nab\n", "iit", {"1", "-2", "ab"}},
        {"CR alone", "1\r-2\rab", "iit", {"1", "-2", "ab"}},
        {"no line end at the end", "7,8", "ii", {"7", "8"}},
        {"blanks before items", "  12,\t 34,   name", "iit", {"12", "34", "name"}},
        {"blanks after a text stay", "ab  ,5", "ti", {"ab  ", "5"}},
        {"empty lines carry no item", "1\r\n\r\n\n2", "ii", {"1", "2"}},
        {"a comma before the line end", "1,\r\n2", "ii", {"1", "2"}},
        {"two commas hold an empty item", "a,,b", "ttt", {"a", "", "b"}},
        {"quoted text holds commas", "\"a, b,c\",7", "ti", {"a, b,c", "7"}},
        {"quoted text keeps its blanks", "  \" x \",1", "ti", {" x ", "1"}},
        {"after the closing quote up to the separator is dropped", "\"ab\"cd,5", "ti", {"ab", "5"}},
        {"quoted text across a line end", "\"a\r\nb\",3", "ti", {"a\r\nb", "3"}},
        {"unclosed quote runs to the end", "\"abc,def\r\n", "t", {"abc,def\r\n"}},
        {"integer with a fraction rounds half to even",
         "2.5,3.5,-2.5,-3.5,2.51,7.4,0.5,-0.5", "iiiiiiii", {"2", "4", "-2", "-4", "3", "7", "0", "0"}},
        {"integers at and beyond the bounds are held",
         "32767,-32768,32768,-32769,99999999999999999999999", "iiiii",
         {"32767", "-32768", "32767", "-32768", "32767"}},
        {"a plus sign", "+12", "i", {"12"}},
        {"not a number reads 0", "abc,-,.,+", "iiii", {"0", "0", "0", "0"}},
        {"digits then other characters", "12abc,3 4", "ii", {"12", "3"}},
        {"reals", "90,359.5,-0.5,.25,1e3,2.5E-1", "rrrrrr", {"90", "359.5", "-0.5", "0.25", "1000", "0.25"}},
        {"reals that do not fit or are not numbers read 0", "1e999,inf,nan,e5", "rrrr", {"0", "0", "0", "0"}},
        {"a number read as text", " 12 ,x", "tt", {"12 ", "x"}},
        {"items past the last needed are ignored", "1,2,3,4", "i", {"1"}},
    };
    for (const Case& c : cases) {
        DataReader r = DataReader::fromText(c.text);
        std::vector<std::string> got;
        // If a read stops, got stays empty, so both checks fail and show the message as well as
        // the lost items.
        EXPECT_EQ(stopMessageOf([&] { got = readAll(r, c.kinds); }), "") << c.what;
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(DataReader, RunningPastTheEndStops) {
    struct Case {
        std::string text;
        std::string kinds;  // the last read is the one that runs past the end
    };
    // Blank lines hold no item, so in the fifth row the second read finds nothing after the 1. The
    // comma that ends "a," does not open an empty item, unlike the first of two commas in a row.
    const Case cases[] = {
        {"", "i"}, {"", "t"}, {"", "r"}, {"1,2", "iii"}, {"1\r\n\r\n  \r\n", "ii"}, {"a,", "tt"},
    };
    for (const Case& c : cases) {
        DataReader r = DataReader::fromText(c.text);
        EXPECT_EQ(stopMessageOf([&] { readAll(r, c.kinds); }), "Input past end of file") << c.text;
    }
    // atEnd means that no item is left, not that no byte is: after the 5 a blank line remains, yet
    // it is true.
    DataReader r = DataReader::fromText("5\r\n \r\n");
    EXPECT_FALSE(r.atEnd());
    r.readInt();
    EXPECT_TRUE(r.atEnd());
}

TEST(DataReader, FixedFieldsAndTrailingBlanks) {
    EXPECT_EQ(fixedField("abc", 6), "abc   ");
    // Too long a text loses its end without a stop: 16 characters become the first 12.
    EXPECT_EQ(fixedField("verylongname.txt", 12), "verylongname");
    EXPECT_EQ(fixedField("", 3), "   ");
    EXPECT_EQ(fixedField("exactly", 7), "exactly");
    EXPECT_EQ(trimTrailing("ab   "), "ab");
    // Blanks in front and inside stay; only those at the end go.
    EXPECT_EQ(trimTrailing(" a b "), " a b");
    EXPECT_EQ(trimTrailing("   "), "");
}

TEST(DataReader, OpensNamesWithoutTrailingBlanksAndLetterCase) {
    TempDataDir dir;
    dir.write("ship1.mdl", "11");
    dir.write("Tactics.tqm", "22");
    struct Case {
        std::string name;
        int value;
    };
    // The two files hold different numbers, so the value read shows which one was opened. A name
    // padded the way fixedField pads it must open the same file.
    const Case cases[] = {{"ship1.mdl", 11}, {"ship1.mdl   ", 11}, {"SHIP1.MDL", 11},
                          {"Tactics.tqm", 22}, {"tactics.tqm", 22}, {"TACTICS.TQM   ", 22}};
    for (const Case& c : cases) {
        EXPECT_EQ(stopMessageOf([&] {
                      DataReader r(c.name);
                      EXPECT_EQ(r.readInt(), c.value) << c.name;
                  }),
                  "")
            << c.name;
    }
    // Made so that one name in the table below exists but cannot be read as a file.
    std::filesystem::create_directory(dir.path() / "folder");
    // The game's message stays "File not found"; the cause names the file and why.
    const std::pair<std::string, std::string> missing[] = {
        {"missing.lst", "data file \"missing.lst\": no such file"},
        {"", "a data file has an empty name"},
        {"   ", "a data file has an empty name"},
        {"folder", "data file \"folder\": is a folder, not a file"},
        {"../ship1.mdl", "data file \"../ship1.mdl\" names a file outside the data folder"},
        {"new\nline.lst", "data file \"new\\x0Aline.lst\": no such file"},
    };
    for (const auto& [name, cause] : missing) {
        // Caught by hand because stopMessageOf gives back only the message, and the cause is
        // needed too.
        try {
            DataReader r(name);
            ADD_FAILURE() << '"' << name << "\" was opened";
        } catch (const ProgramStop& stop) {
            EXPECT_EQ(stop.message, "File not found") << '"' << name << '"';
            // Only the start is compared, so more text may follow; a cause shorter than expected
            // still fails. A line break in a name appears as \x0A, which keeps the cause on one
            // line.
            EXPECT_EQ(stop.cause.substr(0, cause.size()), cause) << '"' << name << '"';
        }
    }
}

// Any bytes give items or the end-of-file stop: nothing else, and no fault the
// sanitizers would see.
TEST(DataReader, AnyBytesReadSafely) {
    // The seed is fixed, so each run makes the same texts and reads, and a failing round can be
    // repeated.
    uint32_t seed = 12345;
    // The comma operator first steps seed, then returns its bits 16 to 30, a value from 0 to
    // 32767. Unsigned arithmetic wraps round, so the multiplication may overflow.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const char alphabet[] = "0123456789+-.eE,\r\n \t\"abc\x00\xff";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int len = static_cast<int>(next() % 40);
        // The alphabet contains a zero byte, so its length must come from sizeof, less one for the
        // terminator; strlen would stop early and leave out the last two bytes.
        for (int i = 0; i < len; ++i) text += alphabet[next() % (sizeof alphabet - 1)];
        DataReader r = DataReader::fromText(text);
        std::string message = stopMessageOf([&] {
            // len is at most 39. Every read that succeeds must use up at least one byte, so one of
            // the 100 has to stop, and the exception ends the loop.
            for (int i = 0; i < 100; ++i) {
                switch (next() % 3) {
                    case 0: r.readInt(); break;
                    case 1: r.readReal(); break;
                    default: r.readText(); break;
                }
            }
        });
        // 100 reads of at most 40 bytes must reach the end.
        EXPECT_EQ(message, "Input past end of file") << round;
    }
}

}  // namespace
}  // namespace vx
