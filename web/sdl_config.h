/* SDL's own emscripten configuration with every subsystem the game does not use
   turned off: the browser host needs surfaces, pixel formats, BMP and RWops
   from SDL (image files) and its audio on the page's Web Audio (sound, through
   SDL_mixer), not its video or input. */
#ifndef SDL_config_h_
#define SDL_config_h_

#include "SDL_config_emscripten.h"

#undef SDL_AUDIO_DRIVER_DISK
#undef SDL_AUDIO_DRIVER_DUMMY
#undef SDL_AUDIO_DRIVER_EMSCRIPTEN
#define SDL_AUDIO_DRIVER_EMSCRIPTEN 1
#undef SDL_JOYSTICK_EMSCRIPTEN
#define SDL_JOYSTICK_DISABLED 1
#undef SDL_SENSOR_DUMMY
#define SDL_SENSOR_DISABLED 1
#undef SDL_POWER_EMSCRIPTEN
#define SDL_POWER_DISABLED 1
#undef SDL_LOADSO_DLOPEN
#define SDL_LOADSO_DISABLED 1
#undef SDL_VIDEO_RENDER_OGL_ES2
#undef SDL_VIDEO_OPENGL_ES2
#undef SDL_VIDEO_OPENGL_EGL
#ifndef SDL_THREADS_DISABLED
#define SDL_THREADS_DISABLED 1
#endif

#endif /* SDL_config_h_ */
