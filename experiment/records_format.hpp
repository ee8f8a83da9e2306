#pragma once

#include "experiment/shard.hpp"
#include "quality/experiment.hpp"
#include "quality/study_tasks.hpp"
#include "quality/variant.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace knapsack {

// A study's records file (JSON Lines, documented in docs/records-format.md):
// a first line naming the program, the study's definition and the shard that
// wrote it, then a line per run of one instance with one variant, written as
// the run ends. Version 2 ends every line with its checksum and writes
// solutions and the instances' data as Base64 VLQ; version 1 files (no
// checksum, every number a JSON number) are still read, and continued as
// version 1. Either way every record read is held to its study (see
// record_checks.hpp) before it is taken.

inline constexpr int kRecordsVersion = 2;

// Everything a study's runs depend on: shards of one study, however cut,
// share it, and a file of another study is told apart by it.
struct StudyDefinition {
    std::vector<ExperimentInstance> instances;
    std::vector<Variant> variants; // none: the menu's settings alone
    std::vector<int> runs;
    VnsStop stop = VnsStop::after_seconds(1.0);
    std::uint32_t seed = 1000;
};

// A records file that is not one, or not of a version this program reads, or
// a line that lies; what() says what is wrong in the program's words.
class RecordsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The first line of a file of the current version, without its line break.
std::string records_header(const StudyDefinition& definition, const Shard& shard);

struct RecordsHeader {
    StudyDefinition definition;
    // The definition as the current version writes it, to compare by: files
    // of one study compare equal whatever version each was written in, and
    // whatever each part made of the optimum under its time limit.
    std::string study;
    Shard shard;
    int version = kRecordsVersion;
};

// Reads a first line. Throws RecordsError.
RecordsHeader read_records_header(std::string_view line);

// What a part of the study knows of each instance's optimum, taken into
// `study`: a proven optimum over a bound, the lower of two bounds. Throws
// RecordsError when the two prove different optima.
void learn_optimum(StudyDefinition& study, const StudyDefinition& other);

// Where two studies differ, in a line that names the first field that does
// ("o numero de execucoes: 30 no arquivo, 20 aqui"); empty when they are one.
std::string study_difference(const std::string& file_study, const std::string& this_study);

// A run's line in `version`, without its line break.
std::string record_line(const StudyDefinition& definition, const TaskRecord& task,
                        int version = kRecordsVersion);

// Reads a run's line of a file of `definition` written in `version`, and
// holds it to its study. Throws RecordsError.
TaskRecord read_record_line(const StudyDefinition& definition, std::string_view line,
                            int version = kRecordsVersion);

// A run's line without what the clock gave it (its seconds), to tell a run
// recorded twice from two different runs of one task.
std::string timeless(std::string_view line);

} // namespace knapsack
