// The mouse wheel zooms as the right-button drag does, and through the same
// input: a turn of the wheel becomes a short right-button drag that the game
// reads frame by frame like the player's own (press, one vertical motion, hold,
// release), so a recording holds it and a replay repeats it. Afterwards the
// pointer goes back where it was. The host feeds turns in and moves the drag on
// at the end of each main-loop frame; a turn while the right button is held or
// before the main loop is let go.
#pragma once

namespace vx {

// Game pixels of vertical drag per notch of the wheel (the zoom moves ten
// distance units per pixel).
inline constexpr int kWheelDragPixels = 5;

class WheelZoom {
public:
    // notches > 0: the wheel turned away from the player, which zooms in.
    void turn(int notches, bool rightHeld);
    // The end of a main-loop frame: the drag takes its next step, moving the
    // pointer (x, y) as the player's hand would.
    void frameCompleted(int& x, int& y);
    void mainLoopEntered() { inMainLoop_ = true; }
    // True while the drag holds the right button.
    bool right() const { return stage_ != Stage::Idle; }

private:
    enum class Stage { Idle, Pressed, Moved, Held };
    Stage stage_ = Stage::Idle;
    bool inMainLoop_ = false;
    int pending_ = 0;  // notches not yet dragged
    int savedX_ = 0, savedY_ = 0;
};

}  // namespace vx
