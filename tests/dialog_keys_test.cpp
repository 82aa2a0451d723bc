// The error dialog's keys: which answer, which move the focus, which do nothing.
#include "screen/dialog_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using screen::key_press;

// focus is 0 on Yes and 1 on No, and dialog_key_answer may move it through the reference. The
// answer is empty when the key answers nothing. Y and N answer whatever the focus, Enter and space
// press the focused button, and Tab or an arrow moves the focus. Escape answers only a one-button
// dialog, as Enter does there.
TEST(DialogKeys, AnswerOrMoveTheFocus) {
  struct {
    const char* what;
    key_press key;
    bool yes_no;
    int focus;
    std::optional<bool> answer;
    int focus_after;
  } cases[] = {
      {"Y", key_press::character('Y'), true, 1, true, 1},
      {"y", key_press::character('y'), true, 0, true, 0},
      {"N", key_press::character('N'), true, 0, false, 0},
      {"Enter on Yes", key_press::character(13), true, 0, true, 0},
      {"Enter on No", key_press::character(13), true, 1, false, 1},
      {"space on No", key_press::character(' '), true, 1, false, 1},
      {"Tab", key_press::character(9), true, 0, std::nullopt, 1},
      {"Right", key_press::special(77), true, 1, std::nullopt, 0},
      {"Escape has no cancel", key_press::character(27), true, 0, std::nullopt, 0},
      {"F1", key_press::special(59), true, 0, std::nullopt, 0},
      {"x", key_press::character('x'), true, 0, std::nullopt, 0},
      {"one button: Enter", key_press::character(13), false, 0, true, 0},
      {"one button: Escape", key_press::character(27), false, 0, true, 0},
      {"one button: N", key_press::character('N'), false, 0, std::nullopt, 0},
      {"one button: Tab", key_press::character(9), false, 0, std::nullopt, 0},
  };
  // Each case starts from its own copy of c.focus, so the second check reads where that one key
  // left the focus.
  for (const auto& c : cases) {
    int focus = c.focus;
    EXPECT_EQ(screen::dialog_key_answer(c.key, c.yes_no, focus), c.answer) << c.what;
    EXPECT_EQ(focus, c.focus_after) << c.what;
  }
}

// Each key that moves the focus takes it from Yes to No, where Enter presses
// No, and back again.
TEST(DialogKeys, EnterPressesWhereTabOrAnArrowMovedTheFocus) {
  const struct {
    const char* what;
    key_press key;
  } movers[] = {
      {"Tab", key_press::character(9)},  {"Left", key_press::special(75)},
      {"Right", key_press::special(77)}, {"Up", key_press::special(72)},
      {"Down", key_press::special(80)},
  };
  const key_press enter = key_press::character(13);
  // The same mover pressed twice from Yes comes back to Yes, so each of these keys flips between
  // the two buttons rather than stepping toward one end.
  for (const auto& m : movers) {
    int focus = 0;
    EXPECT_EQ(screen::dialog_key_answer(m.key, true, focus), std::nullopt) << m.what;
    EXPECT_EQ(screen::dialog_key_answer(enter, true, focus), false) << m.what << " then Enter";
    EXPECT_EQ(screen::dialog_key_answer(m.key, true, focus), std::nullopt) << m.what;
    EXPECT_EQ(screen::dialog_key_answer(enter, true, focus), true) << m.what << " back, then Enter";
  }
}

}  // namespace
