// Fuzz target: a replay script, parsed and then played on a small set that
// loads cleanly. The input is the script's text. A script that does not parse
// must say why without a control character in the message; one that parses
// must name each keystroke with a word the script reads back as the same
// keystroke, and then run (start-up and at most 40 frames) to an end, a quit, a
// wait the script does not answer, or a stop with a data message. Anything
// else (an exception, a sanitizer report) is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fixture_set.h"
#include "fuzz_support.h"
#include "image_writer.h"
#include "platform/script_keys.h"
#include "replay.h"

namespace {

bool hasControl(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

void checkKeyWord(const std::string& key) {
    const auto word = vx::scriptKeyName(key);
    if (!word) vx::fuzz::finding("a parsed keystroke has no script word");
    std::vector<vx::ScriptCommand> again;
    vx::ScriptError err;
    if (!vx::parseScript("key " + *word + "\n", again, err) || again.size() != 1 || again[0].text != key)
        vx::fuzz::finding("\"key " + *word + "\" does not read back as its keystroke");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vx::ReplayOptions o;
    vx::ScriptError err;
    if (!vx::parseScript(text, o.script, err)) {
        if (hasControl(err.message)) vx::fuzz::finding("a script error shows a control character raw");
        return 0;
    }
    for (const vx::ScriptCommand& c : o.script)
        if (c.kind == vx::ScriptCommand::Kind::Key) checkKeyWord(c.text);

    vx::fuzz::enterEmptyScratch();
    vx::test::cleanSet().write(".");
    vx::fuzz::writeFile("img.bmp", vx::test::bmpFile(70, 66, vx::test::greyPalette()));
    o.dataDir = ".";
    o.frames = 40;
    try {
        const vx::ReplayResult r = vx::runReplay(o);
        if (r.status == 1 && !vx::fuzz::isDataMessage(r.stopMessage))
            vx::fuzz::finding("stopped with \"" + r.stopMessage + "\"");
        if (r.status != 0 && r.status != 1 && r.status != vx::kStatusStarved)
            vx::fuzz::finding("exit status " + std::to_string(r.status));
    } catch (const std::exception& e) {
        vx::fuzz::finding(std::string("exception: ") + e.what());
    }
    return 0;
}
