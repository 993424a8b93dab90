// Stands in for the screens' program: writes its arguments, its name first,
// each ended by a NUL, to the file that KEPT_ARGUMENTS names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* kept = std::getenv("KEPT_ARGUMENTS");
  if (kept == nullptr) return 3;
  std::FILE* file = std::fopen(kept, "wb");
  if (file == nullptr) return 3;
  for (int at = 0; at < argc; ++at) std::fwrite(argv[at], 1, std::strlen(argv[at]) + 1, file);
  return std::fclose(file) == 0 ? 0 : 3;
}
