// Reading a large instance file: 100 instances of 10,000 items each in the
// bounded format, written at random into a fresh temporary folder (or FOLDER,
// where it stays), read by read_instance_file, timed on the wall clock;
// beside it, the same file read through a buffer of the same size doing
// nothing with it, as `cat FILE > /dev/null` does. Each is timed from the
// disk (the file's pages dropped from the page cache first, this file's
// alone) and again from the cache. The reader should keep up with the disk,
// and its peak resident memory should be what the instances hold (about 24
// MB of integers) and little more: no copy of the file.
//   build/release/bench/instance_file_bench [INSTANCES [ITEMS [FOLDER]]]
#include "instances/instance_file_reader.hpp"
#include "platform/raw_io.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Written a piece at a time, so that writing costs no more memory than reading.
void write_file(const std::string& path, long instances, long items) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::mt19937_64 rng(2026);
    // Weights light enough that the heaviest load squared, a sum the searches
    // form, stays in 64 bits; the capacity about half the heaviest load.
    std::uniform_int_distribution<std::int64_t> profit(1, 1'000'000);
    std::uniform_int_distribution<std::int64_t> weight(1, 10'000);
    std::uniform_int_distribution<std::int64_t> limit(1, 10);
    std::string text;
    for (long k = 0; k < instances; ++k) {
        text += "# instance " + std::to_string(k + 1) + "\n" + std::to_string(items) + " " +
                std::to_string(items * 27'500) + "\n";
        for (long i = 0; i < items; ++i) {
            text += std::to_string(profit(rng)) + " " + std::to_string(weight(rng)) + " " +
                    std::to_string(limit(rng)) + "\n";
        }
        if (!knapsack::raw_io::write_all(fd, text.data(), text.size())) {
            std::perror(path.c_str());
            std::exit(1);
        }
        text.clear();
    }
    if (::fsync(fd) != 0) {
        std::perror(path.c_str());
    }
    ::close(fd);
}

// Drops the file's pages from the page cache, so that the next read comes
// from the disk; written back before (fsync), they can go.
void evict(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

double plain_read_seconds(const std::string& path) {
    const Clock::time_point start = Clock::now();
    const knapsack::raw_io::InputFile file(path.c_str());
    std::vector<char> buffer(std::size_t{1} << 20);
    while (file.read(buffer) > 0) {
    }
    return seconds_since(start);
}

} // namespace

int main(int argc, char** argv) {
    const long instances = argc > 1 ? std::atol(argv[1]) : 100;
    const long items = argc > 2 ? std::atol(argv[2]) : 10'000;
    const bool keep = argc > 3;
    std::string folder =
        keep ? argv[3] : (std::filesystem::temp_directory_path() / "instance-file-bench-XXXXXX").string();
    if (!keep && ::mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string path = folder + "/instances.txt";
    write_file(path, instances, items);
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    const double before_mb = peak_rss_mb();
    std::printf("file: %ld instances of %ld items, %.1f MB\n", instances, items, mb);

    for (const char* from : {"disk", "cache"}) {
        if (std::string(from) == "disk") {
            evict(path);
        }
        const double plain = plain_read_seconds(path);
        if (std::string(from) == "disk") {
            evict(path);
        }
        const Clock::time_point start = Clock::now();
        std::size_t count = 0;
        try {
            count = knapsack::read_instance_file(path).size();
        } catch (const knapsack::InstanceFileError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        const double reading = seconds_since(start);
        std::printf("from the %s: plain read %.3f s (%.0f MB/s), read_instance_file %.3f s "
                    "(%.0f MB/s, %zu instances)\n",
                    from, plain, mb / plain, reading, mb / reading, count);
    }
    std::printf("peak RSS: %.1f MB (%.1f MB before reading)\n", peak_rss_mb(), before_mb);
    if (!keep) {
        std::filesystem::remove_all(folder);
    }
}
