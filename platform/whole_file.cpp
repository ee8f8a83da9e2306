#include "platform/whole_file.hpp"

#include "platform/raw_io.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <atomic>
#include <chrono>
#include <fstream>
#else
#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace knapsack {

#ifdef _WIN32

// Windows has no device names to keep apart from files here, nor links a
// user makes by accident; a temporary file renamed over the path will do.
bool write_whole_file(const std::string& path, std::string_view text) {
    static std::atomic<unsigned> written{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string temporary =
        path + ".tmp-" + std::to_string(stamp) + "-" + std::to_string(written++);
    bool whole = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.close();
        whole = !file.fail();
    }
    std::error_code error;
    if (whole) {
        std::filesystem::rename(temporary, path, error);
        whole = !error;
    }
    if (!whole) {
        std::filesystem::remove(temporary, error);
    }
    return whole;
}

OutputPathProblem output_path_problem(const std::string& path) {
    std::error_code error;
    const std::filesystem::path target(path);
    if (std::filesystem::is_directory(target, error)) {
        return OutputPathProblem::is_folder;
    }
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, error)) {
        return OutputPathProblem::missing_folder;
    }
    return OutputPathProblem::none;
}

#else

namespace {

// A file descriptor closed when it goes, unless closed before and checked.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            (void)::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    int get() const { return fd_; }
    // A file system may report a failed write only here (NFS, a quota).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool write_all(int fd, std::string_view text) {
    return raw_io::write_all(fd, text.data(), text.size());
}

// The descriptor a name of the process's own open files stands for
// (/dev/stdout, /dev/fd/1, /proc/self/fd/1): written through as it is, since
// opening the name anew would start at the beginning of what it names, or
// replace the file the shell redirected to.
std::optional<int> own_descriptor(const std::string& path) {
    if (path == "/dev/stdin") {
        return 0;
    }
    if (path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.starts_with(prefix) && path.size() > prefix.size() &&
            path.find_first_not_of("0123456789", prefix.size()) == std::string::npos &&
            path.size() - prefix.size() < 10) {
            return std::stoi(path.substr(prefix.size()));
        }
    }
    return std::nullopt;
}

// Follows symbolic links to the name they end at, which may not exist yet
// (a link to a file still to be made). Gives up after as many as the system
// would follow.
std::string followed(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) {
            return path;
        }
        const std::filesystem::path to = std::filesystem::read_symlink(path, error);
        if (error) {
            return path;
        }
        path = (to.is_absolute() ? to : std::filesystem::path(path).parent_path() / to).string();
    }
    return path;
}

std::string folder_of(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool sync_folder(const std::string& folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

// Written where it stands, never replaced: a device, a pipe, a socket.
bool write_in_place(const std::string& path, std::string_view text) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    return fd.get() >= 0 && write_all(fd.get(), text) && fd.close();
}

// A temporary name beside `path` that fits the folder's limit on a name's
// length, whatever the length of the final name.
std::string temporary_template(const std::string& path, const std::string& folder) {
    long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (most <= 0) {
        most = NAME_MAX;
    }
    const std::string_view suffix = ".tmp-XXXXXX";
    const std::string base = std::filesystem::path(path).filename().string();
    const std::size_t room = static_cast<std::size_t>(most) - suffix.size() - 1;
    std::string name(1, '.');
    name.append(base, 0, std::min(base.size(), room));
    name.append(suffix);
    return (std::filesystem::path(folder) / name).string();
}

bool write_by_rename(const std::string& path, std::string_view text, const struct stat* existing) {
    const std::string folder = folder_of(path);
    std::string temporary = temporary_template(path, folder);
    Descriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) {
        return false;
    }
    // The mode a new file gets, or the one the replaced file had.
    mode_t mode = 0;
    if (existing != nullptr) {
        mode = existing->st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const bool whole = ::fchmod(fd.get(), mode) == 0 && write_all(fd.get(), text) &&
                       ::fsync(fd.get()) == 0 && fd.close() && sync_folder(folder) &&
                       ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!whole) {
        const int why = errno;
        (void)::unlink(temporary.c_str());
        errno = why;
        return false;
    }
    return sync_folder(folder);
}

} // namespace

bool write_whole_file(const std::string& path, std::string_view text) {
    if (const std::optional<int> fd = own_descriptor(path)) {
        return write_all(*fd, text);
    }
    const std::string target = followed(path);
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        return errno == ENOENT && write_by_rename(target, text, nullptr);
    }
    if (S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return S_ISREG(status.st_mode) ? write_by_rename(target, text, &status)
                                   : write_in_place(target, text);
}

OutputPathProblem output_path_problem(const std::string& path) {
    if (const std::optional<int> fd = own_descriptor(path)) {
        return ::fcntl(*fd, F_GETFD) == -1 ? OutputPathProblem::cannot_write
                                           : OutputPathProblem::none;
    }
    const std::string target = followed(path);
    const std::string folder = folder_of(target);
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            return OutputPathProblem::is_folder;
        }
        // A regular file is replaced through its folder; anything else is
        // written in place.
        const bool writable = ::access(target.c_str(), W_OK) == 0 &&
                              (!S_ISREG(status.st_mode) || ::access(folder.c_str(), W_OK) == 0);
        return writable ? OutputPathProblem::none : OutputPathProblem::cannot_write;
    }
    struct stat in {};
    if (::stat(folder.c_str(), &in) != 0 || !S_ISDIR(in.st_mode)) {
        return OutputPathProblem::missing_folder;
    }
    // Made and unmade: the one way to know that the name fits and the
    // folder takes it.
    Descriptor made(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (made.get() < 0) {
        return OutputPathProblem::cannot_write;
    }
    (void)::unlink(target.c_str());
    return OutputPathProblem::none;
}

#endif

} // namespace knapsack
