// The part of childprocess.h that is the same on every system: the scenarios by name, the main
// that runs one of them or GoogleTest, and what is built on the system's ChildProcess.

#include "childprocess.h"

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <string_view>

namespace {

// Scenarios that throw end with this code, after saying why.
constexpr int ScenarioThrew = 99;
constexpr int NoSuchScenario = 98;

// Built on first use, because Scenarios constants in other source files register during static
// initialization, whose order between files is not fixed.
std::map<std::string, Scenario, std::less<>>& registry()
{
    static std::map<std::string, Scenario, std::less<>> scenarios;
    return scenarios;
}

int RunScenario(const std::string& name, const ScenarioArgs& args)
{
    const auto found = registry().find(name);
    if (found == registry().end()) {
        TellParent("failed: no scenario " + name);
        return NoSuchScenario;
    }
    try {
        return found->second(args);
    } catch (const std::exception& error) {
        TellParent(std::string("failed: ") + error.what());
    } catch (...) {
        TellParent("failed");
    }
    return ScenarioThrew;
}

} // namespace

Scenarios::Scenarios(std::initializer_list<std::pair<const char*, Scenario>> scenarios)
{
    // emplace leaves an existing entry alone, so of two scenarios with one name the first
    // registered stays.
    for (const auto& [name, scenario] : scenarios)
        registry().emplace(name, scenario);
}

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    if (outcome.killed)
        return out << "killed";
    return out << "exit code " << outcome.exitCode;
}

// Serves lines from pending_ and reads more only while it holds no LF. Output "ab\r\ncd" followed
// by the end gives "ab", then "cd", then nothing: an unfinished last line still counts, and
// emptying pending_ lets the next call report the end.
std::optional<std::string> ChildProcess::readLine()
{
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (line.ends_with('\r'))
                line.pop_back();
            return line;
        }
        char buffer[256];
        const std::size_t got = readSome(buffer, sizeof buffer);
        if (got == 0)
            return pending_.empty() ? std::nullopt
                                    : std::optional<std::string>(std::exchange(pending_, {}));
        pending_.append(buffer, got);
    }
}

Outcome ChildProcess::finish()
{
    // Closed first, so that a scenario waiting on its input can go on; reading to the end before
    // wait() keeps the child from blocking on a full pipe.
    closeInput();
    while (readLine()) {
    }
    return wait();
}

Outcome RunChild(const std::string& scenario, const ScenarioArgs& args)
{
    return ChildProcess(scenario, args).finish();
}

OtherProcess::OtherProcess(const std::string& scenario, const ScenarioArgs& args)
    : child_(scenario, args)
{
    const std::optional<std::string> line = child_.readLine();
    holding_ = line == "holding";
    if (!holding_)
        said_ = line ? *line : "nothing: it ended";
}

OtherProcess::~OtherProcess()
{
    // Lets the scenario end by itself before child_ is destroyed, which would kill it.
    finish();
}

void OtherProcess::release()
{
    child_.closeInput();
}

Outcome OtherProcess::finish()
{
    return child_.finish();
}

int main(int argc, char** argv)
{
    // Looked at before GoogleTest starts: with "prog --scenario hold a b", the scenario "hold"
    // gets {"a", "b"}. Fewer than three arguments lead to the tests.
    const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    if (arguments.size() >= 3 && arguments[1] == ScenarioSwitch)
        return RunScenario(arguments[2], ScenarioArgs(arguments.begin() + 3, arguments.end()));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
