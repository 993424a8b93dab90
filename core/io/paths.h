// Small path helpers shared by the files that the program writes.
#pragma once

#include <string>
#include <string_view>

namespace verify {

// Everything of `path` up to and including its last "/"; empty for a bare
// name, which means the current folder.
std::string FolderOf(const std::string& path);

// The folder of `path` as a name to open: "." for a bare name.
std::string OpenableFolderOf(const std::string& path);

// The name of `path` in that folder: everything after its last "/"; "."
// for a path that ends in "/", which names the folder itself.
std::string NameOf(const std::string& path);

// A random name in `folder` (empty or ending in "/") that starts with
// `prefix`; the caller creates it with O_EXCL or expects no file there.
std::string RandomNameIn(const std::string& folder, std::string_view prefix);

}  // namespace verify
