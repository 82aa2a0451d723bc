// The error dialog as a window of its own, opened by the main thread when the
// program's thread announces one and answered by its keys or its mouse; only
// an answer closes it.
#pragma once

#include <X11/Xlib.h>

#include "screen/frontend.h"

namespace screen::window {

// Has the program's announcements of a dialog wake the main loop.
void listen_for_dialogs();
bool dialog_window_open();
// Opens the window of a newly announced dialog, centred over `main_window`
// (0: none) and owned by its X window, again when another client destroyed
// it unanswered; closes the window of a dialog answered for the user. True
// when it gave the window library something to do.
bool tend_dialog(int main_window, Window main_xwindow);

// What the watch read of the boxes, in order with the keys.
void box_mapped(Window xwindow);
void box_destroyed(Window xwindow);
// Who a key typed into `typed_in` belongs to, in the order that the watch
// reads the keys: the program, the open dialog, or a dialog already answered.
enum class key_owner { program, dialog, nobody };
key_owner owner_of_key(Window typed_in, Window main_xwindow);
// A key that belongs to the open dialog.
void dialog_takes(key_press key);

// An X error about `resource`: true when it is a box's window that another
// client destroyed (the box opens again), which is then no error of ours.
bool box_error(Window resource);

// The main window has gone: the dialog's window goes too, unanswered (the
// program ends at once, the dialog counting as No).
void main_window_gone();

}  // namespace screen::window
