#pragma once

#include <optional>
#include <string_view>

namespace knapsack {

// How many CPUs this process may keep busy: those its affinity mask allows
// (taskset, a batch scheduler's binding), fewer where its control group's
// CPU quota allows less (a container given 2 CPUs of a large host); at least
// 1. The machine's core count, which ignores both, would share the CPUs
// between more threads than can run.
unsigned available_cpus();

// The CPUs a control group's quota allows, rounded up: from cgroup v2's
// cpu.max text ("200000 100000", or "max 100000" for none), or v1's quota and
// period in microseconds. None when there is no quota or the text is not one.
std::optional<unsigned> cpus_of_cpu_max(std::string_view cpu_max);
std::optional<unsigned> cpus_of_quota(long long quota_us, long long period_us);

} // namespace knapsack
