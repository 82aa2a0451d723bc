// What must be on a window before a window manager first sees it. The window
// library maps each window inside glutCreateWindow, before the caller can set
// anything on it, and a window manager reads a window's class, gravity,
// owner and decorations as it takes the window on: set later, they are too
// late. So the program's own XMapWindow runs a preparation first and then
// hands the request on to Xlib's.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <string>

namespace screen::window {

// `prepare` runs for the next window mapped on the calling thread's behalf,
// once, just before its map request is made. Main thread only.
void before_next_map(std::function<void(Display*, Window)> prepare);

// What every window of the program carries: its class ("drovlan", "Drovlan")
// and its process id (_NET_WM_PID, beside the WM_CLIENT_MACHINE that the
// window library sets).
void set_client_properties(Display* display, Window window);

// The window's names, the title bar's and the icon's: `utf8` as UTF8_STRING
// in _NET_WM_NAME and _NET_WM_ICON_NAME, and as Latin-1 or compound text in
// WM_NAME and WM_ICON_NAME, for window managers without the former.
void set_window_names(Display* display, Window window, const std::string& utf8);

}  // namespace screen::window
