// The two ways the program ends early. Both unwind to the entry point
// (main or the replay tool), which finishes the host and picks the exit status.
#pragma once

#include <string>

namespace vx {

// A stop with a message: data errors, the platform's initialisation error.
// The window host shows the message and waits for a key; headless prints it to stderr.
// cause, when there is one, says what a person would mend (the data file that
// was missing and why); it is no part of the game's message.
struct ProgramStop {
    std::string message;
    std::string cause;
};

// The orderly end (Esc, q, Q, closing the window): text mode, host shutdown, status 0.
struct ProgramExit {
    int status = 0;
};

[[noreturn]] inline void stopProgram(const std::string& message, const std::string& cause = "") {
    throw ProgramStop{message, cause};
}

inline constexpr const char* kSubscriptOutOfRange = "Subscript out of range";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kInputPastEnd = "Input past end of file";
inline constexpr const char* kOutOfMemory = "Out of memory";

}  // namespace vx
