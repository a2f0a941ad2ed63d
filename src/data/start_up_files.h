// The files start-up reads from the data set in the working folder, listed
// without playing it: its set-up and loaders run in start-up's order on a game
// of their own, with no host, so no screen is shown, no key waited for and no
// sound loaded. What the list serves: the outputs refused before the window
// opens, the data set's digest in recordings and the files --reload watches.
#pragma once

#include <string>
#include <vector>

namespace vx {

struct StartUpFiles {
    // Each name as start-up opens it (found without regard to letter case), in
    // the order it opens them.
    std::vector<std::string> names;
    // Start-up stops on this set: names ends with the file it stopped at.
    bool stops = false;
};

StartUpFiles listStartUpFiles();

// The files of the list as absolute paths, each as found without regard to
// letter case or as named when missing; a name start-up never opens (blank, or
// leading out of the folder) is left out.
std::vector<std::string> foundPaths(const StartUpFiles& files);

}  // namespace vx
