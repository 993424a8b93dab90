#include "core/run/run_files.h"

#include <filesystem>

#include "core/io/input_file.h"
#include "core/run/marked_copy_path.h"

namespace verify {
namespace {

std::filesystem::path Resolved(const std::string& path) {
  std::error_code ignored;  // a name that cannot be resolved is compared as written
  std::filesystem::path resolved =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
  return resolved.empty() ? std::filesystem::path(path) : resolved;
}

// The same place by name, with "." and ".." and links resolved as far as
// the path exists.
bool SameName(const std::string& a, const std::string& b) { return Resolved(a) == Resolved(b); }

}  // namespace

bool NamesRunFile(Io& io, const std::string& path, const std::string& file_a,
                  const std::string& file_b) {
  for (const std::string& run_file : {file_a, file_b, MarkedCopyPathFor(file_a)}) {
    if (NamesSameFile(io, path, run_file)) return true;
  }
  return false;
}

bool NamesSameFile(Io& io, const std::string& path, const std::string& other) {
  if (SameName(path, other)) return true;
  const std::optional<FileIdentity> target = IdentityOf(io, path);
  return target && IdentityOf(io, other) == target;
}

}  // namespace verify
