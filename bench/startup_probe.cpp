// Preloaded by startup_timer into the program it starts (LD_PRELOAD): records the CPU time the
// process has spent (all its threads) when it hands its first painted frame to the X server, the
// end of its first QBackingStore::flush, and writes it in nanoseconds to the file descriptor named
// by STARTUP_PROBE_FD. The timer cannot read that moment from outside: by the time the server's
// report of the drawing reaches it, a program that goes on working after its first painting has
// run on for some milliseconds, which a program that idles then has not.
// Nothing of Qt is linked: the call goes on to Qt's own flush, found after this library.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

class QPoint;
class QRegion;
class QWindow;

namespace {

bool reported = false;

void ReportCpuTime()
{
    const char* const fd = std::getenv("STARTUP_PROBE_FD");
    timespec cpu{};
    if (!fd || clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) != 0)
        return;
    char line[32];
    const int length =
        std::snprintf(line, sizeof line, "%lld\n",
                      static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
    if (write(std::atoi(fd), line, static_cast<size_t>(length)) < 0)
        std::perror("startup_probe");
}

} // namespace

// QBackingStore::flush(const QRegion&, QWindow*, const QPoint&)
extern "C" void _ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint(void* self,
                                                                      const QRegion& region,
                                                                      QWindow* window,
                                                                      const QPoint& offset)
{
    using Flush = void (*)(void*, const QRegion&, QWindow*, const QPoint&);
    static const auto qtFlush = reinterpret_cast<Flush>(
        dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    qtFlush(self, region, window, offset);
    if (!reported) {
        reported = true;
        ReportCpuTime();
    }
}
