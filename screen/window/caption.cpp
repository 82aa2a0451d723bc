/*
 * Turns arbitrary bytes into a caption by decoding UTF-8 one character at a time, replacing
 * invalid bytes and control characters with U+FFFD, cutting to a character budget with an
 * ellipsis, and encoding the result as UTF-8 alongside its character count.
 */
#include "screen/window/caption.h"

#include <vector>

namespace screen::window {

namespace {

constexpr char32_t replacement = 0xFFFD;

// One character from the front of `bytes`, which it consumes: the code point,
// or U+FFFD for one byte that starts no valid sequence (overlong forms,
// surrogates and values above U+10FFFF included).
char32_t next_character(std::string_view& bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0, least = 0;
  if (lead < 0x80) {
    bytes.remove_prefix(1);
    return lead;
  }
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  }
  // A sequence cut short by the end of the input is invalid too.
  bool valid = length != 0 && bytes.size() >= length;
  for (std::size_t i = 1; valid && i < length; ++i) {
    valid = (byte(i) & 0xC0) == 0x80;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // For instance, E0 80 80 decodes to 0, below 0x800, so it is rejected; only its lead byte is
  // consumed, and each following byte then becomes U+FFFD on its own.
  valid = valid && value >= least && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
  bytes.remove_prefix(valid ? length : 1);
  return valid ? value : replacement;
}

bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Takes only values up to 0x10FFFF, which covers everything title_of passes here.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

title_text title_of(std::string_view bytes, std::size_t room) {
  std::vector<char32_t> characters;
  while (!bytes.empty()) {
    const char32_t c = next_character(bytes);
    characters.push_back(is_control(c) ? replacement : c);
  }
  // With room 5 and seven characters, four are kept and the ellipsis added, five in all; room 0
  // leaves nothing.
  if (characters.size() > room) {
    characters.resize(room > 0 ? room - 1 : 0);
    if (room > 0) characters.push_back(U'\u2026');
  }
  title_text title;
  for (const char32_t c : characters) append_utf8(title.utf8, c);
  title.characters = characters.size();
  return title;
}

}  // namespace screen::window
