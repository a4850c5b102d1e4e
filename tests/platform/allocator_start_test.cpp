// The allocator's start-up: where huge pages come only on request, the program starts itself
// again once with the allocator told to ask for them, with the same arguments, and then puts
// the environment back as the user had it, so that what it starts sees no difference.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fileio_test_util.h"
#include "platform/memory.h"

extern char** environ;

namespace {

bool HugePagesOnRequest() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(in, line);
    return line.find("[madvise]") != std::string::npos;
}

// Starts the allocator probe (allocator_probe/main.cpp) with the user's GLIBC_TUNABLES as
// given (nullopt: none) and returns the lines of its report.
std::vector<std::string> StartReported(const std::optional<std::string>& tunables,
                                       const std::vector<std::string>& args, const std::string& reportPath,
                                       const std::string& warming = "") {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("GLIBC_TUNABLES=", 0) == 0 || entry.rfind("CORVANEL_ALLOCATOR_RESTARTED=", 0) == 0 ||
            entry.rfind("CORVANEL_TEST_ALLOCATOR_REPORT=", 0) == 0 ||
            entry.rfind("CORVANEL_TEST_ALLOCATOR_WARMING=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    if (tunables) env.push_back("GLIBC_TUNABLES=" + *tunables);
    env.push_back("CORVANEL_TEST_ALLOCATOR_REPORT=" + reportPath);
    if (!warming.empty()) env.push_back("CORVANEL_TEST_ALLOCATOR_WARMING=" + warming);

    const char* probe = CORVANEL_ALLOCATOR_PROBE;
    std::vector<std::string> argStrings{probe};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, probe, nullptr, nullptr, argv.data(), envp.data()) != 0) return {};
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::ifstream in(reportPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct StartCase {
    const char* what;
    std::optional<std::string> userTunables;
    bool restarts;  // when the system gives huge pages on request
};

TEST(AllocatorStart, AsksForHugePagesOnceAndPutsTheEnvironmentBack) {
    const bool onRequest = HugePagesOnRequest();
    const std::vector<StartCase> cases = {
        {"no tunables of the user's", std::nullopt, true},
        {"empty tunables", std::string(), true},
        {"the user's own tunables kept", "glibc.malloc.perturb=0", true},
        {"the user's hugetlb choice wins", "glibc.malloc.hugetlb=0", false},
    };
    // Arguments as a shell or a desktop launcher may pass them, the empty one last.
    const std::vector<std::string> args = {"--company", "Two Words", "caf\xc3\xa9", "a=b:c", ""};
    corvanel::test::TempDir dir;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string report = dir.File("report-" + std::to_string(&c - cases.data()));
        const std::vector<std::string> lines = StartReported(c.userTunables, args, report);
        ASSERT_FALSE(lines.empty()) << "the program did not start and report";

        const bool restarts = onRequest && c.restarts;
        const auto asSeen = [](const std::optional<std::string>& v) { return v ? "set:" + *v : std::string("unset"); };
        std::vector<std::string> expected = {
            "tunables=" + asSeen(c.userTunables),
            std::string("restarted=") + (restarts ? "yes" : "no"),
            "marker_left=no",
        };
        for (const std::string& a : args) expected.push_back("arg=" + a);
        EXPECT_EQ(lines, expected);
    }
}

// What the system handed over for a run's threads, in kB (nullopt: no report). Memory freed
// meanwhile can make it a little below zero.
std::optional<long> FreshKb(const std::string& how, const std::string& report) {
    const std::vector<std::string> lines = StartReported(std::nullopt, {}, report, how);
    if (lines.size() != 1 || lines[0].rfind("fresh_kb=", 0) != 0) return std::nullopt;
    return std::atol(lines[0].c_str() + 9);
}

// Warmed at start, the allocator gives a run's threads pages already touched, on every heap it
// keeps; cold, the system hands over (and zeroes) fresh ones. A program that ends while warming
// ends, and cleanly.
TEST(AllocatorStart, WarmingLeavesTouchedMemoryForTheRunsThreads) {
    corvanel::test::TempDir dir;
    // One thread first, then as many at once as there are heaps.
    for (const std::string run : {"", "-every"}) {
        SCOPED_TRACE(run.empty() ? "one thread" : "a thread on every heap");
        const std::optional<long> cold = FreshKb("cold" + run, dir.File("cold" + run));
        const std::optional<long> warm = FreshKb("warm" + run, dir.File("warm" + run));
        ASSERT_TRUE(cold) << "the cold program did not start and report";
        ASSERT_TRUE(warm) << "the warmed program did not start and report";
        if (*cold < 6 * 1024)
            GTEST_SKIP() << "this system hands a new thread no fresh memory to tell apart: " << *cold << " kB";
        EXPECT_LT(*warm, *cold / 4) << "cold " << *cold << " kB, warmed " << *warm << " kB";
    }

    // Ending, each warming thread finishes at most the 1 MB block it is touching, of the
    // several it would warm.
    const std::vector<std::string> ending = StartReported(std::nullopt, {}, dir.File("exit"), "exit");
    ASSERT_EQ(ending.size(), 2u) << "the program did not end cleanly";
    EXPECT_EQ(ending[0], "ending");
    const std::string touched = "touched_while_ending_kb=";
    ASSERT_EQ(ending[1].rfind(touched, 0), 0u) << ending[1];
    EXPECT_LE(std::atol(ending[1].c_str() + touched.size()), long(corvanel::AllocatorHeaps()) * 1024)
        << "the ending waited for the warming";
}

}  // namespace
