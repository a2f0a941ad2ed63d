// A host that records what the game reads from another host (keystrokes, the
// pointer, the buttons) as a vantorix-replay script, so that a replay of the
// recording gives the same game frame by frame.
//
// A replay can change input only between main-loop frames and at the waits for
// a key, so this host gives the game its input the same way: at the start of
// each frame it takes the keys, the pointer and the buttons from the inner host,
// writes what changed, and answers every query of that frame from this copy.
// A frame takes a fraction of a millisecond and the tick wait follows it, so
// the player cannot tell. Keys the game waits for (start-up screens, the
// screenshot prompt) come straight from the inner host and are written too.
//
// Each frame's input is written when the frame ends, after a `frames N`
// barrier that counts the frames since the last input, and the stream is
// flushed then: a crash or a killed game keeps everything up to the last
// frame. The orderly end (shutdown) writes the frame in progress and a last
// comment line.
//
// The stream is looked at after each flush. At the first failure (a full disk,
// a file-size limit) the host writes nothing more and says so once through
// onWriteFailed; the game goes on. wholeBytes() is then the length of the
// recording up to the last flush that went through: cut there, it ends at a
// whole line and replays the game as far as it goes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/script_keys.h"

namespace vx {

class RecordingHost : public Host {
public:
    RecordingHost(Host& inner, std::ostream& out);
    ~RecordingHost() override;
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    // Writes the input of the frame in progress and the closing line, once.
    void finish();
    // Writes a comment line: "# " and text, each control character in it written
    // as \xNN, so that nothing in text (a newline in a folder name) can end the
    // comment and be read as a command.
    void comment(const std::string& text);

    // Called once, at the first write that fails.
    std::function<void()> onWriteFailed;
    bool writeFailed() const { return failed_; }
    // Why the write failed ("File too large"...).
    const std::string& writeFailure() const { return failure_; }
    // Bytes written and flushed before any failure.
    int64_t wholeBytes() const { return whole_; }

    void show(const Screen& screen) override;
    int init(int offscreenLayers) override { return inner_.init(offscreenLayers); }
    void shutdown() override;
    void reportStop(Screen& screen, const std::string& message) override { inner_.reportStop(screen, message); }
    void explainStop(const std::string& cause) override { inner_.explainStop(cause); }
    void graphicsMode() override { inner_.graphicsMode(); }
    void textMode() override { inner_.textMode(); }
    void paletteChanged() override { inner_.paletteChanged(); }
    bool tickPending() override { return inner_.tickPending(); }
    void waitRetrace() override { inner_.waitRetrace(); }

    std::string readKey() override;
    std::string peekKey() override;
    std::string waitKey() override;

    bool mouseDetect() override { return inner_.mouseDetect(); }
    void mouseReset() override { inner_.mouseReset(); }
    void mouseHide() override { inner_.mouseHide(); }
    int mouseX() override { return x_; }
    int mouseY() override { return y_; }
    bool mouseLeft() override { return left_; }
    bool mouseRight() override { return right_; }
    void setMouse(int x, int y) override;
    void loadSound(int sound, const std::string& name) override { inner_.loadSound(sound, name); }
    void playSound(int sound, int voice, int pan, int gain) override { inner_.playSound(sound, voice, pan, gain); }
    void stopVoice(int voice) override { inner_.stopVoice(voice); }

    void mainLoopEntered() override;
    void frameCompleted() override;

private:
    // Takes the inner host's input at a frame boundary into the game's copy.
    void takeInput();
    // Writes the commands gathered for the frame in progress.
    void writePending();
    void note(const std::string& line);
    // Writes text and flushes it; the first failure stops all further writing.
    void emit(const std::string& text);

    Host& inner_;
    std::ostream& out_;
    // What the game sees: the same as a replay's host holds at this moment.
    std::deque<std::string> keys_;
    int x_ = kPointerCentreX, y_ = kPointerCentreY;
    bool left_ = false, right_ = false;

    bool inMainLoop_ = false;
    bool finished_ = false;
    int64_t frames_ = 0;       // main-loop frames completed
    int64_t writtenAt_ = 0;    // frames completed when the last written input was taken
    int64_t pendingAt_ = 0;    // frames completed when pending_ was taken
    std::vector<std::string> pending_;  // input of the frame in progress
    bool failed_ = false;
    std::string failure_;
    int64_t whole_ = 0;
};

}  // namespace vx
