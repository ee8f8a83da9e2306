#pragma once

#include <string>
#include <string_view>

namespace knapsack {

// Writes `text` as the file `path`, whole or not at all, and false when it
// fails (errno saying why). A regular file, or a name not yet taken, is
// written into a temporary file beside it, synced, and renamed over the
// path, so that a reader never finds a part of it and a failure leaves
// nothing behind. Anything else the path names is written in place, never
// replaced: a device (/dev/null), a pipe, standard output (/dev/stdout,
// /dev/fd/N). A symbolic link is followed to what it names.
bool write_whole_file(const std::string& path, std::string_view text);

// What would stop write_whole_file from writing `path`, asked before a long
// computation so that its results are not lost for a mistyped name.
enum class OutputPathProblem {
    none,
    missing_folder, // the folder it would be in does not exist
    is_folder,
    cannot_write, // cannot be created or written (errno says why)
};
OutputPathProblem output_path_problem(const std::string& path);

} // namespace knapsack
