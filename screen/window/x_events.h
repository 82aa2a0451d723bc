// The X events that the window library does not hand the program as it needs
// them: the close request of the main window, taken before the library would
// destroy the window; and, on a connection of the program's own, the
// destruction of the main window and every key pressed in the program's
// windows, in the order pressed. Main thread only.
#pragma once

#include <X11/Xlib.h>

#include "screen/window/key_map.h"

namespace screen::window {

// From now on a close request (WM_DELETE_WINDOW) for `window` arriving on
// `display` calls `on_close` as the connection reads it, and goes no further:
// the window stays as it is.
void take_close_requests(Display* display, Window window, void (*on_close)());
// From now on a close request for `window` is dropped as it is read (0: none).
// Only after take_close_requests.
void refuse_close_requests(Window window);

// Opens the program's own connection to the display of `display` and watches
// `main_window` on it. False when the connection cannot be opened.
bool open_watch(Display* display, Window main_window);
// Its file descriptor, to wait on; -1 when none is open.
int watch_fd();
bool is_watch_connection(const Display* display);
// Also watches `window` (an error box's): its keys, its mapping and its
// destruction, in their order among the main window's keys. Before the box is
// mapped, so that the watch sees where it begins.
void watch_box(Window window);

// Whether the keyboard focus is on no window in particular: none, the
// pointer's, or the root window's, as after the focused window went.
bool focus_is_nowhere();
// Gives `window`, mapped, the keyboard focus.
void give_focus(Window window);

// What the watch read, oldest first, with the window it happened to.
struct watch_handlers {
  void (*key)(const key_effect& effect, Window window);
  void (*box_mapped)(Window window);
  void (*box_destroyed)(Window window);
};
// Hands every event read so far to `handlers`. True once the main window has
// been destroyed.
bool take_watched_events(const watch_handlers& handlers);

}  // namespace screen::window
