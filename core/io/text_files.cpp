/*
 * Keeps a run's open files in four numbered slots and hands each call on to the file in the slot
 * asked for. Opening fills a slot and refuses one already in use; closing or discarding empties
 * it, so that its number can be opened again. The outputs share one BackgroundCloses, which
 * outlives them.
 */
#include "core/io/text_files.h"

#include <stdexcept>

#include "core/io/background_closes.h"
#include "core/io/input_file.h"
#include "core/io/output_file.h"

namespace verify {

namespace {

// A number used wrongly is a fault of the program, not of a file.
[[noreturn]] void NotOpen(int number) {
  throw std::logic_error("no file open for this use as #" + std::to_string(number));
}

}  // namespace

TextFiles::TextFiles(Io& io) : io_(io), closes_(std::make_unique<BackgroundCloses>()) {}

// Members go in reverse order of declaration, so the outputs in slots_ are destroyed while
// closes_, which they use, still exists.
TextFiles::~TextFiles() = default;

// Defined here because deleting through the two unique_ptrs needs the complete types, which the
// header only declares.
TextFiles::Slot::~Slot() = default;

void TextFiles::JoinBackgroundCloses() noexcept { closes_->Join(); }

TextFiles::Slot& TextFiles::SlotOf(int number) {
  // Number 1 is slots_[0] and 4 is slots_[3]; 0 or 5 throws before the unchecked index is reached.
  if (number < 1 || number > static_cast<int>(slots_.size())) NotOpen(number);
  return slots_[number - 1];
}

TextFiles::Slot& TextFiles::FreeSlot(int number) {
  Slot& slot = SlotOf(number);
  if (slot.input || slot.output) {
    throw std::logic_error("file number #" + std::to_string(number) + " already open");
  }
  return slot;
}

void TextFiles::OpenInput(const std::string& path, int number) {
  if (number != kFileA && number != kFileB) NotOpen(number);
  Slot& slot = FreeSlot(number);
  // The slot is filled only once the constructor returns, so an open that throws leaves the number
  // free.
  slot.input =
      std::make_unique<InputFile>(io_, path, number == kFileA ? FileRole::FileA : FileRole::FileB);
}

void TextFiles::OpenReplacement(const std::string& path, int number, FileRole role,
                                mode_t permitted) {
  Slot& slot = FreeSlot(number);
  slot.output = std::make_unique<OutputFile>(io_, path, role, permitted, *closes_);
}

InputFile& TextFiles::Input(int number) {
  Slot& slot = SlotOf(number);
  if (!slot.input) NotOpen(number);
  return *slot.input;
}

OutputFile& TextFiles::Output(int number) {
  Slot& slot = SlotOf(number);
  if (!slot.output) NotOpen(number);
  return *slot.output;
}

bool TextFiles::AtEnd(int number) { return Input(number).AtEnd(); }

void TextFiles::WriteText(int number, std::string_view bytes) { Output(number).Write(bytes); }

void TextFiles::CloseFile(int number) {
  Slot& slot = SlotOf(number);
  // The slot is free again whether or not closing succeeds.
  std::unique_ptr<InputFile> input = std::move(slot.input);
  std::unique_ptr<OutputFile> output = std::move(slot.output);
  if (input) input->Close();
  if (output) output->Close();
}

void TextFiles::DiscardFile(int number) noexcept {
  // For a number outside 1 to 4, at() throws, which in a noexcept function ends the program.
  Slot& slot = slots_.at(number - 1);
  slot.input.reset();
  slot.output.reset();
}

void TextFiles::CloseAll() noexcept {
  for (Slot& slot : slots_) {
    slot.input.reset();
    slot.output.reset();
  }
}

bool TextFiles::IsOpen(int number) const {
  const Slot& slot = slots_.at(number - 1);
  return slot.input || slot.output;
}

bool TextFiles::AnyOpen() const {
  for (const Slot& slot : slots_) {
    if (slot.input || slot.output) return true;
  }
  return false;
}

}  // namespace verify
