/*
 * Runs a study while appending each run's record to a file, continues such a file with --resume,
 * and merges the files of a study's parts into one delivered study. Every file is read through
 * read_records, which takes the first line as the study's header and each later line as a run of
 * that study, checked in full. run_recorded and merge_records differ in what the header must match
 * and in what they keep of each run. Runs are keyed by instance, variant and run number, so a run
 * found twice is counted once.
 */
#include "experiment/recorded_study.hpp"

#include "experiment/options.hpp"
#include "experiment/output_paths.hpp"
#include "experiment/records_file.hpp"
#include "experiment/with_progress.hpp"
#include "platform/fnv1a.hpp"
#include "platform/raw_io.hpp"
#include "platform/whole_file.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>

namespace knapsack {

namespace {

using TaskKey = std::tuple<std::size_t, std::size_t, int>; // instance, variant, run

// This is the key a run is known by in both the done set and the merge map. It matches the key
// built from a StudyTask's three fields.
TaskKey key_of(const TaskRecord& task) {
    return {task.record.instance, task.variant, task.record.run};
}

bool holds_records(const std::string& path) {
    // The error_code overloads keep a missing or unreadable path from throwing; such a path simply
    // holds no records.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) &&
           std::filesystem::file_size(path, error) > 0;
}

// The header and the runs of a records file; a torn last line dropped. A
// line that is no record, but for a torn last one, is refused: the file is
// not what it claims.
struct FileContents {
    RecordsHeader header;
    bool torn = false;
};

// on_header sees the header before any run is read, so a mismatch is refused without reading the
// rest of the file. each gets the raw line as well as the parsed run.
FileContents read_records(const std::string& path,
                          const std::function<void(const RecordsHeader&)>& on_header,
                          const std::function<void(std::string_view, TaskRecord&&)>& each) {
    std::optional<RecordsHeader> header;
    FileContents contents;
    try {
        // read_record_lines never passes on a torn last line, so that line is neither parsed nor
        // refused, only reported through torn.
        contents.torn = read_record_lines(path, [&](std::string_view line, std::size_t number) {
            try {
                if (number == 1) {
                    header = read_records_header(line);
                    on_header(*header);
                } else {
                    each(line, read_record_line(header->definition, line, header->version));
                }
            } catch (const RecordsError& error) {
                // A RecordsError is given the file and line number. A UsageError thrown by
                // on_header or each passes through unchanged.
                throw UsageError(path + ", linha " + std::to_string(number) + ": " + error.what());
            }
        });
    } catch (const std::system_error& error) {
        throw UsageError("nao foi possivel ler " + path + ": " +
                         system_error_text(error.code().value()));
    }
    // A file that is empty, or that holds only a torn first line, has no header.
    if (!header) {
        throw UsageError(path + ": vazio, sem o cabecalho de um estudo");
    }
    contents.header = std::move(*header);
    return contents;
}

std::string task_name(const StudyDefinition& definition, const StudyTask& task) {
    // Reads, for example, "instancia a, variante b, execucao 3", with the variant part only when
    // the study has variants.
    std::string name = "instancia " + definition.instances[task.instance].name;
    if (!definition.variants.empty()) {
        name += ", variante " + definition.variants[task.variant].name;
    }
    return name + ", execucao " + std::to_string(task.run);
}

// Returns whether the write succeeded; the callers below do not look at the result.
bool say(int fd, const std::string& text) {
    return raw_io::write_all(fd, text.data(), text.size());
}

} // namespace

void check_records_path(const std::string& path, bool resume) {
    // The records file goes through the same check as the study's outputs, as a plain file rather
    // than a folder.
    if (const auto why = output_paths_refusal({{"--records", path}})) {
        throw UsageError(*why);
    }
    // An existing empty file is not refused: it is taken over and gets the header.
    if (holds_records(path) && !resume) {
        throw UsageError("--records: " + path +
                         " ja tem registros; --resume continua o estudo dele, ou escolha outro "
                         "arquivo");
    }
}

RecordedRuns run_recorded(const StudyDefinition& definition, const ExperimentPlan& plan,
                          const Shard& shard, const std::string& path, bool resume) {
    RecordedRuns recorded;
    std::set<TaskKey> done;
    const std::string header = records_header(definition, shard);
    // With --resume but no file, or an empty one, the study starts fresh and writes its header.
    const bool continuing = resume && holds_records(path);
    // A file goes on in the version it was begun in, so that it reads as one.
    int version = kRecordsVersion;
    if (continuing) {
        // Our own header is read back so that its study identity is built the same way as the
        // file's, without the optima.
        const RecordsHeader ours = read_records_header(header);
        const auto same_study = [&](const RecordsHeader& theirs) {
            if (const std::string why = study_difference(theirs.study, ours.study); !why.empty()) {
                throw UsageError("--resume: " + path + " e de outro estudo: " + why);
            }
            if (theirs.shard.k != shard.k || theirs.shard.n != shard.n) {
                throw UsageError("--resume: " + path + " e da parte " +
                                 std::to_string(theirs.shard.k) + "/" +
                                 std::to_string(theirs.shard.n) + ", nao " +
                                 std::to_string(shard.k) + "/" + std::to_string(shard.n));
            }
            version = theirs.version;
        };
        read_records(path, same_study, [&](std::string_view, TaskRecord&& task) {
            // A run recorded twice in the file keeps its first record.
            if (done.insert(key_of(task)).second) {
                recorded.tasks.push_back(std::move(task));
            }
        });
        recorded.resumed = recorded.tasks.size();
    }
    std::vector<StudyTask> tasks;
    const std::vector<StudyTask> all =
        study_tasks(definition.instances.size(), definition.variants.size(), definition.runs);
    for (std::size_t k = 0; k < all.size(); ++k) {
        // Tasks are chosen by their index among all the study's tasks, and those already in the
        // file are left out.
        if (shard.owns(k) && done.count({all[k].instance, all[k].variant, all[k].run}) == 0) {
            tasks.push_back(all[k]);
        }
    }
    try {
        // The file is opened only after it has been read, so the resumed runs are counted before
        // any line is added. A system error from here on ends the study as a StudyFailure.
        RecordsAppender file(path); // cuts a torn last line first
        if (!continuing) {
            file.append(header);
        }
        with_progress(tasks.size(), [&](std::atomic<std::size_t>& finished) {
            run_tasks(definition.instances, plan, tasks, [&](TaskRecord&& task) {
                // Each record reaches the file before it joins the result and the progress count,
                // so a run counted as finished is already written and synced.
                file.append(record_line(definition, task, version));
                recorded.tasks.push_back(std::move(task));
                ++finished;
            });
        });
    } catch (const std::system_error& error) {
        throw StudyFailure("Nao foi possivel gravar " + path + ": " +
                           system_error_text(error.code().value()));
    }
    return recorded;
}

int merge_records(const std::vector<std::string>& files, const StudyOutputs& outputs,
                  bool partial) {
    // Every output is checked before any file is read, so a mistyped folder is found before a long
    // merge.
    if (const auto why = output_paths_refusal(output_paths(outputs))) {
        throw UsageError(*why);
    }
    std::optional<RecordsHeader> first;
    std::vector<TaskRecord> tasks;
    // Each run's record but for its seconds, by a hash of it: the text itself
    // would hold a second copy of every file in memory.
    std::map<TaskKey, std::uint64_t> seen;
    std::string notes;
    for (const std::string& file : files) {
        // The first file's header becomes the study. Each later header must have the same
        // identity, and its optima are merged into the first's by learn_optimum.
        const auto same_study = [&](const RecordsHeader& header) {
            if (!first) {
                first = header;
                return;
            }
            if (const std::string why = study_difference(header.study, first->study);
                !why.empty()) {
                std::string refusal = "merge: ";
                refusal += file;
                refusal += " e de outro estudo que ";
                refusal += files.front();
                refusal += ": ";
                refusal += why;
                throw UsageError(refusal);
            }
            try {
                learn_optimum(first->definition, header.definition);
            } catch (const RecordsError& error) {
                throw UsageError("merge: " + file + ": " + error.what());
            }
        };
        const FileContents contents =
            read_records(file, same_study, [&](std::string_view line, TaskRecord&& task) {
                // Two records of a run count as the same when they differ only in their timings
                // and check, which timeless takes out. A run found in two files then counts once.
                const std::uint64_t same = fnv1a(timeless(line));
                const auto [at, fresh] = seen.try_emplace(key_of(task), same);
                if (!fresh) {
                    if (at->second != same) {
                        throw UsageError("merge: dois registros diferentes da mesma execucao (" +
                                         file + ")");
                    }
                    return; // the same run recorded twice: once is enough
                }
                // Only the VNS's solution goes out again (--ioh): the others,
                // checked as they were read, need not stay in memory.
                task.record.methods[0].solution.clear();
                task.record.methods[1].solution.clear();
                tasks.push_back(std::move(task));
            });
        if (contents.torn) {
            notes += file + ": a ultima linha, cortada, foi descartada\n";
        }
    }
    // first is the first file's header, with every file's optima learned into it.
    const StudyDefinition& definition = first->definition;
    const std::vector<StudyTask> all =
        study_tasks(definition.instances.size(), definition.variants.size(), definition.runs);
    std::string missing;
    std::size_t missing_count = 0;
    // Runs are looked up in seen, which holds every key read, so a run kept once is never counted
    // missing.
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (seen.count({all[k].instance, all[k].variant, all[k].run}) == 0) {
            // At most 100 missing runs are named, each with its part under the first file's shard
            // count; the rest are only counted.
            if (++missing_count <= 100) {
                missing += "  " + task_name(definition, all[k]) + " (parte " +
                           std::to_string(Shard::of(k, first->shard.n)) + " de " +
                           std::to_string(first->shard.n) + ")\n";
            }
        }
    }
    // The notes on torn lines go out first, and are written even when nothing is missing.
    say(raw_io::kStandardError, notes);
    if (missing_count > 0) {
        say(raw_io::kStandardError,
            "merge: faltam " + std::to_string(missing_count) + " de " + std::to_string(all.size()) +
                " execucoes:\n" + missing +
                (missing_count > 100 ? "  e mais " + std::to_string(missing_count - 100) + "\n"
                                     : std::string()) +
                (partial ? "com --partial, o estudo do que ha:\n"
                         : "nada foi escrito; --partial faz o estudo do que ha\n"));
        if (!partial) {
            return 1;
        }
    }
    const std::vector<RunRecord> records = assemble_runs(
        definition.instances.size(), definition.variants.size(), definition.runs, std::move(tasks));
    const int status = deliver_study(std::move(first->definition.instances), definition.variants,
                                     definition.stop, records, outputs);
    // A partial merge still returns 1, so a missing run always shows in the status.
    return missing_count > 0 ? 1 : status;
}

} // namespace knapsack
