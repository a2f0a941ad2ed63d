// Shared by the fuzz targets: a scratch folder for the files of one input, and
// the checks whose failure is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::fuzz {

// Makes a fresh scratch folder the working directory (once per process) and
// empties it; every input starts from an empty folder.
void enterEmptyScratch();
void writeFile(const std::string& name, const uint8_t* data, std::size_t size);
void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);

// Writes the files of a data-set input: files separated by the byte 0x1E, each
// its name, a line feed, then its bytes. Names keep to letters, digits, '.', '_'
// and '-' (a file with another name is dropped).
void writeDataSetFiles(std::string_view input);

// The messages a data file may stop the game with.
bool isDataMessage(const std::string& message);

// Reports what broke on stderr and aborts, so the fuzzer keeps the input.
[[noreturn]] void finding(const std::string& what);

}  // namespace vx::fuzz
