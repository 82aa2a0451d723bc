// A window's caption as the X conventions want it: the program's file name is
// bytes, a title bar wants characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace screen::window {

struct title_text {
  std::string utf8;
  std::size_t characters = 0;
};

// `bytes` as UTF-8 characters: a byte that is no part of a valid UTF-8
// sequence, and a control character, each become U+FFFD. Longer than `room`
// characters, it is cut to room - 1 of them and an ellipsis.
title_text title_of(std::string_view bytes, std::size_t room);

}  // namespace screen::window
