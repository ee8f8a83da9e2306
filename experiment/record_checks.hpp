#pragma once

#include "experiment/records_format.hpp"

namespace knapsack {

// Holds a record read from a file to its study, so that a changed record is
// refused even where no checksum guards it (files of version 1): its seed is
// the one the study gives that run; its random start is the one that seed
// draws; every method's F is the evaluation of its solution on the study's
// instance, within the limits and at most the instance's optimum or bound;
// the VND starts from the random start and the VNS from the VND, neither
// losing ground; the VNS's improvements rise, in the order of their cycles
// and seconds, and end at its F; its cycles to the best are those completed
// before its last improvement, within the cycles it ran, which are its stop's
// when the stop counts cycles. Throws RecordsError saying what does not agree.
void check_record(const StudyDefinition& definition, const TaskRecord& task);

} // namespace knapsack
