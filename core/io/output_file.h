// A file the run writes, the marked copy or a log: made beside its target
// and given the target's name only once complete, so that an interrupted run
// never leaves half a result under that name.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/io/aligned_buffer.h"
#include "core/io/background_closes.h"
#include "core/io/file_error.h"
#include "core/io/io.h"
#include "core/io/removed_on_exit.h"
#include "core/io/replaced_pages.h"

namespace verify {

// A file written through a large buffer, beside its target (unnamed where
// the file system allows); Close gives it the target's name. Full buffers
// are written out in turn by a thread of the file's own while the next one
// fills, so that the kernel's copying overlaps the comparison; a few wait
// their turn, since that copying is slow now and then. A failure is thrown
// to the caller at the next full buffer or at Close.
class OutputFile {
 public:
  static constexpr std::size_t kBufferSize = 2u << 20;
  // Full buffers being written out or waiting for it, while one fills.
  static constexpr int kBuffersHanded = 7;
  // Bytes that a small file is written from where they lie, not through its
  // buffer: for a small pair, mostly equal stretches of File A, whose
  // copying touched the buffer's pages for the first time in the process.
  static constexpr std::size_t kWrittenAsTheyLie = 64u << 10;
  // The same for a log: the parts of the walk that makes it wait as full
  // buffers of their own already, and the densest logs are bound by the
  // writing, whatever waits for it, so that more would only hold memory.
  static constexpr int kLogBuffersHanded = 3;

  // The target is `path`'s name in its folder, which is held from here on,
  // so that a folder swapped meanwhile changes nothing; a link there is
  // replaced itself, never followed. The new file has no permission bit
  // beyond `permitted` and the umask; a replaced file's mode is kept, as
  // far as `permitted` allows, and its group where allowed. The file it
  // replaces is let go through `closes`.
  OutputFile(Io& io, std::string path, FileRole role, mode_t permitted, BackgroundCloses& closes);
  ~OutputFile();  // discards what was not closed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& path() const { return path_; }

  void Write(std::string_view bytes) {
    if (bytes.size() < kWrittenAsTheyLie && bytes.size() <= kBufferSize - used_) {
      bytes.copy(reinterpret_cast<char*>(buffer_.get()) + used_, bytes.size());
      used_ += bytes.size();
    } else {
      WriteLarge(bytes);
    }
  }
  // Room for `most` bytes (at most kBufferSize) to be written in place, for
  // a copy that changes bytes as it goes; Took(count) then takes the first
  // `count` of them.
  unsigned char* Room(std::size_t most) {
    if (most > kBufferSize - used_) Flush();
    return buffer_.get() + used_;
  }
  void Took(std::size_t count) {
    used_ += count;
    if (used_ == kBufferSize) Flush();
  }
  // Reserves room for `size` bytes, the most that will be written, before
  // anything is: a disk that cannot hold them fails here, with the old
  // target still whole. Throws Write.
  void ReserveRoom(off_t size);
  // Hands `full`, a buffer of kBufferSize holding the next `size` bytes of
  // the file, to the writer instead of copying them, and puts an empty one
  // in its place.
  void Exchange(AlignedBuffer& full, std::size_t size);
  // Writes out what is pending and closes; a replacement then takes the
  // target's place. Throws Write or Close.
  void Close();
  // Closes without keeping anything of it.
  void Discard() noexcept;
  // Whether the bytes go over the old target as they are written, which is
  // then lost with a Discard.
  bool WritesInPlace() const { return way_ == Way::InPlace; }

 private:
  // Where a replacement is written, from the best to the last resort.
  enum class Way {
    Unnamed,  // a file without a name in the target's folder
    Named,    // a temporary name beside the target, where unnamed files are refused
    InPlace,  // over the old target, where no new file can be made or named there
  };

  void OpenReplacement(mode_t mode);
  void OpenNamed(mode_t mode);
  int OpenInPlace();
  bool MoveInPlace();
  // 0 when `fd`, holding `has` bytes, has room for `size`; otherwise the errno.
  int Reserve(int fd, off_t size, off_t has);
  mode_t KeptMode(const struct stat& old) const;
  void KeepModeAndGroup();
  void Name();
  int LinkAs(const std::string& name);
  std::unique_ptr<RemovedOnExit> LinkBeside(int& error_number);
  int PutInPlace(const std::string& beside);
  void CloseFolder() noexcept;
  void WriteLarge(std::string_view bytes);
  void Flush();
  void HandToWriter(AlignedBuffer& full, std::size_t size);
  void WriteAll(const unsigned char* data, std::size_t size);
  void WriteHandedBuffers();
  // Waits until every full buffer is written out; throws what the writing met.
  void WaitForWriter();
  void StopWriter() noexcept;

  Io& io_;
  BackgroundCloses& closes_;
  std::string path_;
  FileRole role_;
  mode_t permitted_;
  int folder_ = -1;                   // the target's folder (O_PATH), held for the whole output
  std::string name_;                  // the target's name in it
  Way way_ = Way::Unnamed;            // set by OpenReplacement
  std::optional<struct stat> found_;  // what the name held at the start: a file or a link
  ReplacedPages replaced_pages_;      // dropped as the new content reaches them
  std::unique_ptr<RemovedOnExit> temporary_;  // the name of a Named file
  int fd_ = -1;
  AlignedBuffer buffer_;  // filling
  std::size_t used_ = 0;
  off_t written_ = 0;   // bytes written to the file
  off_t reserved_ = 0;  // bytes reserved for it, taken back at Close where not written

  // While buffers are handed to the writer, only the writer uses the
  // members above but these three.
  struct Handed {
    AlignedBuffer buffer;
    std::size_t size;
  };
  std::thread writer_;
  bool writes_here_ = false;  // no thread could be had for writing
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Handed> handed_;  // in the order to be written; the first one is being written
  std::vector<AlignedBuffer> empty_;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

// Nothing when a replacement of `path` can be put in place, as OutputFile
// would put it: a file can be made in its folder and given the name, or the
// operator's own file there can be written over. Otherwise the failure that
// stands in the way, told as `role`'s.
std::optional<FileError> WhyCannotReplace(Io& io, const std::string& path, FileRole role);

}  // namespace verify
