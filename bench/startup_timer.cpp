// Starts a program and measures it up to its first visible window: the wall time from the start
// and the CPU time (user and system) the process has spent by then. The window is found as a
// person finds it, by the program's pid and the window's title, among the windows the window
// manager lists, polled every 10 ms. A window is visible once mapped, before the program has
// drawn anything in it; the timer then goes on until the window's first pixel inside its frame
// differs from what the screen showed there before the start (polled every 2 ms), the moment its
// content is painted. The program is then ended.
//   startup_timer <title> <program> [arguments...]
// prints "<wall ns> <CPU ticks of /proc/<pid>/stat> <ticks per second> <CPU ns of schedstat>"
// at the visible window, then "<wall ns> <CPU ns of schedstat>" at its first painting.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type)
{
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, property, type, 0, 1 << 16),
                               nullptr),
        &std::free);
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       xcb_get_property_value_length(reply.get()));
}

struct Atoms {
    xcb_atom_t clientList, pid, name, utf8;
};

// The program's mapped window of that title, or none.
xcb_window_t VisibleWindow(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms,
                           pid_t pid, const std::string& title)
{
    const std::string list = Property(connection, root, atoms.clientList, XCB_ATOM_WINDOW);
    std::vector<xcb_window_t> windows(list.size() / sizeof(xcb_window_t));
    std::memcpy(windows.data(), list.data(), windows.size() * sizeof(xcb_window_t));
    for (const xcb_window_t window : windows) {
        const std::string owner = Property(connection, window, atoms.pid, XCB_ATOM_CARDINAL);
        std::uint32_t ownerPid = 0;
        if (owner.size() != sizeof ownerPid)
            continue;
        std::memcpy(&ownerPid, owner.data(), sizeof ownerPid);
        if (static_cast<pid_t>(ownerPid) != pid ||
            Property(connection, window, atoms.name, atoms.utf8) != title)
            continue;
        const Owned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection,
                                            xcb_get_window_attributes(connection, window), nullptr),
            &std::free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return window;
    }
    return XCB_WINDOW_NONE;
}

// The screen's pixels in a rectangle, as the root window shows them, 32 bits each.
Owned<xcb_get_image_reply_t> ScreenImage(xcb_connection_t* connection, xcb_window_t root, int x,
                                         int y, int width, int height)
{
    return Owned<xcb_get_image_reply_t>(
        xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), ~0u),
            nullptr),
        &std::free);
}

// The colour of pixel `index` of such an image; none outside it.
std::optional<std::uint32_t> PixelOf(const xcb_get_image_reply_t* image, std::size_t index)
{
    if (!image || (index + 1) * 4 > static_cast<std::size_t>(xcb_get_image_data_length(image)))
        return std::nullopt;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(image) + index * 4, sizeof pixel);
    return pixel & 0xFFFFFF;
}

// Where the window's top-left pixel stands on the screen.
bool WindowOrigin(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root, int& x,
                  int& y)
{
    const Owned<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr),
        &std::free);
    if (!place)
        return false;
    x = place->dst_x;
    y = place->dst_y;
    return true;
}

// User and system time of the whole process, fields 14 and 15 of /proc/<pid>/stat, in ticks.
long long StatTicks(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    // The command name, field 2, is in parentheses and may hold blanks.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14)
            utime = std::stoll(field);
        if (number == 15)
            stime = std::stoll(field);
    }
    return utime + stime;
}

// The run time of every thread of the process in nanoseconds (first field of each schedstat).
long long ScheduledNanoseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    if (DIR* folder = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream file(tasks + "/" + entry->d_name + "/schedstat");
            long long runtime = 0;
            if (file >> runtime)
                total += runtime;
        }
        closedir(folder);
    }
    return total;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_timer <title> <program> [arguments...]\n");
        return 2;
    }
    const std::string title = argv[1];
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_timer: no X display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const Atoms atoms{Atom(connection, "_NET_CLIENT_LIST"), Atom(connection, "_NET_WM_PID"),
                      Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING")};

    // The screen as it is before the program starts, to tell the window's first painting by.
    const int screenWidth = screens.data->width_in_pixels;
    const Owned<xcb_get_image_reply_t> screenBefore =
        ScreenImage(connection, root, 0, 0, screenWidth, screens.data->height_in_pixels);
    const auto before = [&](int px, int py) -> std::uint32_t {
        if (px < 0 || py < 0 || px >= screenWidth)
            return 0xFFFFFFFF;
        const auto index = static_cast<std::size_t>(py) * screenWidth + px;
        return PixelOf(screenBefore.get(), index).value_or(0xFFFFFFFF);
    };

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        std::perror("startup_timer: exec");
        _exit(127);
    }
    const Clock::time_point deadline = start + std::chrono::seconds(60);
    int status = 0;
    xcb_window_t window = XCB_WINDOW_NONE;
    while ((window = VisibleWindow(connection, root, atoms, pid, title)) == XCB_WINDOW_NONE) {
        if (waitpid(pid, &status, WNOHANG) == pid || Clock::now() > deadline) {
            std::fprintf(stderr, "startup_timer: %s showed no window \"%s\"\n", argv[2],
                         title.c_str());
            kill(pid, SIGKILL);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
    const long long ticks = StatTicks(pid);
    const long long scheduled = ScheduledNanoseconds(pid);

    // A window that is mapped but not yet painted shows what lay under it.
    int x = 0, y = 0;
    long long paintedWall = -1, paintedScheduled = -1;
    if (WindowOrigin(connection, window, root, x, y)) {
        while (Clock::now() < deadline &&
               PixelOf(ScreenImage(connection, root, x + 2, y + 2, 1, 1).get(), 0).value_or(0) ==
                   before(x + 2, y + 2))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        paintedWall =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        paintedScheduled = ScheduledNanoseconds(pid);
    }
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    xcb_disconnect(connection);
    std::printf("%lld %lld %ld %lld %lld %lld\n", static_cast<long long>(wall.count()), ticks,
                sysconf(_SC_CLK_TCK), scheduled, paintedWall, paintedScheduled);
    return 0;
}
