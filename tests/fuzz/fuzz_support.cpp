#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "core/stop.h"

namespace vx::fuzz {

namespace fs = std::filesystem;

namespace {

fs::path& scratchPath() {
    static fs::path path;
    return path;
}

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
        std::atexit(removeScratch);
        if (chdir(path.c_str()) != 0) finding("cannot enter the scratch folder");
    }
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

bool isDataMessage(const std::string& message) {
    return message == kFileNotFound || message == kInputPastEnd || message == kSubscriptOutOfRange;
}

void finding(const std::string& what) {
    std::cerr << "fuzz finding: " << what << std::endl;
    std::abort();
}

}  // namespace vx::fuzz
