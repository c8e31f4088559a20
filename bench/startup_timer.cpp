// Starts a program and measures it up to its first visible window: the wall time from the start
// and the CPU time (user and system) the process has spent by then. The window is found as a
// person finds it, by the program's pid and the window's title, among the windows the window
// manager lists, polled every 10 ms. The program is then ended.
//   startup_timer <title> <program> [arguments...]
// prints "<wall ns> <CPU ticks of /proc/<pid>/stat> <ticks per second> <CPU ns of schedstat>".
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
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

bool HasVisibleWindow(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms,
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
            return true;
    }
    return false;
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

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        std::perror("startup_timer: exec");
        _exit(127);
    }
    const Clock::time_point deadline = start + std::chrono::seconds(60);
    int status = 0;
    while (!HasVisibleWindow(connection, root, atoms, pid, title)) {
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
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    xcb_disconnect(connection);
    std::printf("%lld %lld %ld %lld\n", static_cast<long long>(wall.count()), ticks,
                sysconf(_SC_CLK_TCK), scheduled);
    return 0;
}
