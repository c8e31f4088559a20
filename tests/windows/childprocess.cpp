// The system's part of childprocess.h with Windows calls: the test executable started again with
// CreateProcessW, anonymous pipes for its standard input and output, TerminateProcess for a kill.

#include "childprocess.h"

#include <windows.h>

#include <shellapi.h>

#include <stdexcept>
#include <string_view>

struct ChildProcess::System {
    HANDLE process = nullptr;
    HANDLE input = nullptr;  // the writing end of the child's standard input
    HANDLE output = nullptr; // the reading end of its standard output
    DWORD id = 0;
};

namespace {

// The exit code of a killed process: one that no scenario returns.
constexpr UINT KilledExitCode = 0xDEAD;

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string(what) + " failed with error " +
                             std::to_string(::GetLastError()));
}

void closeHandle(HANDLE& handle)
{
    if (handle)
        ::CloseHandle(handle);
    handle = nullptr;
}

std::wstring wideOf(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          size);
    return wide;
}

std::string utf8Of(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                          nullptr, nullptr);
    return utf8;
}

// One argument as CommandLineToArgvW and the C run time read it back: quoted when it holds a
// blank or a quote, a quote escaped, and backslashes doubled only before a quote.
std::wstring quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L'"';
}

std::wstring thisExecutable()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            fail("GetModuleFileNameW");
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written == 0)
            return;
        bytes.remove_prefix(written);
    }
}

} // namespace

ChildProcess::ChildProcess(const std::string& scenario, const ScenarioArgs& args)
    : system_(std::make_unique<System>())
{
    // Both pipes are created not inheritable; only the child's ends become so, for as long as
    // this child is created. Tests start their children one at a time, so no other child ever
    // inherits them, and each pipe ends with its child.
    HANDLE childInput = nullptr, childOutput = nullptr;
    if (!::CreatePipe(&childInput, &system_->input, nullptr, 0))
        fail("CreatePipe");
    if (!::CreatePipe(&system_->output, &childOutput, nullptr, 0)) {
        closeHandle(childInput);
        closeHandle(system_->input);
        fail("CreatePipe");
    }
    ::SetHandleInformation(childInput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    ::SetHandleInformation(childOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    const std::wstring program = thisExecutable();
    std::wstring commandLine =
        quoted(program) + L' ' + wideOf(ScenarioSwitch) + L' ' + quoted(wideOf(scenario));
    for (const std::string& argument : args)
        commandLine += L' ' + quoted(wideOf(argument));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION created{};
    const BOOL started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                                          TRUE, 0, nullptr, nullptr, &startup, &created);
    const DWORD error = ::GetLastError();
    closeHandle(childInput);
    closeHandle(childOutput);
    if (!started) {
        closeHandle(system_->input);
        closeHandle(system_->output);
        ::SetLastError(error);
        fail("CreateProcessW");
    }
    ::CloseHandle(created.hThread);
    system_->process = created.hProcess;
    system_->id = created.dwProcessId;
}

ChildProcess::~ChildProcess()
{
    closeInput();
    if (!outcome_)
        kill();
    closeHandle(system_->output);
    closeHandle(system_->process);
}

std::size_t ChildProcess::readSome(char* buffer, std::size_t size)
{
    DWORD got = 0;
    if (!::ReadFile(system_->output, buffer, static_cast<DWORD>(size), &got, nullptr))
        return 0; // the child closed its end
    return got;
}

void ChildProcess::closeInput()
{
    closeHandle(system_->input);
}

Outcome ChildProcess::wait()
{
    if (outcome_)
        return *outcome_;
    if (::WaitForSingleObject(system_->process, INFINITE) != WAIT_OBJECT_0)
        fail("WaitForSingleObject");
    DWORD code = 0;
    if (!::GetExitCodeProcess(system_->process, &code))
        fail("GetExitCodeProcess");
    Outcome outcome;
    outcome.killed = code == KilledExitCode;
    outcome.exitCode = outcome.killed ? -1 : static_cast<int>(code);
    outcome_ = outcome;
    return outcome;
}

Outcome ChildProcess::kill()
{
    if (!outcome_)
        ::TerminateProcess(system_->process, KilledExitCode);
    return wait();
}

long ChildProcess::id() const
{
    return static_cast<long>(system_->id);
}

void HeldUntilReleased()
{
    TellParent("holding");
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    char buffer[64];
    DWORD got = 0;
    while (::ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    }
}

void TellParent(const std::string& line)
{
    writeAll(::GetStdHandle(STD_OUTPUT_HANDLE), line + "\n");
}

void KillThisProcess()
{
    ::TerminateProcess(::GetCurrentProcess(), KilledExitCode);
    for (;;)
        ::Sleep(INFINITE);
}

long ThisProcessId()
{
    return static_cast<long>(::GetCurrentProcessId());
}

std::vector<std::string> CommandLineArguments(int, char**)
{
    // The C run time's argv is in the ANSI code page, which cannot hold every path.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        fail("CommandLineToArgvW");
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8Of(wide[i]));
    ::LocalFree(wide);
    return arguments;
}
