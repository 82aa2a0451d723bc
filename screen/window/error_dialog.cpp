#include "screen/window/error_dialog.h"

#include "screen/window/frame_pipe.h"
// clang-format off
#include <GL/freeglut.h>
// clang-format on
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "screen/dialog_keys.h"
#include "screen/render.h"
#include "screen/window/before_map.h"
#include "screen/window/caption.h"
#include "screen/window/x_events.h"

namespace screen::window {

namespace {

// Main thread only.
struct dialog_box {
  int window = 0;  // 0 while no window shows the dialog
  Window xwindow = 0;
  dialog_request request;
  title_text title;
  std::vector<std::string> lines;
  int width = 0, height = 0;
  int focus = 0;  // 0 the first button (Yes, or the only one)
  gl_image image;
  std::vector<std::uint32_t> pixels;
  struct button {
    int x, y, w, h;
    const char* label;
  };
  std::vector<button> buttons;
};
dialog_box dialog;
// The main window, to return to once the dialog is answered, and its X id.
int owner_window = 0;
Window owner_xwindow = 0;
std::atomic<bool> dialog_announced{true};  // look once at start, then on each announcement

// A dialog taken from the program and not yet answered here, counted.
bool pending = false;
unsigned request_number = 0;

// Where a key belongs is decided in the order in which the server delivered
// it, which the watch keeps: a key typed into a box belongs to that box; one
// typed into the main window belongs to the dialog whose box the watch last
// saw mapped, until it sees the box that closed with the answer destroyed. So
// a key typed before the answer never reaches the program, however late it
// is read, and one typed after it always does.
struct box_window {
  Window xwindow;
  unsigned request;
  bool ended;  // closed with its dialog, not to be shown again
};
// The boxes whose destruction the watch has not yet read.
std::vector<box_window> box_windows;
unsigned request_in_stream = 0;  // 0: none
// The box that shows the pending dialog went without an answer, by another
// client's hand: the question still stands.
bool box_lost = false;
// The box opened again to replace a lost one takes the focus that the lost one had.
bool focus_when_mapped = false;
// Every box window gone by another client's hand: the window library may still
// draw to one, or destroy it, and the server refuses.
std::vector<Window> lost_windows;

box_window* find_box(Window xwindow) {
  const auto it = std::find_if(box_windows.begin(), box_windows.end(),
                               [&](const box_window& b) { return b.xwindow == xwindow; });
  return it != box_windows.end() ? &*it : nullptr;
}

bool request_has_boxes(unsigned request) {
  return std::any_of(box_windows.begin(), box_windows.end(),
                     [&](const box_window& b) { return b.request == request; });
}

constexpr int dialog_margin = 16;
constexpr int line_height = 20;
constexpr int button_width = 80;
constexpr int button_height = 24;
constexpr int button_gap = 12;
// A window manager's title bar shows the caption beside its own icon and
// buttons, in a font of about our width.
constexpr int title_bar_room = 112;
constexpr int char_width = 8;

// Within `screen_width`, buttons included: a caption too long for the title
// bar then is shortened.
void layout_dialog(int screen_width) {
  dialog.lines.clear();
  std::size_t start = 0;
  for (;;) {
    const auto end = dialog.request.text.find('\n', start);
    dialog.lines.push_back(dialog.request.text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::size_t longest = 0;
  for (const auto& line : dialog.lines) longest = std::max(longest, line.size());
  const int count = dialog.request.yes_no ? 2 : 1;
  const int buttons_width = count * button_width + (count - 1) * button_gap;
  const int least = buttons_width + 2 * dialog_margin;
  const int room = std::max(screen_width, least);
  dialog.title =
      title_of(dialog.request.caption,
               static_cast<std::size_t>(std::max(room - title_bar_room, 0) / char_width));
  const int text_width = static_cast<int>(longest) * char_width + 2 * dialog_margin;
  const int caption_width = static_cast<int>(dialog.title.characters) * char_width + title_bar_room;
  dialog.width = std::min(std::max({least, text_width, caption_width, 240}), room);
  const int text_height = static_cast<int>(dialog.lines.size()) * line_height;
  dialog.height = dialog_margin + text_height + dialog_margin + button_height + dialog_margin;
  dialog.buttons.clear();
  int x = (dialog.width - buttons_width) / 2;
  const int y = dialog.height - dialog_margin - button_height;
  if (dialog.request.yes_no) {
    dialog.buttons.push_back({x, y, button_width, button_height, "Yes"});
    x += button_width + button_gap;
    dialog.buttons.push_back({x, y, button_width, button_height, "No"});
  } else {
    dialog.buttons.push_back({x, y, button_width, button_height, "OK"});
  }
  dialog.pixels.assign(static_cast<std::size_t>(dialog.width) * dialog.height, 0);
}

// A rectangle's outline, `thickness` pixels wide, inside x, y, w, h.
void outline(const pixel_image& img, int x, int y, int w, int h, int thickness,
             std::uint32_t colour) {
  img.fill_rect(x, y, w, thickness, colour);
  img.fill_rect(x, y + h - thickness, w, thickness, colour);
  img.fill_rect(x, y, thickness, h, colour);
  img.fill_rect(x + w - thickness, y, thickness, h, colour);
}

void paint_dialog() {
  const pixel_image img{dialog.width, dialog.height, dialog.pixels.data()};
  const std::uint32_t grey = text_palette[7], black = text_palette[0], white = text_palette[15],
                      dark = text_palette[8];
  img.fill_rect(0, 0, img.width, img.height, grey);
  // A frame of its own: without a window manager there is none, and the box
  // is the same grey as the screen behind it.
  outline(img, 0, 0, img.width, img.height, 2, black);
  img.fill_rect(2, 2, img.width - 4, 1, white);
  img.fill_rect(2, 2, 1, img.height - 4, white);
  img.fill_rect(2, img.height - 3, img.width - 4, 1, dark);
  img.fill_rect(img.width - 3, 2, 1, img.height - 4, dark);
  int y = dialog_margin;
  for (const auto& line : dialog.lines) {
    img.draw_text(dialog_margin, y + (line_height - 16) / 2, line, black);
    y += line_height;
  }
  for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
    const auto& b = dialog.buttons[i];
    const bool focused = static_cast<int>(i) == dialog.focus;
    // Raised: light top and left, dark bottom and right.
    img.fill_rect(b.x, b.y, b.w, b.h, dark);
    img.fill_rect(b.x, b.y, b.w - 1, b.h - 1, white);
    img.fill_rect(b.x + 1, b.y + 1, b.w - 2, b.h - 2, grey);
    const int label_width = static_cast<int>(std::char_traits<char>::length(b.label)) * 8;
    const int label_x = b.x + (b.w - label_width) / 2, label_y = b.y + (b.h - 16) / 2;
    if (focused) {
      // The focused button, plainly: a thick black frame and a dotted box
      // around its label.
      outline(img, b.x - 2, b.y - 2, b.w + 4, b.h + 4, 2, black);
      const int fx = label_x - 4, fy = label_y - 1, fw = label_width + 8, fh = 18;
      for (int d = 0; d < fw; d += 2) {
        img.fill_rect(fx + d, fy, 1, 1, black);
        img.fill_rect(fx + d, fy + fh - 1, 1, 1, black);
      }
      for (int d = 0; d < fh; d += 2) {
        img.fill_rect(fx, fy + d, 1, 1, black);
        img.fill_rect(fx + fw - 1, fy + d, 1, 1, black);
      }
    }
    img.draw_text(label_x, label_y, b.label, black);
  }
}

// Takes the dialog's window away; `ended`: for good, the dialog being over.
void close_dialog_window(bool ended) {
  if (dialog.window == 0) return;
  const int window = dialog.window;
  if (auto* box = find_box(dialog.xwindow)) box->ended = ended;
  dialog.window = 0;
  dialog.xwindow = 0;
  refuse_close_requests(0);
  glutDestroyWindow(window);
}

// The dialog is over: its boxes, shown or gone, take no more keys, and once
// the watch has read the last of them destroyed, neither does it.
void end_dialog() {
  pending = false;
  close_dialog_window(true);
  for (auto& box : box_windows) {
    if (box.request == request_number) box.ended = true;
  }
  if (request_in_stream == request_number && !request_has_boxes(request_number)) {
    request_in_stream = 0;
  }
}

// Answers the open dialog; `first_button` is Yes (or the only button).
void answer(bool first_button) {
  if (!pending) return;
  end_dialog();
  answer_dialog(first_button);
  if (owner_window != 0) glutSetWindow(owner_window);
}

void on_dialog_display() {
  paint_dialog();
  bind_default_framebuffer();
  dialog.image.upload(dialog.pixels.data());
  dialog.image.draw(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
  glutSwapBuffers();
}

void on_dialog_mouse(int button, int state, int x, int y) {
  if (button != GLUT_LEFT_BUTTON || state != GLUT_UP) return;
  // Window pixels back to image pixels, should the window have been resized.
  const int w = std::max(glutGet(GLUT_WINDOW_WIDTH), 1),
            h = std::max(glutGet(GLUT_WINDOW_HEIGHT), 1);
  const int ix = x * dialog.width / w, iy = y * dialog.height / h;
  for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
    const auto& b = dialog.buttons[i];
    if (ix >= b.x && ix < b.x + b.w && iy >= b.y && iy < b.y + b.h) {
      answer(i == 0);
      return;
    }
  }
}

void on_dialog_close() {
  // freeglut calls this for a box that we destroyed ourselves, as late as the
  // end of the loop pass, when the next box may already be open: only the open
  // box's own window counts. Its close requests never get this far
  // (refuse_close_requests); should the library destroy it all the same, the
  // question still stands and the box opens again.
  if (dialog.window == 0 || glutGetWindow() != dialog.window) return;
  dialog.window = 0;
  dialog.xwindow = 0;
  refuse_close_requests(0);
  box_lost = true;
}

// Only an answer closes the box: a window manager that reads these hints gives
// it no close button, and may move it only.
void offer_no_close(Display* display, Window window) {
  const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  constexpr long functions_given = 1, move_only = 4;
  const long value[5] = {functions_given, move_only, 0, 0, 0};
  XChangeProperty(display, window, hints, hints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value), 5);
}

// Before the box is mapped: what a window manager reads as it takes the box
// on, and the watch, which from the mapping on takes the main window's keys
// for the box.
void prepare_box(Display* display, Window xwindow) {
  dialog.xwindow = xwindow;
  box_windows.push_back({xwindow, request_number, false});
  set_client_properties(display, xwindow);
  set_window_names(display, xwindow, dialog.title.utf8);
  offer_no_close(display, xwindow);
  // Owned by the main window: a window manager keeps it above and with it.
  if (owner_xwindow != 0) XSetTransientForHint(display, xwindow, owner_xwindow);
  refuse_close_requests(xwindow);
  watch_box(xwindow);
}

// A window for the pending dialog, centred over the main window and within the screen.
// What a window manager's frame adds to each side of the main window, which
// the box's frame will add too: left, right, top, bottom. None without one.
std::array<long, 4> frame_extents() {
  std::array<long, 4> extents{};
  if (owner_xwindow == 0) return extents;
  Display* display = glXGetCurrentDisplay();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, owner_xwindow, XInternAtom(display, "_NET_FRAME_EXTENTS", False),
                         0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    // Xlib hands items of format 32 over as longs.
    if (format == 32 && count == 4)
      std::copy_n(reinterpret_cast<const long*>(data), 4, extents.begin());
    XFree(data);
  }
  return extents;
}

void open_dialog_window() {
  if (owner_window != 0) glutSetWindow(owner_window);
  const auto [left, right, top, bottom] = frame_extents();
  const int frame_width = static_cast<int>(left + right),
            frame_height = static_cast<int>(top + bottom);
  const int screen_width = glutGet(GLUT_SCREEN_WIDTH), screen_height = glutGet(GLUT_SCREEN_HEIGHT);
  layout_dialog(screen_width - frame_width);
  int x = 0, y = 0;
  if (owner_window != 0) {
    x = glutGet(GLUT_WINDOW_X) + (glutGet(GLUT_WINDOW_WIDTH) - dialog.width) / 2;
    y = glutGet(GLUT_WINDOW_Y) + (glutGet(GLUT_WINDOW_HEIGHT) - dialog.height) / 2;
  }
  // Frame and all on the screen.
  x = std::max(std::min(x, screen_width - frame_width - dialog.width), 0);
  y = std::max(std::min(y, screen_height - frame_height - dialog.height), 0);
  glutInitWindowPosition(x, y);
  glutInitWindowSize(dialog.width, dialog.height);
  before_next_map(prepare_box);
  dialog.window = glutCreateWindow(dialog.title.utf8.c_str());
  dialog.image = gl_image{};
  dialog.image.create(dialog.width, dialog.height, glew_ready);
  glutDisplayFunc(on_dialog_display);
  glutMouseFunc(on_dialog_mouse);
  glutCloseFunc(on_dialog_close);
}

}  // namespace

void listen_for_dialogs() {
  set_dialog_listener([] {
    dialog_announced.store(true);
    wake_main_loop();
  });
}

bool box_error(Window resource) {
  if (resource == 0) return false;
  if (resource == dialog.xwindow) {
    lost_windows.push_back(resource);
    box_lost = true;
    return true;
  }
  return std::find(lost_windows.begin(), lost_windows.end(), resource) != lost_windows.end();
}

bool tend_dialog(int main_window, Window main_xwindow) {
  owner_window = main_window;
  owner_xwindow = main_xwindow;
  bool work = false;
  if (pending && !open_dialog()) {
    // Answered for the user: the system ends the program.
    end_dialog();
    work = true;
  }
  if (box_lost) {
    box_lost = false;
    // The window library lets go of what is left of the old window; the new
    // one asks the same, with the same button focused.
    close_dialog_window(false);
    if (pending) {
      // The focus left with the lost box: nobody else took it.
      focus_when_mapped = focus_is_nowhere();
      open_dialog_window();
      return true;
    }
    work = true;
  }
  if (!pending && dialog_announced.exchange(false)) {
    if (auto request = open_dialog()) {
      pending = true;
      ++request_number;
      dialog.request = std::move(*request);
      dialog.focus = 0;
      open_dialog_window();
      return true;
    }
  }
  return work;
}

void box_mapped(Window xwindow) {
  const auto* box = find_box(xwindow);
  if (box == nullptr) return;
  request_in_stream = box->request;
  if (focus_when_mapped && xwindow == dialog.xwindow) give_focus(xwindow);
  focus_when_mapped = false;
}

void box_destroyed(Window xwindow) {
  const auto* box = find_box(xwindow);
  if (box == nullptr) return;
  const unsigned request = box->request;
  const bool ended = box->ended;
  if (xwindow == dialog.xwindow) {
    // Not by our hand.
    lost_windows.push_back(xwindow);
    box_lost = true;
  }
  box_windows.erase(box_windows.begin() + (box - box_windows.data()));
  if (ended && request == request_in_stream && !request_has_boxes(request)) request_in_stream = 0;
}

key_owner owner_of_key(Window typed_in, Window main_xwindow) {
  if (typed_in == main_xwindow) {
    if (request_in_stream == 0) return key_owner::program;
    return pending && request_in_stream == request_number ? key_owner::dialog : key_owner::nobody;
  }
  const auto* box = find_box(typed_in);
  return box != nullptr && pending && box->request == request_number ? key_owner::dialog
                                                                     : key_owner::nobody;
}

void dialog_takes(key_press key) {
  const int focus = dialog.focus;
  if (const auto first_button = dialog_key_answer(key, dialog.request.yes_no, dialog.focus)) {
    answer(*first_button);
  } else if (dialog.focus != focus && dialog.window != 0) {
    glutPostWindowRedisplay(dialog.window);
  }
}

void main_window_gone() {
  owner_window = 0;
  owner_xwindow = 0;
  if (pending) end_dialog();
}

bool dialog_window_open() {
  return dialog.window != 0;
}

}  // namespace screen::window
