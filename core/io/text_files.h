// The files of a run under fixed numbers. The registry exists because
// std::exit does not unwind: every open file must be reachable from the run
// so that ending it closes them and removes what is unfinished.
#pragma once

#include <sys/types.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/io/file_error.h"
#include "core/io/io.h"

namespace verify {

// Declared only, so that what holds the run's files (and every screen with
// it) does not take in the files' threads and buffers.
class BackgroundCloses;
class InputFile;
class OutputFile;

// The files of a run, by number 1 to 4.
class TextFiles {
 public:
  static constexpr int kFileA = 1;
  static constexpr int kFileB = 2;
  static constexpr int kOutput = 3;  // the marked copy or the column-count log
  static constexpr int kDataLog = 4;

  explicit TextFiles(Io& io = SystemIo());
  ~TextFiles();
  TextFiles(const TextFiles&) = delete;
  TextFiles& operator=(const TextFiles&) = delete;

  Io& io() { return io_; }

  // File A is always opened as kFileA, File B as kFileB.
  void OpenInput(const std::string& path, int number);
  // The target is only replaced when CloseFile succeeds. A new file's
  // permission bits are limited to `permitted`.
  void OpenReplacement(const std::string& path, int number, FileRole role, mode_t permitted);

  bool AtEnd(int number);
  void WriteText(int number, std::string_view bytes);

  void CloseFile(int number);
  // Closes without keeping anything: an output is discarded, its target
  // left as it was.
  void DiscardFile(int number) noexcept;
  // Closes every open file. An output that CloseFile has not closed is
  // unfinished: discarded, its target left as it was.
  void CloseAll() noexcept;
  // Waits until the files that outputs replaced are let go (see
  // BackgroundCloses), for the end of a run.
  void JoinBackgroundCloses() noexcept;
  bool IsOpen(int number) const;
  bool AnyOpen() const;

  InputFile& Input(int number);
  OutputFile& Output(int number);

 private:
  struct Slot {
    std::unique_ptr<InputFile> input;
    std::unique_ptr<OutputFile> output;
    ~Slot();
  };
  Slot& FreeSlot(int number);
  Slot& SlotOf(int number);

  Io& io_;
  std::unique_ptr<BackgroundCloses> closes_;  // before the outputs, which use it
  std::array<Slot, 4> slots_;
};

}  // namespace verify
