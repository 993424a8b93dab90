/*
 * Splits paths by their text alone, without asking the file system, and makes up random names.
 */
#include "core/io/paths.h"

#include <random>

namespace verify {

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // Keeping the slash tells the root from a bare name: "/x" gives "/", "x" gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string OpenableFolderOf(const std::string& path) {
  std::string folder = FolderOf(path);
  return folder.empty() ? std::string(".") : folder;
}

std::string NameOf(const std::string& path) {
  std::string name = path.substr(FolderOf(path).size());
  return name.empty() ? std::string(".") : name;
}

std::string RandomNameIn(const std::string& folder, std::string_view prefix) {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = folder + std::string(prefix);
  // Twelve digits of 36 kinds make a clash unlikely, not impossible.
  for (int i = 0; i < 12; ++i) name += kDigits[random() % 36];
  return name;
}

}  // namespace verify
