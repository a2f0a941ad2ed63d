// The replay script: one command per line.
#include "platform/replay_script.h"

#include <charconv>
#include <sstream>

#include "base/control_text.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/script_keys.h"

namespace vx {

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool toInt(const std::string& s, int& v) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end;
}

// Two whole numbers separated by blanks.
bool twoInts(const std::string& arg, int& a, int& b) {
    std::istringstream in(arg);
    std::string x, y, rest;
    if (!(in >> x >> y) || (in >> rest)) return false;
    return toInt(x, a) && toInt(y, b);
}

bool button(const std::string& arg, int& which) {
    if (arg == "left") which = 0;
    else if (arg == "right") which = 1;
    else return false;
    return true;
}

bool keyOf(const std::string& raw, std::string& key) {
    // "key " followed by a single blank is the space bar.
    const auto k = keyOfScriptName(raw.size() == 1 ? raw : trim(raw));
    if (!k) return false;
    key = *k;
    return true;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, ScriptError& error) {
    commands.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;

        // The command word, then everything after the one blank that follows it.
        const auto start = line.find_first_not_of(" \t");
        const auto space = line.find(' ', start);
        const std::string word = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
        const std::string raw = space == std::string::npos ? "" : line.substr(space + 1);
        const std::string arg = trim(raw);

        ScriptCommand c;
        c.line = number;
        bool ok = true;
        if (word == "key") {
            c.kind = ScriptCommand::Kind::Key;
            ok = keyOf(raw, c.text);
        } else if (word == "text") {
            c.kind = ScriptCommand::Kind::Text;
            c.text = raw;
        } else if (word == "mouse") {
            c.kind = ScriptCommand::Kind::Mouse;
            ok = twoInts(arg, c.a, c.b);
        } else if (word == "move") {
            c.kind = ScriptCommand::Kind::Move;
            ok = twoInts(arg, c.a, c.b);
        } else if (word == "press" || word == "release") {
            c.kind = word == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Release;
            ok = button(arg, c.a);
        } else if (word == "frames") {
            c.kind = ScriptCommand::Kind::Frames;
            ok = toInt(arg, c.a) && c.a >= 0;
        } else {
            error = {number, "unknown command \"" + escapeControls(word) + "\""};
            return false;
        }
        if (!ok) {
            error = {number, "bad argument for \"" + escapeControls(word) + "\": \"" + escapeControls(raw) + "\""};
            return false;
        }
        commands.push_back(c);
    }
    return true;
}

ScriptFeeder::ScriptFeeder(const std::vector<ScriptCommand>& script, HeadlessHost& host)
    : script_(script), host_(host) {}

bool ScriptFeeder::finished() const { return barrier_ == 0 && next_ >= script_.size() && !host_.keysQueued(); }

void ScriptFeeder::apply(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Key: host_.queueKey(c.text); break;
        case K::Text: host_.queueText(c.text); break;
        case K::Mouse: host_.setPointer(c.a, c.b); break;
        case K::Move: host_.movePointer(c.a, c.b); break;
        case K::Press: (c.a == 0 ? host_.setLeft(true) : host_.setRight(true)); break;
        case K::Release: (c.a == 0 ? host_.setLeft(false) : host_.setRight(false)); break;
        case K::Frames: barrier_ = c.a; break;
    }
}

// Runs commands up to the next `frames` barrier still to be waited for, or the end.
void ScriptFeeder::advance() {
    while (barrier_ == 0 && next_ < script_.size()) apply(script_[next_++]);
}

// Frames cannot pass during a wait, so a barrier met here is passed at once.
// Commands before the first key act within start-up (which puts the pointer
// back to the centre at its end).
bool ScriptFeeder::feedWait() {
    while (!host_.keysQueued() && (barrier_ > 0 || next_ < script_.size())) {
        if (barrier_ > 0) barrier_ = 0;
        else apply(script_[next_++]);
    }
    return host_.keysQueued();
}

// A wait within the frame (the screenshot prompt) may have cut the barrier
// short: the commands after it then run from the next frame.
void ScriptFeeder::frameCompleted() {
    if (barrier_ == 0 || --barrier_ == 0) advance();
}

}  // namespace vx
