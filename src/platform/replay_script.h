// The replay script: what a recording holds and vantorix-replay reads, one
// command per line (see the replay tool's --help), and its feeding into a
// headless host as a replayed game asks for input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

class HeadlessHost;

struct ScriptCommand {
    enum class Kind { Key, Text, Mouse, Move, Press, Release, Frames };
    Kind kind = Kind::Key;
    std::string text;  // Key: the keystroke; Text: the characters
    int a = 0, b = 0;  // Mouse/Move: x, y; Press/Release: 0 left, 1 right; Frames: N
    int line = 0;      // line of the script, from 1
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses a script: one command per line, blank lines and # comments ignored.
// Returns false and fills error on the first bad line.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, ScriptError& error);

// Feeds a script into a headless host the way a replay runs it: the commands
// up to each `frames N` barrier before the frames it counts, keys for a wait
// given as the wait finds the queue empty.
class ScriptFeeder {
public:
    ScriptFeeder(const std::vector<ScriptCommand>& script, HeadlessHost& host);
    // Input given after the start-up keys acts from the first frame on.
    void mainLoopEntered() { advance(); }
    // After every main-loop frame.
    void frameCompleted();
    // A wait for a key found the queue empty: the script runs on, one command
    // at a time, until it queues a key or ends. False when it has none to give.
    bool feedWait();
    // The script is done and every key it queued has been taken.
    bool finished() const;

private:
    void apply(const ScriptCommand& c);
    void advance();

    const std::vector<ScriptCommand>& script_;
    HeadlessHost& host_;
    std::size_t next_ = 0;
    int64_t barrier_ = 0;
};

}  // namespace vx
