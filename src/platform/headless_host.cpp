/*
 * Runs the game without a window or a sound device: input comes from a queue of keys and a pointer
 * set by the caller, and what the game asks for is recorded in counters, flags and lists to be
 * looked at afterwards. Time never holds the game up, since a tick is pending at every call and a
 * retrace wait returns at once. Two callbacks let the caller act during the run, one after each
 * completed frame and one when a key is waited for and none is queued.
 */
#include "platform/headless_host.h"

#include <algorithm>
#include <iostream>

#include "base/stop.h"
#include "platform/files.h"

namespace vx {

void HeadlessHost::queueKey(const std::string& key) { keys_.push_back(key); }

// Each char becomes a keystroke of its own, so a key whose name is longer than one char has to go
// through queueKey.
void HeadlessHost::queueText(const std::string& text) {
    for (char c : text) keys_.emplace_back(1, c);
}

void HeadlessHost::setPointer(int x, int y) {
    x_ = std::clamp(x, 0, kScreenWidth - 1);
    y_ = std::clamp(y, 0, kScreenHeight - 1);
}

// Summed in 64 bits: a script may move by any int, and the sum is then clamped.
void HeadlessHost::movePointer(int dx, int dy) {
    // The clamp comes before the narrowing to int; setPointer's own clamp would see a sum that had
    // already overflowed.
    const auto moved = [](int at, int by, int last) {
        return static_cast<int>(std::clamp<int64_t>(int64_t{at} + by, 0, last));
    };
    setPointer(moved(x_, dx, kScreenWidth - 1), moved(y_, dy, kScreenHeight - 1));
}

int HeadlessHost::init(int) {
    initialised = true;
    return 0;
}

void HeadlessHost::shutdown() { shutDown = true; }

void HeadlessHost::reportStop(Screen&, const std::string& message) {
    stopMessage = message;
    std::cerr << message << '\n';
}

void HeadlessHost::graphicsMode() { inGraphicsMode = true; }
void HeadlessHost::textMode() { inGraphicsMode = false; }

bool HeadlessHost::tickPending() {
    ++ticks;
    return true;
}

void HeadlessHost::waitRetrace() { ++retraces; }

std::string HeadlessHost::readKey() {
    if (keys_.empty()) return "";
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
}

std::string HeadlessHost::peekKey() { return keys_.empty() ? "" : keys_.front(); }

// With the queue empty, onKeyStarved may queue more and return true, and the queue is then checked
// again. Without a callback, or when it returns false, ProgramExit with code 0 ends the wait,
// which could otherwise never finish.
std::string HeadlessHost::waitKey() {
    while (keys_.empty()) {
        if (!onKeyStarved || !onKeyStarved()) throw ProgramExit{0};
    }
    return readKey();
}

bool HeadlessHost::mouseDetect() { return mousePresent; }
void HeadlessHost::mouseReset() { mouseHidden = true; }
void HeadlessHost::mouseHide() { mouseHidden = true; }

void HeadlessHost::frameCompleted() {
    ++framesCompleted_;
    if (onFrameCompleted) onFrameCompleted();
}

// Nothing is read or decoded: the slot keeps the name and whether a matching file exists, and
// loading into the same slot again replaces both.
void HeadlessHost::loadSound(int sound, const std::string& name) {
    soundSlots[sound] = {name, !findFileNoCase(name).empty()};
}

// A sound started in a frame, or by the watcher at its end, belongs to that frame.
void HeadlessHost::playSound(int sound, int voice, int pan, int gain) {
    soundsStarted.push_back({framesCompleted_ + 1, sound, voice, pan, gain});
}

// Numbered as in playSound, so that starts and stops can be set side by side.
void HeadlessHost::stopVoice(int voice) { voicesStopped.emplace_back(framesCompleted_ + 1, voice); }

}  // namespace vx
