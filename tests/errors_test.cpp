// The runtime-error mechanism: the dialog, Yes and No, and the stop handshake.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "screen/frontend.h"
#include "screen/layer.h"
#include "tests/driver.h"

namespace {

using drivertest::headless_session;
using screen::program_state;

// A little program of its own: statement 10 overflows, 11 prints, 12 waits for a key.
void overflowing_program(std::atomic<int>* progress) {
  // The cleared screen leaves row 1 holding only what later statements print. end_statement(9)
  // closes the statement before, so the code up to end_statement(10) is statement 10.
  screen::clear_screen();
  screen::end_statement(9);
  // progress shows how far the program got: it stays 1 while the dialog for statement 10 is open,
  // and becomes 2 only once the program has run past it.
  progress->store(1);
  // exponential(1000) overflows first, and the dialog reports Overflow, the first error raised in
  // the statement.
  long double r = screen::exponential(1000) + screen::natural_log(-1);
  screen::print_text(r == 0 ? "zero" : "other", false);  // suppressed: the error is pending
  screen::end_statement(10);
  progress->store(2);
  screen::print_text("after", false);
  screen::end_statement(11);
  (void)screen::input_chars(1);
  screen::end_statement(12);
}

// settle gives in_dialog once the program is held at the end of statement 10. Row 1 still blank in
// its first five columns shows that the print was suppressed.
TEST(Errors, DialogNamesTheStatementAndTheFirstError) {
  std::atomic<int> progress{0};
  headless_session s([&] { overflowing_program(&progress); });
  ASSERT_EQ(s.settle(), program_state::in_dialog);
  const auto d = s.dialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, "Unhandled Error #6 - drovlan");
  EXPECT_EQ(d->text, "Line: 10 (in main module)\nOverflow\nContinue?");
  EXPECT_TRUE(d->yes_no);
  EXPECT_EQ(progress.load(), 1);
  EXPECT_EQ(s.row(1).substr(0, 5), "     ");
}

// Yes runs statement 11 on the same screen up to input_chars, where the session settles as
// waiting_for_key.
TEST(Errors, YesGoesOnWithTheNextStatement) {
  std::atomic<int> progress{0};
  headless_session s([&] { overflowing_program(&progress); });
  ASSERT_EQ(s.settle(), program_state::in_dialog);
  EXPECT_EQ(s.answer(true), program_state::waiting_for_key);
  EXPECT_EQ(progress.load(), 2);
  EXPECT_EQ(s.row(1).substr(0, 6), "after ");
}

// No ends the program at the statement that failed: statement 11 never runs, so progress stays 1.
TEST(Errors, NoEndsTheProgramWithExitCodeZero) {
  std::atomic<int> progress{0};
  headless_session s([&] { overflowing_program(&progress); });
  ASSERT_EQ(s.settle(), program_state::in_dialog);
  EXPECT_EQ(s.answer(false), program_state::finished);
  EXPECT_EQ(s.exit_code(), 0);
  EXPECT_EQ(progress.load(), 1);
}

// The caption names the program's file: the command word after its last / or \.
TEST(Errors, TheCaptionNamesTheProgramsFile) {
  const struct {
    const char* command_word;
    const char* file_name;
  } cases[] = {
      {"drovlan", "drovlan"},
      {"/usr/local/bin/drovlan", "drovlan"},
      {"./build/drovlan", "drovlan"},
      {"a\\drovlan", "drovlan"},
      {"dir\\sub/drovlan", "drovlan"},
      {"dir/a\\b", "b"},
      {"dir/", ""},
  };
  // Either slash counts as a separator and the last one wins, so a word that ends in a separator
  // names an empty file.
  for (const auto& c : cases) {
    EXPECT_EQ(screen::program_file_name(c.command_word), c.file_name) << c.command_word;
  }
}

// The first raise of a statement is the one reported, and a number of 0 or
// less counts as 5.
TEST(Errors, TheFirstRaiseOfAStatementIsReported) {
  const struct {
    std::vector<int> raised;
    std::string caption, message;
  } cases[] = {
      {{6}, "Unhandled Error #6 - drovlan", "Overflow"},
      {{6, 5}, "Unhandled Error #6 - drovlan", "Overflow"},
      {{2, 4, 6}, "Unhandled Error #2 - drovlan", "Syntax error"},
      {{0}, "Unhandled Error #5 - drovlan", "Illegal function call"},
      {{-3}, "Unhandled Error #5 - drovlan", "Illegal function call"},
      {{0, 6}, "Unhandled Error #5 - drovlan", "Illegal function call"},
  };
  // Each case raises all its numbers in one statement, 21, in a session of its own. A number of 0
  // or less is read as 5, so {0, 6} reports #5 and not #6.
  for (const auto& c : cases) {
    std::string raised;
    for (const int n : c.raised) raised += std::to_string(n) + " ";
    SCOPED_TRACE("raised " + raised);
    headless_session s([&] {
      for (const int n : c.raised) screen::runtime_error(n);
      screen::end_statement(21);
      (void)screen::input_chars(1);
    });
    ASSERT_EQ(s.settle(), program_state::in_dialog);
    EXPECT_EQ(s.dialog()->caption, c.caption);
    EXPECT_EQ(s.dialog()->text, "Line: 21 (in main module)\n" + c.message + "\nContinue?");
    EXPECT_EQ(s.answer(true), program_state::waiting_for_key);
  }
}

// While an error is pending the screen operations leave the screen, the
// cursor, the colours and the title as they were; tab_to_column gives "".
TEST(Errors, ScreenOperationsDoNothingWhileAnErrorIsPending) {
  const struct {
    const char* what;
    std::function<std::string()> call;
  } cases[] = {
      {"set_window_title", [] { return screen::set_window_title("changed"), std::string(); }},
      {"set_colour", [] { return screen::set_colour(14, 1), std::string(); }},
      {"locate_cursor", [] { return screen::locate_cursor(20, 30), std::string(); }},
      {"clear_screen", [] { return screen::clear_screen(), std::string(); }},
      {"print_text", [] { return screen::print_text("x", true), std::string(); }},
      {"tab_to_column", [] { return screen::tab_to_column(40); }},
  };
  // Each case starts from a reset layer, then sets a title, the cursor and some text, and only
  // then raises the overflow that the call must respect.
  for (const auto& c : cases) {
    screen::reset_layer();
    screen::set_window_title("kept");
    // Row 3, column 7: after the six characters the cursor is at column 13, and the text lies at
    // offsets 6 to 11 of the row's text because columns count from 1.
    screen::locate_cursor(3, 7);
    screen::print_text("before", false);
    screen::runtime_error(screen::error_overflow);
    const auto before = screen::snapshot_screen().grid;
    EXPECT_EQ(c.call(), "") << c.what;
    const auto after = screen::snapshot_screen().grid;
    EXPECT_EQ(after.row_text(3).substr(6, 6), "before") << c.what;
    EXPECT_TRUE(after == before) << c.what << ": the screen changed";
    EXPECT_EQ(after.row(), 3) << c.what;
    EXPECT_EQ(after.column(), 13) << c.what;
    // 0x07 is the attribute the reset layer printed with, so set_colour(14, 1) left it untouched.
    EXPECT_EQ(after.attribute(), 0x07) << c.what;
    EXPECT_EQ(screen::window_title(), "kept") << c.what;
  }
  // Reset so that the overflow raised here does not stay pending for the tests that follow.
  screen::reset_layer();
}

// Paused from the keyboard, the program stops at the end of its statement;
// the next key resumes it and is not delivered.
TEST(Errors, PauseHoldsTheProgramUntilTheNextKey) {
  std::atomic<bool> go{false}, reached{false}, after{false};
  headless_session s([&] {
    while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    screen::print_text("a", false);
    reached = true;
    screen::end_statement(20);
    after = true;
    screen::print_text("b", false);
    (void)screen::input_chars(1);
  });
  // The pause is requested before the program prints, so it takes hold at the end of statement 20.
  screen::request_pause();
  go = true;
  while (!reached) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // A program that is not held runs on within microseconds; a loaded machine
  // can only make this pass when it should not, never fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(after.load()) << "the paused program ran on";
  EXPECT_EQ(s.row(1).substr(0, 2), "a ");
  // The resuming key lets statement 20 end and the program run on to input_chars. That call still
  // waits, because the pause took the key and did not deliver it.
  s.type("r");
  EXPECT_TRUE(after.load());
  EXPECT_EQ(s.row(1).substr(0, 2), "ab");
  EXPECT_EQ(screen::current_program_state(), program_state::waiting_for_key)
      << "the resuming key was delivered";
}

TEST(Errors, EachFailingStatementShowsItsOwnDialog) {
  headless_session s([] {
    // exponential(100) overflows as well, once in each of statements 38 to 40.
    for (int statement = 38; statement < 41; ++statement) {
      (void)screen::exponential(100);
      screen::end_statement(statement);
    }
    (void)screen::input_chars(1);
  });
  for (int statement = 38; statement < 41; ++statement) {
    ASSERT_EQ(s.settle(), program_state::in_dialog);
    EXPECT_EQ(s.dialog()->text,
              "Line: " + std::to_string(statement) + " (in main module)\nOverflow\nContinue?");
    // Each Yes lets the next statement fail on its own, since no error is carried over from the
    // statement before.
    s.answer(true);
  }
  EXPECT_EQ(s.settle(), program_state::waiting_for_key);
}

TEST(Errors, CloseRequestEndsTheProgramWithExitCodeZero) {
  headless_session s([] {
    screen::close_request().store(1);
    screen::end_program_thread();
  });
  EXPECT_EQ(s.exit_code(), 0);
}

TEST(Errors, EndWhileWaitingForAKeyEndsAtTheStatement) {
  const struct {
    const char* request;
    void (*send)();
  } cases[] = {
      {"Ctrl+Break", [] { screen::request_close(); }},
      {"the system's end", [] { screen::request_end_now(); }},
  };
  // Both requests end a program that is waiting for a key: input_chars does not return into
  // statement 83, so after stays false.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    std::atomic<bool> after{false};
    headless_session s([&] {
      (void)screen::input_chars(1);
      screen::end_statement(83);
      after = true;
    });
    ASSERT_EQ(s.settle(), program_state::waiting_for_key);
    c.send();
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_FALSE(after.load());
  }
}

// Statement 38 overflows; 39 and 40 each print a word, then the program waits for a key.
void failing_then_printing() {
  (void)screen::exponential(100);
  // The overflow is reported when statement 38 ends. With a close held and then a Yes, statement
  // 39 still prints and the program ends before statement 40 prints.
  screen::end_statement(38);
  screen::print_text("next", false);
  screen::end_statement(39);
  screen::print_text(" later", false);
  screen::end_statement(40);
  (void)screen::input_chars(1);
  screen::end_statement(41);
}

// How long a request that must wait is watched: ending within it is the fault.
constexpr auto held_for = std::chrono::milliseconds(200);

// One user close sent while the dialog is open, the answer given after it, and how row 1 should
// then start.
struct held_case {
  const char* request;
  void (*send)();
  bool yes;
  const char* row1_start;  // Yes: statement 39 ran, 40 did not; No: neither
};

TEST(Errors, UserCloseWithADialogOpenWaitsForTheAnswer) {
  const held_case cases[] = {
      {"close button", [] { screen::request_window_close(); }, true, "next  "},
      {"close button", [] { screen::request_window_close(); }, false, "      "},
      {"Ctrl+Break", [] { screen::request_close(); }, true, "next  "},
      {"Ctrl+Break", [] { screen::request_close(); }, false, "      "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.request) + (c.yes ? ", then Yes" : ", then No"));
    headless_session s(failing_then_printing);
    ASSERT_EQ(s.settle(), program_state::in_dialog);
    // The request is held: the program must not end within held_for, and the dialog must stay open
    // for the user's answer.
    c.send();
    EXPECT_FALSE(s.exit_code(held_for)) << "ended with the dialog open";
    EXPECT_TRUE(s.dialog()) << "the dialog was answered for the user";
    s.answer(c.yes);
    // Either answer then ends the program with code 0. Yes first runs statement 39, and No ends
    // the program where it failed.
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_EQ(s.row(1).substr(0, 6), c.row1_start) << s.dump();
  }
}

TEST(Errors, SystemEndWithADialogOpenCountsAsNo) {
  headless_session s(failing_then_printing);
  ASSERT_EQ(s.settle(), program_state::in_dialog);
  // The system's end does not wait. It closes the dialog as a No, so statement 39 never prints.
  screen::request_end_now();
  EXPECT_EQ(s.exit_code(), 0);
  EXPECT_EQ(s.row(1).substr(0, 6), "      ") << s.dump();
}

TEST(Errors, SystemEndReleasesAHeldClose) {
  headless_session s(failing_then_printing);
  ASSERT_EQ(s.settle(), program_state::in_dialog);
  screen::request_window_close();
  EXPECT_FALSE(s.exit_code(held_for)) << "ended with the dialog open";
  // The system's end releases a close that the open dialog was holding, and answers No for the
  // user.
  screen::request_end_now();
  EXPECT_EQ(s.exit_code(), 0);
  EXPECT_EQ(s.row(1).substr(0, 6), "      ") << s.dump();
}

}  // namespace
