// Files written whole, and what the program may and may not replace.
#include "platform/available_cpus.hpp"
#include "platform/worker_threads.hpp"
#include "platform/whole_file.hpp"
#include "support/run_process.hpp"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace knapsack {
namespace {

using testing::read_file;
using testing::TempDir;

namespace fs = std::filesystem;

// True only when lstat succeeds and the entry itself, not a link's target, is a character device;
// a missing path gives false rather than an error.
bool is_character_device(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

// The mode is set to 0640 before the rewrite, so finding owner read, owner write and group read
// afterwards shows that the new content took the old file's mode and not a default one.
TEST(WholeFile, ReplacesARegularFileWholeKeepingItsModeAndLeavesNoTemporary) {
    TempDir dir;
    const fs::path file = dir.path() / "runs.csv";
    dir.write("runs.csv", "old");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(write_whole_file(file.string(), "new\n"));
    EXPECT_EQ(read_file(file), "new\n");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A name as long as the file system allows still gets its temporary beside it.
    const std::string longest(255, 'n');
    // With 255 bytes the target name is already at the limit, so the temporary cannot carry a
    // longer name of its own, yet the write must still succeed.
    ASSERT_TRUE(write_whole_file((dir.path() / longest).string(), "x"));
    EXPECT_EQ(read_file(dir.path() / longest), "x");
    // Only runs.csv and the 255-byte file should remain, so any leftover temporary would push the
    // count past 2.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2U) << "no temporary file left behind";
}

TEST(WholeFile, WritesThroughLinksAndIntoDevicesAndPipesWithoutReplacingThem) {
    TempDir dir;
    // A link, to a file there or still to be made, is written through.
    fs::create_symlink("plots.svg", dir.path() / "link.svg");
    // The link was made while plots.svg did not exist, so this write must create the link's target
    // and leave the link itself in place.
    ASSERT_TRUE(write_whole_file((dir.path() / "link.svg").string(), "<svg/>"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.svg"));
    EXPECT_EQ(read_file(dir.path() / "plots.svg"), "<svg/>");

    const std::string null = (dir.path() / "null").string();
    const std::string full = (dir.path() / "full").string();
    // Both nodes must be made for the test to go on; the first non-empty reason, from either node,
    // skips the rest.
    std::string why = testing::why_no_device_node(null, 3);
    why = why.empty() ? testing::why_no_device_node(full, 7) : why;
    if (!why.empty()) {
        GTEST_SKIP() << why;
    }
    EXPECT_TRUE(write_whole_file(null, "gone"));
    EXPECT_TRUE(is_character_device(null));
    // errno is cleared first so the ENOSPC check reads what the failing write left, not an earlier
    // value.
    errno = 0;
    EXPECT_FALSE(write_whole_file(full, "never fits"));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(is_character_device(full)) << "a device stays a device";
    // A device that just refused a write is still judged an acceptable output path.
    EXPECT_EQ(output_path_problem(full), OutputPathProblem::none);

    // A pipe and a descriptor of the process's own are written in place.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The pipe's write end is reached by its /dev/fd name; closing that end afterwards leaves the
    // 7 bytes of "through" for the read.
    EXPECT_TRUE(write_whole_file("/dev/fd/" + std::to_string(ends[1]), "through"));
    ::close(ends[1]);
    // The buffer is zeroed and larger than the 7 bytes read, so the string built from it stops at
    // the first zero after them.
    char got[16] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 7);
    EXPECT_EQ(std::string(got), "through");
    ::close(ends[0]);
}

// The checks only classify paths and create nothing: a new name in an existing folder passes, a
// missing parent, the folder itself and a 300-byte name each get their own problem, and
// /dev/stdout passes.
TEST(WholeFile, APathIsJudgedBeforeAnythingIsComputed) {
    TempDir dir;
    EXPECT_EQ(output_path_problem((dir.path() / "new.csv").string()), OutputPathProblem::none);
    EXPECT_FALSE(fs::exists(dir.path() / "new.csv")) << "the check leaves nothing behind";
    EXPECT_EQ(output_path_problem((dir.path() / "no/new.csv").string()),
              OutputPathProblem::missing_folder);
    EXPECT_EQ(output_path_problem(dir.path().string()), OutputPathProblem::is_folder);
    EXPECT_EQ(output_path_problem((dir.path() / std::string(300, 'n')).string()),
              OutputPathProblem::cannot_write);
    EXPECT_EQ(output_path_problem("/dev/stdout"), OutputPathProblem::none);
}

// cpus_of_cpu_max reads "quota period": 200000/100000 gives 2, 150000/100000 is 1.5 rounded up to
// 2, and 5000/100000 still gives 1. "max" or unparsable text gives none, as does a negative quota.
TEST(AvailableCpus, TheAffinityMaskAndTheQuotaBoundTheCount) {
    EXPECT_EQ(cpus_of_cpu_max("max 100000"), std::nullopt);
    EXPECT_EQ(cpus_of_cpu_max("200000 100000"), 2U);
    EXPECT_EQ(cpus_of_cpu_max("150000 100000"), 2U) << "a part of a CPU is one more";
    EXPECT_EQ(cpus_of_cpu_max("5000 100000"), 1U);
    EXPECT_EQ(cpus_of_cpu_max("junk"), std::nullopt);
    EXPECT_EQ(cpus_of_quota(-1, 100000), std::nullopt);
    EXPECT_EQ(cpus_of_quota(400000, 100000), 4U);

    // The mask is the calling thread's: one thread bound to one CPU sees 1.
    unsigned seen = 0;
    // The mask is changed only in a separate thread, so the test's own thread keeps its affinity.
    // It pins to the current CPU, or CPU 0 if sched_getcpu fails; if sched_setaffinity fails, seen
    // stays 0 and the check fails.
    std::thread bound([&seen] {
        cpu_set_t one;
        CPU_ZERO(&one);
        const int here = sched_getcpu();
        CPU_SET(static_cast<std::size_t>(here < 0 ? 0 : here), &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) {
            seen = available_cpus();
        }
    });
    bound.join();
    EXPECT_EQ(seen, 1U);
    EXPECT_GE(available_cpus(), 1U);
}

// Each of the 3 workers counts itself only if SIGINT and SIGTERM are both blocked in its own mask.
// The inner block's end destroys the workers and joins them before the counts are read.
TEST(WorkerThreads, WorkersLeaveTheSignalsToTheThreadThatStartedThem) {
    std::atomic<int> blocked{0};
    std::atomic<int> ran{0};
    {
        const WorkerThreads workers(3, [&] {
            sigset_t mask;
            ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
            blocked += sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGTERM) == 1 ? 1 : 0;
            ++ran;
        });
        EXPECT_EQ(workers.started(), 3U);
    }
    EXPECT_EQ(ran.load(), 3) << "joined when they go";
    EXPECT_EQ(blocked.load(), 3);
    // A null new set makes pthread_sigmask only report the current mask.
    sigset_t mine;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &mine);
    EXPECT_EQ(sigismember(&mine, SIGINT), 0) << "the starting thread keeps handling them";
}

} // namespace
} // namespace knapsack
