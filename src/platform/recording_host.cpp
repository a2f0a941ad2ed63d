#include "platform/recording_host.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/control_text.h"
#include "platform/host_input.h"
#include "platform/screen.h"

namespace vx {

RecordingHost::RecordingHost(Host& inner, std::ostream& out) : inner_(inner), out_(out) {}

RecordingHost::~RecordingHost() { finish(); }

void RecordingHost::show(const Screen& screen) {
    Host::show(screen);
    inner_.show(screen);
}

void RecordingHost::shutdown() {
    finish();
    inner_.shutdown();
}

void RecordingHost::emit(const std::string& text) {
    if (failed_) return;
    errno = 0;
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.flush();
    if (out_) {
        whole_ += static_cast<int64_t>(text.size());
        return;
    }
    failed_ = true;
    failure_ = errno != 0 ? std::strerror(errno) : "write failed";
    if (onWriteFailed) onWriteFailed();
}

void RecordingHost::note(const std::string& line) {
    if (finished_) return;
    if (inMainLoop_) {
        pending_.push_back(line);
    } else {
        emit(line + '\n');
    }
}

void RecordingHost::comment(const std::string& text) { note("# " + escapeControls(text)); }

void RecordingHost::writePending() {
    if (pending_.empty()) return;
    // The barrier counts the frames from the last input written to the frame
    // this input was taken for. The frame goes out in one write.
    std::string text;
    if (pendingAt_ > writtenAt_) text = "frames " + std::to_string(pendingAt_ - writtenAt_) + '\n';
    for (const auto& line : pending_) text += line + '\n';
    emit(text);
    pending_.clear();
    writtenAt_ = pendingAt_;
}

void RecordingHost::finish() {
    if (finished_) return;
    writePending();
    emit("# end after " + std::to_string(frames_) + " frames\n");
    finished_ = true;
}

void RecordingHost::takeInput() {
    pendingAt_ = frames_;
    while (keys_.size() < kKeyBufferSize) {  // the rest wait in the inner host
        const std::string k = inner_.readKey();
        if (k.empty()) break;
        const auto name = scriptKeyName(k);
        if (!name) continue;  // no host gives such a string: every keystroke has a word
        keys_.push_back(k);
        note("key " + *name);
        // A closed window answers every read with Esc: one is enough.
        if (k == kKeyEsc) break;
    }
    const int x = inner_.mouseX(), y = inner_.mouseY();
    if (x != x_ || y != y_) {
        x_ = x;
        y_ = y;
        note("mouse " + std::to_string(x) + " " + std::to_string(y));
    }
    const bool left = inner_.mouseLeft(), right = inner_.mouseRight();
    if (left != left_) note(std::string(left ? "press" : "release") + " left");
    if (right != right_) note(std::string(right ? "press" : "release") + " right");
    left_ = left;
    right_ = right;
}

std::string RecordingHost::readKey() {
    if (keys_.empty()) return "";
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
}

std::string RecordingHost::peekKey() { return keys_.empty() ? "" : keys_.front(); }

// A key the game waits for: one it holds already, else the next one the inner
// host gives. Written with the frame in progress, so that a replay has it
// queued before that frame starts (only the first queued key is ever looked at
// outside a wait, so queuing it early changes nothing the game sees).
std::string RecordingHost::waitKey() {
    if (!keys_.empty()) return readKey();
    for (;;) {
        std::string k = inner_.waitKey();
        if (const auto name = scriptKeyName(k)) {
            note("key " + *name);
            return k;
        }
    }
}

void RecordingHost::setMouse(int x, int y) {
    inner_.setMouse(x, y);
    x_ = std::clamp(x, 0, kScreenWidth - 1);
    y_ = std::clamp(y, 0, kScreenHeight - 1);
}

void RecordingHost::mainLoopEntered() {
    inner_.mainLoopEntered();
    inMainLoop_ = true;
    takeInput();
}

void RecordingHost::frameCompleted() {
    inner_.frameCompleted();
    ++frames_;
    if (finished_) return;
    writePending();
    takeInput();
}

}  // namespace vx
