// The system's part of childprocess.h with POSIX calls: the test executable started again with
// posix_spawn, pipes for its standard input and output, SIGKILL for a kill.

#include "childprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

// Starts the test executable again as a child that runs one named scenario, and gives the parent
// its input, output and exit status. The parent reads what the child says, closes the input to
// release a child that is holding, and collects the status through wait(), whose stored result
// kill() and the destructor rely on. The free functions at the end are the child's side and talk
// over descriptors 0 and 1.
extern char** environ;

struct ChildProcess::System {
    pid_t pid = -1;
    int input = -1;  // the writing end of the child's standard input
    int output = -1; // the reading end of its standard output
};

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Resetting to -1 makes a second close do nothing, so closeInput() may run before the destructor
// calls it again.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A pipe may take only part of the bytes, so the rest is offered again; an error other than EINTR
// drops it silently.
void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

ChildProcess::ChildProcess(const std::string& scenario, const ScenarioArgs& args)
    : system_(std::make_unique<System>())
{
    // Close-on-exec, so that only this child gets them (as its 0 and 1), never a later one.
    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        fail("pipe");
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        fail("pipe");
    }
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> arguments{program, ScenarioSwitch, scenario};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // The pointers borrow from the strings in arguments, which must stay unchanged until the
    // spawn.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    const int error =
        ::posix_spawn(&system_->pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    system_->input = input[1];
    system_->output = output[0];
    if (error != 0) {
        closeFd(system_->input);
        closeFd(system_->output);
        // posix_spawn returns its error instead of setting errno, which fail() reads.
        errno = error;
        fail("posix_spawn");
    }
}

ChildProcess::~ChildProcess()
{
    closeInput();
    if (!outcome_)
        kill();
    closeFd(system_->output);
}

// Returns 0 both at the end of the output and on a read error.
std::size_t ChildProcess::readSome(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(system_->output, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return 0;
    }
}

void ChildProcess::closeInput()
{
    closeFd(system_->input);
}

Outcome ChildProcess::wait()
{
    // waitpid reaps the child, so its status can be fetched only once.
    if (outcome_)
        return *outcome_;
    int status = 0;
    while (::waitpid(system_->pid, &status, 0) < 0)
        if (errno != EINTR)
            fail("waitpid");
    Outcome outcome;
    // SIGKILL gives killed and -1; a SIGSEGV, 11 on Linux, gives 139.
    if (WIFSIGNALED(status)) {
        outcome.killed = WTERMSIG(status) == SIGKILL;
        // Another signal, a crash, reads as a shell shows it.
        outcome.exitCode = outcome.killed ? -1 : 128 + WTERMSIG(status);
    } else {
        outcome.exitCode = WEXITSTATUS(status);
    }
    outcome_ = outcome;
    return outcome;
}

Outcome ChildProcess::kill()
{
    // Once reaped, the pid may belong to another process, so no signal is sent then.
    if (!outcome_)
        ::kill(system_->pid, SIGKILL);
    return wait();
}

long ChildProcess::id() const
{
    return system_->pid;
}

void HeldUntilReleased()
{
    TellParent("holding");
    char buffer[64];
    // Bytes that arrive are discarded; only end of file or an error releases the child.
    for (;;) {
        const ssize_t got = ::read(0, buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno != EINTR))
            return;
    }
}

void TellParent(const std::string& line)
{
    writeAll(1, line + "\n");
}

void KillThisProcess()
{
    ::raise(SIGKILL);
    for (;;)
        ::pause();
}

long ThisProcessId()
{
    return ::getpid();
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return {argv, argv + argc};
}
