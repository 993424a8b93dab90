// Saves a few decisions as a review saves them after each decision, at
// argv[1] with no permission bit beyond the octal argv[2]: for the tests
// that run it as another user. Exit status 2, with the reason, on failure.
#include <cstdio>
#include <exception>
#include <string>

#include "core/review/decisions_file.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  verify::Decisions decisions;
  decisions.file_a = {"a.txt", 10, 1};
  decisions.file_b = {"b.txt", 10, 1};
  decisions.lines[1] = {verify::Choice::FileB, "abc", "abd", "", 1700000000, "operator"};
  try {
    verify::SaveDecisions(verify::SystemIo(), argv[1], decisions,
                          static_cast<mode_t>(std::stoul(argv[2], nullptr, 8)));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 2;
  }
  return 0;
}
