// Times one start of a program to its first visible window of a given title:
//   dialog_watch TITLE PROGRAM [ARGUMENT...]
// Prints the milliseconds from starting PROGRAM until the X server maps a
// top-level window whose title (_NET_WM_NAME, else WM_NAME) is TITLE, then
// ends the program and waits for it. The map is seen as the server's
// MapNotify event on the root window, not by looking again and again, so the
// figure is not coarsened by the cost of a look, and both programs a
// benchmark compares are timed the same way. Exit status 0 with the figure on
// standard output; 1 when the program ended (or 30 s passed) before such a
// window showed; 2 on a bad call or no display.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string TextProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type) {
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, property, type, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  if (!reply || reply->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// Ends the program started and waits for it; one that does not end within
// 5 s of SIGTERM is killed.
void EndProgram(pid_t pid) {
  kill(pid, SIGTERM);
  const double asked = NowMs();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (NowMs() - asked > 5000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return;
    }
    usleep(1000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: dialog_watch TITLE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const std::string title = argv[1];
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "dialog_watch: no X display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t netWmName = Atom(connection, "_NET_WM_NAME");
  const xcb_atom_t utf8String = Atom(connection, "UTF8_STRING");
  // Top-level windows are the root's children: their maps are reported here.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  // A round trip: the selection is in force before the program starts.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "dialog_watch: cannot run %s\n", argv[2]);
    _exit(127);
  }
  pollfd display{xcb_get_file_descriptor(connection), POLLIN, 0};
  while (NowMs() - start < 30000) {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (event == nullptr) {
      if (xcb_connection_has_error(connection)) break;
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        std::fprintf(stderr, "dialog_watch: %s ended before its window showed\n", argv[2]);
        return 1;
      }
      poll(&display, 1, 20);
      continue;
    }
    const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
    const double seen = NowMs();
    const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window
                                       : xcb_window_t{XCB_WINDOW_NONE};
    std::free(event);
    if (!mapped) continue;
    std::string name = TextProperty(connection, window, netWmName, utf8String);
    if (name.empty()) name = TextProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    if (name != title) continue;
    std::printf("%.1f\n", seen - start);
    std::fflush(stdout);
    EndProgram(pid);
    xcb_disconnect(connection);
    return 0;
  }
  std::fprintf(stderr, "dialog_watch: no window titled \"%s\" showed\n", title.c_str());
  EndProgram(pid);
  return 1;
}
