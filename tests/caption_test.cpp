// A caption as a title bar gets it: UTF-8 characters, nothing raw, cut to the room.
#include "screen/window/caption.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using screen::window::title_of;

// Each case gives the raw bytes and a room in characters, and expects the title in UTF-8 with its
// length counted in characters, not bytes, so the four-byte case counts 1. A byte that starts no
// acceptable character, and each control character, counts as one character of its own: the
// two-byte overlong case counts 2.
TEST(Caption, BytesBecomeCharactersAndALongCaptionIsCut) {
  const struct {
    const char* what;
    std::string bytes;
    std::size_t room;
    std::string utf8;
    std::size_t characters;
  } cases[] = {
      {"ASCII as it is", "Unhandled Error #6 - drovlan", 100, "Unhandled Error #6 - drovlan", 28},
      {"UTF-8 as it is", "dr\xC3\xB6vlan", 100, "dr\xC3\xB6vlan", 7},
      {"four bytes, one character", "\xF0\x9F\x93\xBB", 100, "\xF0\x9F\x93\xBB", 1},
      {"Latin-1 byte", "dr\xF6vlan", 100, "dr\xEF\xBF\xBDvlan", 7},
      {"cut sequence at the end", "ab\xE2\x80", 100, "ab\xEF\xBF\xBD\xEF\xBF\xBD", 4},
      {"overlong slash", "\xC0\xAF", 100, "\xEF\xBF\xBD\xEF\xBF\xBD", 2},
      {"surrogate", "\xED\xA0\x80", 100, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 100,
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 4},
      {"C0 control", "a\tb\x1B", 100,
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD",
       4},
      {"DEL and C1 control", "a\x7F\xC2\x85", 100, "a\xEF\xBF\xBD\xEF\xBF\xBD", 3},
      {"exactly the room", "abcde", 5, "abcde", 5},
      {"one more than the room", "abcdef", 5, "abcd\xE2\x80\xA6", 5},
      {"cut between characters", "\xC3\xB6\xC3\xB6\xC3\xB6", 2, "\xC3\xB6\xE2\x80\xA6", 2},
      {"no room", "abc", 0, "", 0},
      {"empty", "", 5, "", 0},
  };
  // A caption longer than the room keeps room - 1 characters and ends with a mark in the last
  // place, so six characters in a room of 5 still count 5. A room of 0 gives an empty title.
  for (const auto& c : cases) {
    const auto title = title_of(c.bytes, c.room);
    EXPECT_EQ(title.utf8, c.utf8) << c.what;
    EXPECT_EQ(title.characters, c.characters) << c.what;
  }
}

}  // namespace
