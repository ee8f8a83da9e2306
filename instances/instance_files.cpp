/*
 * Writes an instance's weights, profits and limits as three text files, one decimal value per
 * line, each line ending in a newline.
 */
#include "instances/instance_files.hpp"

#include "model/loader.hpp"
#include "platform/whole_file.hpp"

#include <vector>

namespace knapsack {

namespace {

bool write_values(const std::string& path, const std::vector<std::int64_t>& values) {
    std::string text;
    for (const std::int64_t v : values) {
        text += std::to_string(v) + '\n';
    }
    return write_whole_file(path, text);
}

} // namespace

bool save_instance(const Instance& instance, const std::string& directory) {
    // The && stops at the first file that fails, leaving the later files unwritten.
    const std::string dir = directory.empty() ? "" : directory + "/";
    return write_values(dir + kWeightsFile, instance.weights) &&
           write_values(dir + kProfitsFile, instance.profits) &&
           write_values(dir + kLimitsFile, instance.limits);
}

} // namespace knapsack
