// The shapes a name can take on a real file system, for tests of every place the
// game opens or writes a file; and a way to run a check without root's powers.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vx::test {

enum class Shape { Folder, LinkToFile, LinkLoop, Fifo, NoAccess, SparseHuge };

const char* shapeName(Shape s);
// Makes name in dir take the shape. LinkToFile points at "target.txt" (written
// with "target"); SparseHuge is a 3 GiB file with no data blocks.
void makeShape(const std::filesystem::path& dir, const std::string& name, Shape s);

// Runs check in a child process and gives back its exit status. Run as root, the
// child first becomes the user nobody, so that permission bits apply as they do
// for a player. -1 when that is impossible here (the caller skips).
int runUnprivileged(const std::function<int()>& check);
// Runs check in a child process as the same user; its exit status, or -1.
int runInChild(const std::function<int()>& check);
// Whether the tests run as root (mode-000 cases then need runUnprivileged).
bool runningAsRoot();

}  // namespace vx::test
