// SDL events the window-host tests push onto SDL's queue (the dummy video
// driver gives none of its own).
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

namespace vx {

inline void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// A left click: press and release.
inline void pushClick() {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
}

}  // namespace vx
