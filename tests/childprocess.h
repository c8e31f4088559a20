#pragma once

// Another copy of the program, for tests of what two processes do to the same files. The test
// executable starts itself again with the name of a scenario and its arguments; its main (in
// childprocess.cpp) runs GoogleTest unless the first argument asks for a scenario. A scenario
// is a named function of string arguments (paths as UTF-8) that returns the child's exit code
// (one that throws says why on its output and ends with 99); it talks to the test through its
// standard input and output, one line at a time. How a process is started, waited for and
// killed is each system's own (posix/, windows/); the rest is shared.

#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using ScenarioArgs = std::vector<std::string>;
using Scenario = int (*)(const ScenarioArgs& args);

// Makes a test file's scenarios known by name: one constant of this type per file.
class Scenarios {
public:
    Scenarios(std::initializer_list<std::pair<const char*, Scenario>> scenarios);
};

// How a child process ended: killed (as a power cut would stop it), or with an exit code.
struct Outcome {
    bool killed = false;
    int exitCode = -1;
    bool operator==(const Outcome&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

// In a scenario: tells the test that the scenario now holds what it should, and returns when
// the test releases it.
void HeldUntilReleased();
// In a scenario: a line to the test.
void TellParent(const std::string& line);
// Ends this process at once, as abruptly for its files as a power cut.
[[noreturn]] void KillThisProcess();

// A child process running a scenario, its standard input and output in pipes to the test. One
// that still runs when this object goes is killed.
class ChildProcess {
public:
    ChildProcess(const std::string& scenario, const ScenarioArgs& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The child's next line of output, without its line end; none once it closed its output.
    std::optional<std::string> readLine();
    // Closes the child's standard input: it reads the end of it.
    void closeInput();
    Outcome wait();
    // Closes its input, reads its output to the end and waits until it ends.
    Outcome finish();
    Outcome kill();
    // The system's id of the process, which may be reused once it is over.
    long id() const;

private:
    struct System; // the system's handles, in posix/ or windows/
    std::size_t readSome(char* buffer, std::size_t size); // 0 at the end of the output

    std::unique_ptr<System> system_;
    std::string pending_; // output read but not yet returned as a line
    std::optional<Outcome> outcome_;
};

// Runs a scenario to its end, its input closed from the start and its output discarded.
Outcome RunChild(const std::string& scenario, const ScenarioArgs& args = {});

// Another copy of the program that holds something until it is released: the scenario calls
// HeldUntilReleased once it holds it. A scenario that fails before says so instead, and
// holding() is false.
class OtherProcess {
public:
    OtherProcess(const std::string& scenario, const ScenarioArgs& args);
    ~OtherProcess();
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool holding() const { return holding_; }
    // What the scenario said in place of holding, for a failure's message.
    const std::string& said() const { return said_; }
    // Lets the scenario go on, without waiting for it.
    void release();
    // Lets it go on and waits until it ends.
    Outcome finish();

private:
    ChildProcess child_;
    bool holding_ = false;
    std::string said_;
};

// The id of this process.
long ThisProcessId();

// Between the shared part and the system's part: the first argument that asks for a scenario,
// and the command line's arguments as UTF-8 (the program's name first).
inline constexpr const char* ScenarioSwitch = "--scenario";
std::vector<std::string> CommandLineArguments(int argc, char** argv);
