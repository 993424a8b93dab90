// Records of four lines in code page 932 as data-entry forms key them, and
// the same lines retyped with characters of the other width: fixed fields
// separated by commas or spaces, so that a line retyped keeps its length in
// characters while its bytes shift.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench/pair_random.h"

namespace verify::bench {

class Records {
 public:
  static constexpr int kLines = 4;

  // Encodes the names and places; throws std::system_error where the
  // code page's conversion cannot be opened.
  Records();

  // Writes record `number` into `lines`, without line ends:
  //   00000001,2024/05/17,2,13                      ID, date, sex, prefecture
  //   山田　太郎　　　　　,ﾔﾏﾀﾞ ﾀﾛｳ                 name, reading
  //   100-0005 東京都千代田区丸の内１－２－３　…    postal code, address
  //   000125000 000012500 K123 07 1                 amounts, codes
  void Make(Random& random, std::uint64_t number, std::array<std::string, kLines>& lines) const;

  // Appends `line` to `out` with every character that has a form of the
  // other width in that form: ASCII and full-width letters, digits, signs
  // and space, half-width and full-width katakana. Others stay as they are.
  void Retype(std::string_view line, std::string& out) const;

 private:
  struct Name {
    std::string kanji;
    std::string reading;  // half-width katakana
  };

  void AddOtherWidth(std::string_view narrow, std::string_view wide);

  std::vector<Name> surnames_, given_names_;
  std::vector<std::string> places_, buildings_;
  // By lead << 8 | trail for two bytes and byte << 8 for one, the character
  // of the other width coded the same way; 0 for none.
  std::vector<std::uint16_t> other_width_;
};

}  // namespace verify::bench
