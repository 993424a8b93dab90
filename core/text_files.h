// The text-file layer: every file is open under a fixed number. Lines and
// texts are raw code page 932 bytes; a line ends at CR LF, CR or LF.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "aligned_buffer.h"
#include "cp932.h"
#include "file_error.h"
#include "io.h"
#include "removed_on_exit.h"

namespace verify {

using LineNumber = std::int64_t;  // counts lines, from 1
using Column = std::int64_t;      // counts characters of a line, from 1

// Which file a path names, to tell two names of one file apart.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(Io& io, const std::string& path);

// What a file was when it was looked at: any change of its content changes
// its size or its modification time, and a file put in its place changes
// its identity.
struct FileSnapshot {
  FileIdentity identity{};
  off_t size = 0;
  timespec modified{};
  mode_t mode = 0;  // permission bits, for the files derived from it

  static FileSnapshot Of(const struct stat& info);
  bool SameFileAndContent(const FileSnapshot& other) const;
};

// A regular file read in large blocks. The window is the part of the block
// not consumed yet; Fill extends it.
class InputFile {
 public:
  static constexpr std::size_t kBlockSize = 1u << 20;
  // A block and the page that the unread rest of the last one moves into.
  static constexpr std::size_t kCapacity = kBlockSize + kPageSize;

  InputFile(Io& io, std::string path, FileRole role);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& path() const { return path_; }
  FileRole role() const { return role_; }
  Io& io() const { return io_; }
  FileIdentity identity() const { return opened_.identity; }
  // The file as it was when opened.
  const FileSnapshot& opened() const { return opened_; }
  // The file as it is now. Throws Read.
  FileSnapshot Now();
  // The size when opened, how many bytes of the file have been read into the
  // buffer, and how many of those consumed.
  std::uint64_t size() const { return static_cast<std::uint64_t>(opened_.size); }
  std::uint64_t bytes_read() const { return read_; }
  std::uint64_t consumed() const { return read_ - (end_ - begin_); }

  // True when no byte is left.
  bool AtEnd() { return Fill(1) == 0; }
  // The next line into `line`, without its line end. Throws Changed at the
  // end: the line counts promised a line.
  void ReadLine(std::string& line);

  enum class Next { End, LineEnd, Char };
  // What the window starts with; a character is read into `c`, not consumed.
  Next Peek(cp932::Char& c);
  // Consumes a line end at the window's start, if there is one.
  bool ConsumeLineEnd();
  // Consumes the rest of the current line, up to its line end.
  void SkipToLineEnd();
  // The number of lines from here to the end, without decoding; consumes them.
  LineNumber CountRemainingLines();

  std::string_view Window() const {
    return {reinterpret_cast<const char*>(buffer_.get() + begin_), end_ - begin_};
  }
  // Makes at least `wanted` bytes available where the file has them; returns
  // how many are.
  std::size_t Fill(std::size_t wanted) {
    return end_ - begin_ >= wanted || eof_ ? end_ - begin_ : Refill(wanted);
  }
  // True when the window holds everything that is left of the file.
  bool WindowReachesEnd() const { return eof_; }
  void Consume(std::size_t count) { begin_ += count; }

  void Close() noexcept;

 private:
  std::size_t Refill(std::size_t wanted);

  Io& io_;
  std::string path_;
  FileRole role_;
  int fd_ = -1;
  FileSnapshot opened_;
  std::uint64_t read_ = 0;  // bytes read from the file into the buffer
  AlignedBuffer buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
};

// A file written through a large buffer, beside its target (unnamed where
// the file system allows); Close gives it the target's name.
class OutputFile {
 public:
  static constexpr std::size_t kBufferSize = 1u << 20;

  // A file that this makes has no permission bits beyond `permitted` and the
  // umask; a replaced target's own mode, and its group where allowed, are kept.
  OutputFile(Io& io, std::string path, FileRole role, mode_t permitted);
  ~OutputFile();  // discards what was not closed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& path() const { return path_; }

  void Write(std::string_view bytes) {
    if (bytes.size() <= kBufferSize - used_) {
      bytes.copy(reinterpret_cast<char*>(buffer_.get()) + used_, bytes.size());
      used_ += bytes.size();
    } else {
      WriteLarge(bytes);
    }
  }
  // Writes out what is pending and closes; a replacement then takes the
  // target's place. Throws Write or Close.
  void Close();
  // Closes without keeping anything of it.
  void Discard() noexcept;

 private:
  // Where a replacement is written, from the best to the last resort.
  enum class Way {
    Unnamed,  // a file without a name in the target's folder
    Named,    // a temporary name beside the target, where unnamed files are refused
    InPlace,  // over the old target, where no new file can be made or named there
  };

  void OpenReplacement(mode_t permitted);
  void OpenNamed(mode_t mode);
  int OpenInPlace();
  bool MoveInPlace();
  bool MovedInPlaceAfter(int error_number);
  void KeepModeAndGroup();
  void Name();
  int LinkAs(const std::string& name);
  std::unique_ptr<RemovedOnExit> LinkBeside(int& error_number);
  int PutInPlace(const std::string& beside);
  void WriteLarge(std::string_view bytes);
  void Flush();
  void WriteAll(const unsigned char* data, std::size_t size);

  Io& io_;
  std::string path_;
  FileRole role_;
  Way way_ = Way::Unnamed;                    // set by OpenReplacement
  std::optional<struct stat> replaced_;       // the target a replacement replaces
  std::unique_ptr<RemovedOnExit> temporary_;  // the name of a Named file
  int fd_ = -1;
  AlignedBuffer buffer_;
  std::size_t used_ = 0;
  off_t written_ = 0;  // bytes written to the file
};

// True when a replacement of `path` can be put in place: a file can be made
// in its folder and given the name, or the file there can be written over.
bool CanReplace(Io& io, const std::string& path);

// The files of a run, by number 1 to 4.
class TextFiles {
 public:
  static constexpr int kFileA = 1;
  static constexpr int kFileB = 2;
  static constexpr int kOutput = 3;  // the marked copy or the column-count log
  static constexpr int kDataLog = 4;

  explicit TextFiles(Io& io = SystemIo()) : io_(io) {}

  Io& io() { return io_; }

  // File A is always opened as kFileA, File B as kFileB.
  void OpenInput(const std::string& path, int number);
  // The target is only replaced when CloseFile succeeds. A new file's
  // permission bits are limited to `permitted`.
  void OpenReplacement(const std::string& path, int number, FileRole role, mode_t permitted);

  std::string ReadLine(int number);
  bool AtEnd(int number);
  void WriteText(int number, std::string_view bytes);

  void CloseFile(int number);
  // Closes every open file. An output that CloseFile has not closed is
  // unfinished: discarded, its target left as it was.
  void CloseAll() noexcept;
  bool IsOpen(int number) const;
  bool AnyOpen() const;

  InputFile& Input(int number);
  OutputFile& Output(int number);

 private:
  struct Slot {
    std::unique_ptr<InputFile> input;
    std::unique_ptr<OutputFile> output;
  };
  Slot& FreeSlot(int number);
  Slot& SlotOf(int number);

  Io& io_;
  std::array<Slot, 4> slots_;
};

}  // namespace verify
