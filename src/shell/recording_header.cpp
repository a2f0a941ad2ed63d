/*
 * Writes the comment lines of a recording, reads them back and judges whether it can be replayed.
 * headerLines() states version and digest on one line, which readHeader() finds by its prefix;
 * refusal() then compares the result with the caller's version and digest. dataSetDigest()
 * supplies such a digest by hashing the start-up files in order.
 */
#include "shell/recording_header.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "platform/files.h"

namespace vx {

namespace {

constexpr const char* kStates = "# vantorix ";
constexpr const char* kBookmark = "# bookmark ";

// The first two numbers of a version: "1.0" of "1.0.2".
std::string series(const std::string& v) {
    const auto dot = v.find('.');
    if (dot == std::string::npos) return v;
    // For "1.0.2" the second dot is at 3, giving "1.0"; for "1.0" the search finds none and substr
    // keeps the whole text.
    return v.substr(0, v.find('.', dot + 1));
}

// FNV-1a, 64 bits: a digest of identity, not of security.
void mix(uint64_t& h, const std::string& bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
}

}  // namespace

std::string headerLines(const std::string& version, const std::string& digest) {
    return "# Vantorix " + version + " recording (vantorix --watch FILE, or vantorix-replay --script FILE)\n" +
           kStates + version + " data " + digest + "\n";
}

std::string statesComment(const std::string& version, const std::string& digest) {
    // The + 2 steps over the leading "# ", so kStates must keep those two characters in front.
    return std::string(kStates + 2) + version + " data " + digest;
}

std::string bookmarkLine(int64_t frame) { return kBookmark + std::to_string(frame) + "\n"; }

RecordingHeader readHeader(const std::string& text) {
    RecordingHeader h;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // rfind from position 0 matches only at the start of the line. The case matters: the title
        // line's "# Vantorix" is passed over.
        if (line.rfind(kStates, 0) == 0) {
            std::istringstream words(line.substr(std::char_traits<char>::length(kStates)));
            std::string version, data, digest;
            if (words >> version >> data >> digest && data == "data") {
                // Set only when the whole line parses, so version and digest always come as a
                // pair; a later such line replaces an earlier one.
                h.version = version;
                h.data = digest;
            }
        } else if (line.rfind(kBookmark, 0) == 0) {
            try {
                // stoll throws when there is no number or it is out of range, and that bookmark
                // alone is skipped.
                h.bookmarks.push_back(std::stoll(line.substr(std::char_traits<char>::length(kBookmark))));
            } catch (const std::exception&) {
            }
        }
    }
    return h;
}

std::string refusal(const RecordingHeader& h, const std::string& version, const std::string& digest) {
    if (h.version.empty()) return "it does not say which version of Vantorix made it";
    if (series(h.version) != series(version))
        return "it was made by Vantorix " + h.version + ", which plays another game than this " + version;
    if (h.data != digest) return "it was made on another data set (or the data set has changed since)";
    return "";
}

std::string dataSetDigest(const StartUpFiles& files) {
    if (files.stops) return "";
    uint64_t h = 14695981039346656037ULL;
    for (const std::string& name : files.names) {
        std::string bytes;
        const FileFault fault = readFileNoCase(name, 64u << 20, bytes);
        mix(h, name);
        // The fault code makes an unreadable file count differently from an empty one, and the
        // zero bytes mark where the name and the code end.
        mix(h, std::string(1, '\0') + std::to_string(static_cast<int>(fault)) + '\0');
        mix(h, bytes);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

}  // namespace vx
