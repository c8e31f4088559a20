// Starts a program and measures it up to its first visible window: the wall time from the start
// and the CPU time (user and system) the process has spent by then. The window is found as a
// person finds it, by the program's pid and the window's title, among the windows the window
// manager lists. A window is visible once it is viewable (mapped, in a mapped frame), before the
// program has drawn anything in it; the timer then goes on until the program first draws into it,
// the moment its content is painted. The program is then ended.
// Both moments are taken from the X server's events as they come, not by polling, so that
// neither is read late by a polling period during which the program would go on working and a bare
// program would idle: the window is looked for when the window manager's list changes, and is
// visible when found viewable then or at its exposure; every drawing into it is reported by the
// DAMAGE extension, and the first one after which its pixel inside the frame differs from what
// the screen showed there before the start is its painting (the server reports the mapping of a
// window without background as a drawing too, though nothing was drawn).
// The CPU time at the first painting is read by the timer when the report reaches it; with
// --probe, the program also records it itself at the moment it hands that frame to the server
// (startup_probe.cpp, preloaded), which a program that goes on working after its painting needs.
//   startup_timer [--probe <startup_probe library>] <title> <program> [arguments...]
// prints "<wall ns> <CPU ticks of /proc/<pid>/stat> <ticks per second> <CPU ns of schedstat>"
// at the visible window, then "<wall ns> <CPU ns of schedstat>" at its first painting and the CPU
// ns the probe recorded (-1 without a probe).
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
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

// The windows of the program's pid with that title among those the window manager lists, mapped
// or not.
std::vector<xcb_window_t> ProgramWindows(xcb_connection_t* connection, xcb_window_t root,
                                         const Atoms& atoms, pid_t pid, const std::string& title)
{
    const std::string list = Property(connection, root, atoms.clientList, XCB_ATOM_WINDOW);
    std::vector<xcb_window_t> windows(list.size() / sizeof(xcb_window_t));
    std::memcpy(windows.data(), list.data(), windows.size() * sizeof(xcb_window_t));
    std::vector<xcb_window_t> found;
    for (const xcb_window_t window : windows) {
        const std::string owner = Property(connection, window, atoms.pid, XCB_ATOM_CARDINAL);
        std::uint32_t ownerPid = 0;
        if (owner.size() != sizeof ownerPid)
            continue;
        std::memcpy(&ownerPid, owner.data(), sizeof ownerPid);
        if (static_cast<pid_t>(ownerPid) == pid &&
            Property(connection, window, atoms.name, atoms.utf8) == title)
            found.push_back(window);
    }
    return found;
}

bool Viewable(xcb_connection_t* connection, xcb_window_t window)
{
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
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

// Waits for the server's next event until the deadline; none when it passed first.
Owned<xcb_generic_event_t> NextEvent(xcb_connection_t* connection, Clock::time_point deadline)
{
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            return Owned<xcb_generic_event_t>(event, &std::free);
        if (xcb_connection_has_error(connection))
            return Owned<xcb_generic_event_t>(nullptr, &std::free);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Owned<xcb_generic_event_t>(nullptr, &std::free);
        pollfd server{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&server, 1, static_cast<int>(left));
    }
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
    const char* probe = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--probe") == 0) {
        probe = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_timer [--probe <library>] <title> <program> "
                             "[arguments...]\n");
        return 2;
    }
    const std::string title = argv[1];
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_timer: no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    const Owned<xcb_damage_query_version_reply_t> damageVersion(
        damage && damage->present
            ? xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr)
            : nullptr,
        &std::free);
    if (!damageVersion) {
        std::fprintf(stderr, "startup_timer: the X server has no DAMAGE extension\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const Atoms atoms{Atom(connection, "_NET_CLIENT_LIST"), Atom(connection, "_NET_WM_PID"),
                      Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING")};
    // The window manager's list of windows changes as a property of the root window; listening
    // from before the start, no change is missed.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(xcb_request_check(connection, xcb_change_window_attributes_checked(
                                                connection, root, XCB_CW_EVENT_MASK, &rootEvents)));
    if (xcb_connection_has_error(connection))
        return 2;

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
    const auto painted = [&](xcb_window_t window) {
        int x = 0, y = 0;
        return WindowOrigin(connection, window, root, x, y) &&
               PixelOf(ScreenImage(connection, root, x + 2, y + 2, 1, 1).get(), 0).value_or(0) !=
                   before(x + 2, y + 2);
    };

    // The probe's report comes through a pipe whose writing end only the program holds.
    int probePipe[2] = {-1, -1};
    if (probe && pipe2(probePipe, O_CLOEXEC) != 0) {
        std::perror("startup_timer: pipe");
        return 2;
    }

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (probe) {
            const int reportTo = dup(probePipe[1]); // without O_CLOEXEC: the program keeps it
            setenv("STARTUP_PROBE_FD", std::to_string(reportTo).c_str(), 1);
            const char* const preloaded = std::getenv("LD_PRELOAD");
            setenv("LD_PRELOAD",
                   preloaded && *preloaded ? (std::string(probe) + ":" + preloaded).c_str() : probe,
                   1);
        }
        execv(argv[2], argv + 2);
        std::perror("startup_timer: exec");
        _exit(127);
    }
    if (probe)
        close(probePipe[1]);
    const Clock::time_point deadline = start + std::chrono::seconds(60);
    const auto sinceStart = [start] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    };

    // Every window of the program with the title, once listed, is watched for becoming viewable
    // (its exposure, its mapping) and for its first drawing.
    std::set<xcb_window_t> watched;
    xcb_window_t visible = XCB_WINDOW_NONE;
    long long visibleWall = -1, ticks = 0, scheduled = 0, paintedWall = -1, paintedScheduled = -1;
    const auto takeVisible = [&](xcb_window_t window) {
        if (visible != XCB_WINDOW_NONE)
            return;
        visibleWall = sinceStart();
        ticks = StatTicks(pid);
        scheduled = ScheduledNanoseconds(pid);
        visible = window;
    };
    const auto watchListed = [&] {
        for (const xcb_window_t window : ProgramWindows(connection, root, atoms, pid, title)) {
            if (!watched.insert(window).second)
                continue;
            const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE |
                                         XCB_EVENT_MASK_VISIBILITY_CHANGE |
                                         XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &events);
            xcb_damage_create(connection, xcb_generate_id(connection), window,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            // Viewable, or even painted, already before the events were asked for (a timer slow
            // to hear of the list): then it is so now.
            if (Viewable(connection, window)) {
                takeVisible(window);
                if (painted(window)) {
                    paintedWall = sinceStart();
                    paintedScheduled = ScheduledNanoseconds(pid);
                }
            }
        }
    };

    int status = 0;
    while (paintedWall < 0) {
        const Owned<xcb_generic_event_t> event = NextEvent(
            connection, std::min(deadline, Clock::now() + std::chrono::milliseconds(100)));
        if (!event) {
            if (waitpid(pid, &status, WNOHANG) == pid || Clock::now() > deadline) {
                std::fprintf(stderr, "startup_timer: %s %s \"%s\"\n", argv[2],
                             visible == XCB_WINDOW_NONE ? "showed no window"
                                                        : "never painted its window",
                             title.c_str());
                kill(pid, SIGKILL);
                return 1;
            }
            continue;
        }
        const auto type = event->response_type & 0x7F;
        if (type == XCB_PROPERTY_NOTIFY) {
            if (reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->atom ==
                atoms.clientList)
                watchListed();
            continue;
        }
        xcb_window_t window = XCB_WINDOW_NONE;
        if (type == XCB_EXPOSE)
            window = reinterpret_cast<const xcb_expose_event_t*>(event.get())->window;
        else if (type == XCB_VISIBILITY_NOTIFY)
            window = reinterpret_cast<const xcb_visibility_notify_event_t*>(event.get())->window;
        else if (type == XCB_MAP_NOTIFY)
            window = reinterpret_cast<const xcb_map_notify_event_t*>(event.get())->window;
        if (window != XCB_WINDOW_NONE) {
            if (watched.count(window) && Viewable(connection, window))
                takeVisible(window);
            continue;
        }
        if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto drawn = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
            if (!watched.count(drawn->drawable))
                continue;
            // The mapping is reported as a drawing too: visible then, painted not yet.
            if (Viewable(connection, drawn->drawable))
                takeVisible(drawn->drawable);
            if (!painted(drawn->drawable))
                continue;
            takeVisible(drawn->drawable);
            paintedWall = sinceStart();
            paintedScheduled = ScheduledNanoseconds(pid);
        }
    }
    // The probe writes its figure as soon as its flush returns, before the server's report of the
    // drawing can reach the timer, or very nearly.
    long long probedCpu = -1;
    if (probe) {
        pollfd report{probePipe[0], POLLIN, 0};
        char line[32] = {};
        if (poll(&report, 1, 10000) != 1 || read(probePipe[0], line, sizeof line - 1) <= 0) {
            std::fprintf(stderr, "startup_timer: %s sent no figure from the probe\n", argv[2]);
            kill(pid, SIGKILL);
            return 1;
        }
        probedCpu = std::atoll(line);
    }
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    xcb_disconnect(connection);
    std::printf("%lld %lld %ld %lld %lld %lld %lld\n", visibleWall, ticks, sysconf(_SC_CLK_TCK),
                scheduled, paintedWall, paintedScheduled, probedCpu);
    return 0;
}
