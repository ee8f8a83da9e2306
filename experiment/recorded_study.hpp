#pragma once

#include "experiment/records_format.hpp"
#include "experiment/shard.hpp"
#include "experiment/study_outputs.hpp"
#include "quality/study_tasks.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace knapsack {

// A study that cannot go on (a records file that refuses a line): what() says
// why, and the program ends with status 1.
class StudyFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Whether `path` can take a study's records; asked before anything runs.
// A file that holds records already is continued only with --resume, never
// replaced. Throws UsageError.
void check_records_path(const std::string& path, bool resume);

struct RecordedRuns {
    std::vector<TaskRecord> tasks; // every run of the study the file now holds
    std::size_t resumed = 0;       // of which were there before
};

// Runs the tasks of the study that `shard` owns, less, with `resume`, those
// the file at `path` holds already (a file of another study, or of another
// shard, is refused with UsageError naming the difference), appending each
// run's record to the file as it ends.
RecordedRuns run_recorded(const StudyDefinition& definition, const ExperimentPlan& plan,
                          const Shard& shard, const std::string& path, bool resume);

// The study whose runs the records `files` hold, delivered as a whole run of
// it would be (deliver_study). Files of different studies, or two different
// records of one run, are refused with UsageError before anything is written.
// Missing runs are named on standard error, with the part they belong to;
// then nothing is written unless `partial`, and the status is 1.
int merge_records(const std::vector<std::string>& files, const StudyOutputs& outputs, bool partial);

} // namespace knapsack
