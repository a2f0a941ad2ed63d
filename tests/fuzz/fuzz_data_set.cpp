// Fuzz target: a whole data set through every loader, in start-up's order.
//
// The input is a sequence of files separated by the byte 0x1E; each file is its
// name, a line feed, then its bytes. Names keep to letters, digits, '.', '_' and
// '-' (others are dropped). A small valid "img.bmp" and "img.pcx" are there
// before the input's files, so lists may name a loadable image.
//
// The files go through the data checker, which loads them with the game's own
// loaders and reads them once more by itself. Every input must end in a normal
// load or a stop with one of the three data messages, and the checker must read
// the files as the game does; anything else (another exception, a sanitizer
// report, a disagreement) is a finding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "check.h"
#include "fuzz_support.h"
#include "image_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vx::fuzz::enterEmptyScratch();
    vx::fuzz::writeFile("img.bmp", vx::test::bmpFile(70, 66, vx::test::greyPalette()));
    vx::fuzz::writeFile("img.pcx", vx::test::pcxFile(70, 66, vx::test::greyPalette()));
    vx::fuzz::writeDataSetFiles(std::string_view(reinterpret_cast<const char*>(data), size));

    vx::check::Report report;
    try {
        report = vx::check::checkDataSet(".", false);  // play: the play target
    } catch (const std::exception& e) {
        vx::fuzz::finding(std::string("exception: ") + e.what());
    } catch (...) {
        vx::fuzz::finding("an exception that is not a stop");
    }
    if (!report.loads() && !vx::fuzz::isDataMessage(report.gameStop))
        vx::fuzz::finding("stopped with \"" + report.gameStop + "\"");
    if (!report.disagreement.empty()) vx::fuzz::finding("checker and loaders disagree: " + report.disagreement);
    if (report.loads() != (report.errorCount() == 0)) vx::fuzz::finding("the checker's errors and the verdict differ");
    return 0;
}
