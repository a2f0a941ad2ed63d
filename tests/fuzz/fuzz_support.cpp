/*
 * Gives each fuzz input an empty folder to run in, splits a data-set input into files there, and
 * turns a broken expectation into an abort. One static path is shared by the call that creates the
 * folder and the exit handler that removes it. The writers use relative names, so
 * enterEmptyScratch has to run before them: it sets the working directory they write into.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "base/stop.h"
#include "data/reader.h"

namespace vx::fuzz {

namespace fs = std::filesystem;

namespace {

fs::path& scratchPath() {
    static fs::path path;
    return path;
}

// Runs at normal exit only; the abort in finding() skips exit handlers, so the folder then stays
// on disk.
void removeScratch() {
    std::error_code ec;
    if (!scratchPath().empty()) fs::remove_all(scratchPath(), ec);
}

}  // namespace

void enterEmptyScratch() {
    fs::path& path = scratchPath();
    if (path.empty()) {
        std::string pattern = (fs::temp_directory_path() / "vx-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) finding("cannot make a scratch folder");
        path = pattern;
        // The static path was constructed before this registration, so it is destroyed only after
        // removeScratch has used it.
        std::atexit(removeScratch);
        if (chdir(path.c_str()) != 0) finding("cannot enter the scratch folder");
    }
    // Empties the folder instead of replacing it, because it is the process's working directory.
    for (const auto& entry : fs::directory_iterator(path)) fs::remove_all(entry.path());
}

void writeFile(const std::string& name, const uint8_t* data, std::size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) finding("cannot write " + name);
}

void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    writeFile(name, bytes.data(), bytes.size());
}

namespace {

bool acceptableName(std::string_view name) {
    // Both dot names would pass the character test below, yet they name folders.
    if (name.empty() || name.size() > 40 || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

void writeDataSetFiles(std::string_view input) {
    std::size_t start = 0;
    // The <= lets an input that ends in a separator, or an empty one, give a last empty piece,
    // which is dropped for want of a line feed. Then start becomes size + 1 and the loop ends.
    while (start <= input.size()) {
        std::size_t end = input.find('\x1e', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view file = input.substr(start, end - start);
        const std::size_t nl = file.find('\n');
        if (nl != std::string_view::npos && acceptableName(file.substr(0, nl))) {
            const std::string_view body = file.substr(nl + 1);
            writeFile(std::string(file.substr(0, nl)), reinterpret_cast<const uint8_t*>(body.data()), body.size());
        }
        start = end + 1;
    }
}

bool isDataMessage(const std::string& message) {
    return message == kFileNotFound || message == kInputPastEnd || message == kSubscriptOutOfRange ||
           message == kOutOfMemory || isFileTooLargeMessage(message);
}

void finding(const std::string& what) {
    std::cerr << "fuzz finding: " << what << std::endl;
    std::abort();
}

}  // namespace vx::fuzz
