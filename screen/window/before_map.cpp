/*
 * Arranges for a preparation, registered once, to run on the next window mapped just before its
 * map request goes out, and supplies the property setters such preparations use: class, process id
 * and both forms of the window names.
 */
#include "screen/window/before_map.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace screen::window {

namespace {

// Empty except between before_next_map and the next XMapWindow call, which takes it.
std::function<void(Display*, Window)> preparation;

}  // namespace

void before_next_map(std::function<void(Display*, Window)> prepare) {
  preparation = std::move(prepare);
}

void set_client_properties(Display* display, Window window) {
  std::string name = "drovlan", class_name = "Drovlan";
  // XClassHint holds non-const char pointers, hence modifiable strings rather than literals.
  XClassHint hint{name.data(), class_name.data()};
  XSetClassHint(display, window, &hint);
  // A long, since Xlib reads format-32 property data as an array of long.
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
}

void set_window_names(Display* display, Window window, const std::string& utf8) {
  const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const int length = static_cast<int>(utf8.size());
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
    XChangeProperty(display, window, XInternAtom(display, name, False), utf8_string, 8,
                    PropModeReplace, bytes, length);
  }
  // STRING (Latin-1) where that holds every character, compound text otherwise.
  std::string copy = utf8;
  // The list wants non-const char pointers, so a mutable copy of the name.
  char* list[] = {copy.data()};
  XTextProperty text{};
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) == Success) {
    XSetWMName(display, window, &text);
    XSetWMIconName(display, window, &text);
    XFree(text.value);
  }
}

}  // namespace screen::window

// Ours in place of Xlib's for every caller in the process, the window library
// included: the dynamic linker binds its calls to the executable's definition.
extern "C" int XMapWindow(Display* display, Window window) {
  using map_function = int (*)(Display*, Window);
  // Resolved once: RTLD_NEXT finds the next definition after this one, Xlib's.
  static const auto xlib_map = reinterpret_cast<map_function>(dlsym(RTLD_NEXT, "XMapWindow"));
  // Cleared before it runs, so a window mapped from within the preparation, or any later one,
  // finds none.
  if (auto prepare = std::exchange(screen::window::preparation, nullptr)) prepare(display, window);
  return xlib_map(display, window);
}
