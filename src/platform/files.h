// File names are matched without regard to letter case. Files are read only when
// they are regular files, and written through a temporary file and a rename, into
// the data folder or, when that is read-only, the user's state folder.
#pragma once

#include <cstddef>
#include <string>

namespace vx {

// The path of an existing file whose name matches name without regard to letter
// case (exact match preferred), relative to the working directory; empty when none.
std::string findFileNoCase(const std::string& name);

// True when name (without trailing blanks) stays inside the working directory:
// relative, no ".." part, no NUL. A data set may name only files of its own folder.
bool staysInFolder(const std::string& name);

// Why a name gives no file to read (None: it was read).
enum class FileFault { None, Missing, OutsideFolder, Folder, LinkLoop, NotRegular, NoAccess, TooLarge, ReadFailed };

// Words for a message: "no such file", "is a folder", ...
std::string faultText(FileFault fault);

// Reads the file name names (looked up without regard to letter case) whole into
// bytes. Only a regular file is opened, and without blocking, so a FIFO or a
// device never holds the program up; a file above limit bytes is refused before
// any of it is read. bytes is left empty on a fault.
FileFault readFileNoCase(const std::string& name, std::size_t limit, std::string& bytes);

// Why name (looked up without regard to letter case) is not a readable file; for
// messages only: Missing, Folder, LinkLoop, NotRegular, NoAccess, or None.
FileFault probeFileNoCase(const std::string& name);

// Writes bytes as the file name. An existing file whose name differs only in
// letter case is the one replaced. The bytes go to a temporary file in the same
// folder that is then renamed over the name, so a full disk leaves the earlier
// file as it was and a symbolic link at the name is replaced, never followed. A
// name that holds anything but a regular file or a link (a folder, a FIFO, a
// device), or a link to such a thing, is refused. On failure returns false and
// says why in error.
bool replaceFile(const std::string& name, const std::string& bytes, std::string& error);
// The path replaceFile(name, ...) writes: name, or the existing entry whose name
// differs from it only in letter case.
std::string replaceTarget(const std::string& name);
// True when both paths lead to one and the same existing file.
bool sameFile(const std::string& a, const std::string& b);
// Whether replaceFile(name, ...) would be let write name, found out without
// touching what is there: name holds nothing or a regular file (or a link to one)
// that the user may write, and a temporary file can be made in its folder (one is
// made and removed again). On failure returns false and says why in error.
bool canReplaceFile(const std::string& name, std::string& error);

// Makes a write beyond the file-size limit (ulimit -f) fail as any write can
// ("File too large"), where SIGXFSZ would end the program at once and leave its
// temporary file behind. Called first thing by each program.
void ignoreFileSizeSignal();


// The folder for what the game writes when its data folder is read-only:
// xdgStateHome/vantorix, else home/.local/state/vantorix; empty when neither is
// an absolute path (a relative or empty value is ignored, as the XDG base
// directory rules ask).
std::string userStateFolder(const char* xdgStateHome, const char* home);

// Why folder may not hold what the game writes, "" when it may: it must be a
// folder itself (not a link to one), owned by the user and writable by nobody
// else, or another user could read or replace what is written there.
std::string stateFolderFault(const std::string& folder);

// Where a file the game writes under a name goes. A plain name goes into the
// working folder (the data folder) when that can be written, else into the
// user's state folder ($XDG_STATE_HOME, $HOME), made if missing. A name with a
// folder part, an empty name, or one with no state folder to go to is kept; so
// is a name whose state folder has a fault (said once on stderr).
std::string placeToWrite(const std::string& name);

}  // namespace vx
