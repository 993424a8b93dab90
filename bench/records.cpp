/*
 * Makes four-line form records in code page 932, and retypes a line with its characters in their
 * other width where they have one. The constructor encodes the UTF-8 word lists once and fills a
 * table that pairs narrow and wide characters in both directions. Make draws from those lists with
 * the caller's random numbers, pads by characters and not bytes, and uses Retype itself for the
 * wide digits of the address.
 */
#include "bench/records.h"

#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "core/text/cp932.h"

namespace verify::bench {
namespace {

// Surnames and given names with their readings, as a form asks for both.
constexpr std::pair<const char*, const char*> kSurnames[] = {
    {"佐藤", "ｻﾄｳ"},   {"鈴木", "ｽｽﾞｷ"}, {"高橋", "ﾀｶﾊｼ"},    {"田中", "ﾀﾅｶ"},   {"伊藤", "ｲﾄｳ"},
    {"渡辺", "ﾜﾀﾅﾍﾞ"}, {"山本", "ﾔﾏﾓﾄ"}, {"中村", "ﾅｶﾑﾗ"},    {"小林", "ｺﾊﾞﾔｼ"}, {"加藤", "ｶﾄｳ"},
    {"吉田", "ﾖｼﾀﾞ"},  {"山田", "ﾔﾏﾀﾞ"}, {"佐々木", "ｻｻｷ"},   {"山口", "ﾔﾏｸﾞﾁ"}, {"松本", "ﾏﾂﾓﾄ"},
    {"井上", "ｲﾉｳｴ"},  {"木村", "ｷﾑﾗ"},  {"長谷川", "ﾊｾｶﾞﾜ"}, {"斎藤", "ｻｲﾄｳ"},  {"清水", "ｼﾐｽﾞ"},
};
constexpr std::pair<const char*, const char*> kGivenNames[] = {
    {"太郎", "ﾀﾛｳ"},   {"花子", "ﾊﾅｺ"}, {"健一", "ｹﾝｲﾁ"}, {"美咲", "ﾐｻｷ"},
    {"大輔", "ﾀﾞｲｽｹ"}, {"陽子", "ﾖｳｺ"}, {"翔太", "ｼｮｳﾀ"}, {"由美", "ﾕﾐ"},
    {"誠", "ﾏｺﾄ"},     {"恵子", "ｹｲｺ"}, {"浩二", "ｺｳｼﾞ"}, {"直樹", "ﾅｵｷ"},
    {"智子", "ﾄﾓｺ"},   {"拓也", "ﾀｸﾔ"}, {"裕子", "ﾕｳｺ"},  {"和夫", "ｶｽﾞｵ"},
};
constexpr const char* kPlaces[] = {
    "東京都千代田区丸の内",       "大阪府大阪市北区梅田",       "愛知県名古屋市中区栄",
    "北海道札幌市中央区北一条西", "福岡県福岡市博多区博多駅前", "神奈川県横浜市西区みなとみらい",
    "京都府京都市下京区四条通",   "宮城県仙台市青葉区一番町",   "広島県広島市中区紙屋町",
    "埼玉県さいたま市浦和区高砂", "千葉県千葉市中央区富士見",   "兵庫県神戸市中央区三宮町",
};
constexpr const char* kBuildings[] = {"中央ビル", "さくら荘", "グリーンハイツ", "第一コーポ",
                                      "駅前マンション"};

// The full-width forms of the half-width katakana A1..DF, in their order.
constexpr const char* kWideKatakana =
    "。「」、・ヲァィゥェォャュョッー"
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"
    "゛゜";

// Field widths in characters; a form pads each to its width.
constexpr std::size_t kNameWidth = 10;
// Readings take one byte a character and names two, so 20 narrow and 10 wide characters both fill
// 20 bytes.
constexpr std::size_t kReadingWidth = 20;
constexpr std::size_t kAddressWidth = 36;

constexpr std::string_view kWideSpace = "\x81\x40";

// Throws if a question mark comes out, taken as the sign of a character the code page lacks. Half
// of a two-byte character cannot be mistaken for it: trail bytes start at 40, and the question
// mark is 3F.
std::string Encoded(const char* utf8) {
  std::string bytes = cp932::Encode(utf8);
  if (bytes.find('?') != std::string::npos) {
    throw std::logic_error(std::string("not in code page 932: ") + utf8);
  }
  return bytes;
}

// The bytes must start on a character boundary, since a trail byte can have the value of a lead
// byte or an ASCII letter.
std::size_t CharsIn(std::string_view bytes) {
  std::size_t chars = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size(); ++chars) {
    at += cp932::CharSize(data + at, bytes.size() - at);
  }
  return chars;
}

// Pads the field that starts at `start`, the end of `line`, with `pad` to
// `width` characters.
void Pad(std::string& line, std::size_t start, std::size_t width, std::string_view pad) {
  // The count is taken once and then stepped by one, so `pad` must be exactly one character. A
  // field already at or over its width is left whole, not cut.
  for (std::size_t chars = CharsIn(std::string_view(line).substr(start)); chars < width; ++chars) {
    line += pad;
  }
}

// The first byte goes in the high half, the second or 0 in the low: A gives 4100, the wide space
// 8140. No trail byte is 0, so the two sizes cannot collide. `c` must not be empty.
std::uint16_t IndexOf(std::string_view c) {
  auto lead = static_cast<unsigned char>(c[0]);
  return static_cast<std::uint16_t>(lead << 8 |
                                    (c.size() == 2 ? static_cast<unsigned char>(c[1]) : 0));
}

}  // namespace

// The table has an entry for each 16-bit index, and 0 there means no other width.
Records::Records() : other_width_(0x10000) {
  for (const auto& [kanji, reading] : kSurnames)
    surnames_.push_back({Encoded(kanji), Encoded(reading)});
  for (const auto& [kanji, reading] : kGivenNames) {
    given_names_.push_back({Encoded(kanji), Encoded(reading)});
  }
  for (const char* place : kPlaces) places_.push_back(Encoded(place));
  for (const char* building : kBuildings) buildings_.push_back(Encoded(building));

  // ASCII against U+3000 and U+FF01..FF5E.
  for (unsigned ascii = 0x20; ascii <= 0x7E; ++ascii) {
    // Apart from the space, the wide forms run parallel to ASCII: A, 41, gives FF21, spelled below
    // as the UTF-8 bytes EF BC A1.
    unsigned wide = ascii == 0x20 ? 0x3000 : 0xFF01 + ascii - 0x21;
    const char utf8[] = {static_cast<char>(0xE0 | wide >> 12),
                         static_cast<char>(0x80 | (wide >> 6 & 0x3F)),
                         static_cast<char>(0x80 | (wide & 0x3F)), 0};
    std::string bytes = cp932::Encode(utf8);
    // A few have no full-width form in the code page.
    const char narrow = static_cast<char>(ascii);
    if (bytes.size() == 2) AddOtherWidth({&narrow, 1}, bytes);
  }
  const std::string katakana = Encoded(kWideKatakana);
  // Partners are found by position, so one character missing or extra would shift the pairs after
  // it. The 63 characters make 126 bytes; half-width B1 takes bytes 32 and 33.
  if (katakana.size() != 2 * (0xDF - 0xA1 + 1)) {
    throw std::logic_error("the full-width katakana are not one for each half-width one");
  }
  for (unsigned half = 0xA1; half <= 0xDF; ++half) {
    const char narrow = static_cast<char>(half);
    AddOtherWidth({&narrow, 1}, std::string_view(katakana).substr(2 * (half - 0xA1), 2));
  }
}

void Records::AddOtherWidth(std::string_view narrow, std::string_view wide) {
  // Stored both ways, so that one lookup serves narrow to wide and wide to narrow.
  other_width_[IndexOf(narrow)] = IndexOf(wide);
  other_width_[IndexOf(wide)] = IndexOf(narrow);
}

void Records::Make(Random& random, std::uint64_t number,
                   std::array<std::string, kLines>& lines) const {
  char ascii[96];
  // Numbering starts at 1, and days stop at 28 so that the date exists in every month.
  std::snprintf(
      ascii, sizeof ascii, "%08llu,%04u/%02u/%02u,%u,%02u",
      static_cast<unsigned long long>(number + 1), static_cast<unsigned>(2020 + random.Below(5)),
      static_cast<unsigned>(1 + random.Below(12)), static_cast<unsigned>(1 + random.Below(28)),
      static_cast<unsigned>(1 + random.Below(2)), static_cast<unsigned>(1 + random.Below(47)));
  lines[0] = ascii;

  const Name& surname = surnames_[random.Below(surnames_.size())];
  const Name& given = given_names_[random.Below(given_names_.size())];
  std::string& name = lines[1];
  name.clear();
  name += surname.kanji;
  name += kWideSpace;
  name += given.kanji;
  Pad(name, 0, kNameWidth, kWideSpace);
  name += ',';
  // Marks the start after the comma, so that the name before it does not count towards the
  // reading's width.
  const std::size_t reading = name.size();
  name += surname.reading;
  name += ' ';
  name += given.reading;
  Pad(name, reading, kReadingWidth, " ");

  std::string& address = lines[2];
  std::snprintf(ascii, sizeof ascii, "%03u-%04u ", static_cast<unsigned>(random.Below(1000)),
                static_cast<unsigned>(random.Below(10000)));
  address = ascii;
  // The postal code is left out of the padded width, which covers the place, block numbers and
  // building.
  const std::size_t place = address.size();
  address += places_[random.Below(places_.size())];
  // Block numbers in full-width digits, as the form's address box takes them.
  std::snprintf(ascii, sizeof ascii, "%u-%u-%u", static_cast<unsigned>(1 + random.Below(9)),
                static_cast<unsigned>(1 + random.Below(30)),
                static_cast<unsigned>(1 + random.Below(20)));
  Retype(ascii, address);
  if (random.Below(2) == 0) {
    address += kWideSpace;
    address += buildings_[random.Below(buildings_.size())];
    std::snprintf(ascii, sizeof ascii, "%u",
                  static_cast<unsigned>(101 + random.Below(12) * 100 + random.Below(10)));
    Retype(ascii, address);
  }
  Pad(address, place, kAddressWidth, kWideSpace);

  // Whole thousands, so the tenth printed beside it is exact: 004321000 is followed by 000432100.
  const unsigned income = static_cast<unsigned>(random.Below(20000)) * 1000;
  std::snprintf(ascii, sizeof ascii, "%09u %09u %c%03u %02u %u", income, income / 10,
                static_cast<char>('A' + random.Below(26)),
                static_cast<unsigned>(random.Below(1000)), static_cast<unsigned>(random.Below(100)),
                static_cast<unsigned>(random.Below(10)));
  lines[3] = ascii;
}

// Appends without clearing, which Make relies on to extend the address. `out` must not be the
// string behind `line`, as growing it could move the bytes still being read.
void Records::Retype(std::string_view line, std::string& out) const {
  const auto* data = reinterpret_cast<const unsigned char*>(line.data());
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t size = cp932::CharSize(data + at, line.size() - at);
    const std::uint16_t other = other_width_[IndexOf(line.substr(at, size))];
    if (other == 0) {
      out.append(line, at, size);
    } else {
      // Unpacks what IndexOf packed: 8260 adds two bytes, 4100 only the byte 41.
      out += static_cast<char>(other >> 8);
      if ((other & 0xFF) != 0) out += static_cast<char>(other & 0xFF);
    }
    at += size;
  }
}

}  // namespace verify::bench
