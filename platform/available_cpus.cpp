/*
 * Works out how many CPUs the process may keep busy: it starts from the hardware thread count,
 * narrows it to the affinity mask on Linux, then to the least control group CPU quota found on the
 * way from the process's group up to the root. quota_cpus reads /proc/self/cgroup and, for a v2
 * line, reads cpu.max at each level; for a v1 line naming the cpu controller it reads the quota
 * and period files. Both kinds go through cpus_of_quota, which rounds up. The result is at least
 * 1.
 */
#include "platform/available_cpus.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace knapsack {

namespace {

// Takes the whole text as a signed integer: leftover characters such as a trailing blank, or a
// value out of range, give none.
std::optional<long long> number_of(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

#ifdef __linux__

std::optional<std::string> first_line(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) {
        return std::nullopt;
    }
    return line;
}

unsigned affinity_cpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Pid 0 asks about the calling thread; 0 on failure tells available_cpus to keep its count.
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return 0;
    }
    return static_cast<unsigned>(CPU_COUNT(&set));
}

// The least quota on the way from the process's group up to the root: a
// limit set on a parent binds its children too.
template <typename Quota>
std::optional<unsigned> least_quota(const std::string& root, std::string group,
                                    const Quota& quota_at) {
    std::optional<unsigned> least;
    for (;;) {
        if (const std::optional<unsigned> cpus = quota_at(root + group)) {
            least = least ? std::min(*least, *cpus) : *cpus;
        }
        // For group "/a/b" quotas are read at root/a/b, root/a, then root itself once the group is
        // empty.
        if (group.empty() || group == "/") {
            return least;
        }
        group.erase(group.rfind('/'));
    }
}

std::optional<unsigned> quota_cpus() {
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        // "0::/path" for cgroup v2; "N:cpu,cpuacct:/path" for v1's CPU controller.
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string group = line.substr(second + 1);
        // An empty controllers field marks the v2 hierarchy, whose answer is final even when no
        // level sets a quota.
        if (controllers.empty()) {
            return least_quota("/sys/fs/cgroup", group,
                               [](const std::string& at) -> std::optional<unsigned> {
                                   const auto text = first_line(at + "/cpu.max");
                                   return text ? cpus_of_cpu_max(*text) : std::nullopt;
                               });
        }
        std::istringstream names(controllers);
        std::string name;
        while (std::getline(names, name, ',')) {
            if (name != "cpu") {
                continue;
            }
            // v1 mounts the controller under either name; the first mount that yields a quota
            // wins.
            for (const char* mount : {"/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpu"}) {
                const auto cpus =
                    least_quota(mount, group, [](const std::string& at) -> std::optional<unsigned> {
                        const auto quota = first_line(at + "/cpu.cfs_quota_us");
                        const auto period = first_line(at + "/cpu.cfs_period_us");
                        if (!quota || !period) {
                            return std::nullopt;
                        }
                        const auto q = number_of(*quota);
                        const auto p = number_of(*period);
                        return q && p ? cpus_of_quota(*q, *p) : std::nullopt;
                    });
                if (cpus) {
                    return cpus;
                }
            }
        }
    }
    return std::nullopt;
}

#endif

} // namespace

std::optional<unsigned> cpus_of_quota(long long quota_us, long long period_us) {
    // v1 writes -1 for no quota; a zero or negative period is likewise no limit.
    if (quota_us <= 0 || period_us <= 0) {
        return std::nullopt; // -1: no quota
    }
    // Rounded up: quota 150000 and period 100000 give (150000 + 99999) / 100000 = 2; a quota under
    // one period still counts as 1.
    return static_cast<unsigned>(std::max(1LL, (quota_us + period_us - 1) / period_us));
}

std::optional<unsigned> cpus_of_cpu_max(std::string_view cpu_max) {
    // The text is "quota period"; "max 100000" fails number_of on "max" and so gives none.
    const std::size_t blank = cpu_max.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    const auto quota = number_of(cpu_max.substr(0, blank));
    const auto period = number_of(cpu_max.substr(blank + 1));
    return quota && period ? cpus_of_quota(*quota, *period) : std::nullopt; // "max": none
}

unsigned available_cpus() {
    unsigned cpus = std::thread::hardware_concurrency();
#ifdef __linux__
    if (const unsigned allowed = affinity_cpus(); allowed > 0) {
        cpus = allowed;
    }
    if (const std::optional<unsigned> quota = quota_cpus()) {
        // A hardware count of 0 means unknown, so the quota alone decides.
        cpus = std::min(cpus == 0 ? *quota : cpus, *quota);
    }
#endif
    return std::max(cpus, 1U);
}

} // namespace knapsack
