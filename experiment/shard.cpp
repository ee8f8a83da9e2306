/*
 * Turns the --shard value into a Shard, either by parsing "K/N" directly or, for "slurm", by
 * reading the Slurm job-array variables through the given Environment lookup. Whichever path is
 * taken, any malformed or out-of-range value ends in a UsageError whose message starts with
 * "--shard ". For Slurm, the task's place within MIN..MAX becomes K and the array's span becomes
 * N.
 */
#include "experiment/shard.hpp"

#include "experiment/options.hpp"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace knapsack {

namespace {

// Upper limit on N for both "K/N" and slurm; larger counts are refused.
constexpr std::size_t kMostShards = 1'000'000;

// The whole text must be one integer: an empty text, trailing characters ("3x"), a leading '+' or
// space, or a value past long long all give nullopt.
std::optional<long long> whole(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

[[noreturn]] void refuse(const std::string& why) {
    throw UsageError("--shard " + why);
}

Shard from_slurm(const Environment& environment) {
    // An absent variable yields nullopt, but one that is set and not an integer is refused at once
    // rather than treated as absent.
    const auto number = [&](const char* name) -> std::optional<long long> {
        const std::optional<std::string> text = environment(name);
        if (!text) {
            return std::nullopt;
        }
        const std::optional<long long> value = whole(*text);
        if (!value) {
            refuse("slurm: " + std::string(name) + " nao e um numero inteiro: \"" + *text + "\"");
        }
        return value;
    };
    const auto id = number("SLURM_ARRAY_TASK_ID");
    const auto min = number("SLURM_ARRAY_TASK_MIN");
    const auto max = number("SLURM_ARRAY_TASK_MAX");
    if (!id || !min || !max) {
        refuse("slurm: fora de um job array do Slurm (SLURM_ARRAY_TASK_ID, _MIN e _MAX "
               "ausentes); submeta com sbatch --array=1-N");
    }
    // STEP may be unset; only an explicit step other than 1 is refused.
    if (const auto step = number("SLURM_ARRAY_TASK_STEP"); step && *step != 1) {
        refuse("slurm: o job array tem passo " + std::to_string(*step) +
               "; cada parte precisa de um numero, de --array=1-N ou 0-(N-1)");
    }
    // For --array=1-4 MIN is 1 and MAX is 4, so span is 4; with COUNT unset it is taken as the
    // span, and a list such as 1,3,5 gives span 5 but COUNT 3, so it is refused.
    const long long span = *max - *min + 1;
    const long long count = number("SLURM_ARRAY_TASK_COUNT").value_or(span);
    if (count != span || *id < *min || *id > *max) {
        refuse("slurm: o job array nao e continuo (" + std::to_string(count) + " tarefas de " +
               std::to_string(*min) + " a " + std::to_string(*max) +
               "); submeta com --array=1-N ou 0-(N-1)");
    }
    if (span > static_cast<long long>(kMostShards)) {
        refuse("slurm: partes demais (" + std::to_string(span) + ")");
    }
    // With MIN 0, MAX 3 and ID 3 this is part 4 of 4; with MIN 1 and ID 1, part 1.
    return {static_cast<std::size_t>(*id - *min + 1), static_cast<std::size_t>(span)};
}

} // namespace

Shard shard_of(std::string_view text, const Environment& environment) {
    if (text == "slurm") {
        return from_slurm(environment);
    }
    const std::size_t slash = text.find('/');
    const auto k = slash == std::string_view::npos ? std::nullopt : whole(text.substr(0, slash));
    const auto n = slash == std::string_view::npos ? std::nullopt : whole(text.substr(slash + 1));
    // The checks short-circuit, so k and n are dereferenced only after both are known to hold
    // values. "2/3" gives part 2 of 3; "0/3", "4/3" and "3" are refused.
    if (!k || !n || *n < 1 || *n > static_cast<long long>(kMostShards) || *k < 1 || *k > *n) {
        refuse("espera K/N, a parte K de N com 1 <= K <= N, ou slurm, nao \"" + std::string(text) +
               "\"");
    }
    return {static_cast<std::size_t>(*k), static_cast<std::size_t>(*n)};
}

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

} // namespace knapsack
