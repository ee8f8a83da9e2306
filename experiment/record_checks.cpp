/*
 * Checks one run read back from a records file against the study it belongs to, throwing
 * RecordsError at the first disagreement. check_record first tests each method's solution, F and
 * times in the order random start, VND, VNS, and then redraws the random start from the run's seed
 * and compares it. Last, it replays the VNS's improvements from the VND's result to see that they
 * end where the VNS ended, after the right cycles and seconds.
 */
#include "experiment/record_checks.hpp"

#include "model/random.hpp"
#include "platform/vlq.hpp"

#include <array>
#include <cmath>
#include <optional>

namespace knapsack {

namespace {

[[noreturn]] void refuse(const std::string& why) {
    throw RecordsError(why);
}

// Slots 0, 1 and 2 are the random start, the VND and the VNS, the order of a record's methods.
// at() throws for any other slot.
const char* name_of(std::size_t slot) {
    static constexpr std::array<const char*, 3> kNames = {"da solucao aleatoria", "do VND",
                                                          "do VNS"};
    return kNames.at(slot);
}

// The method's solution, checked against the instance and its own F.
Quantities checked_solution(const Instance& instance, const MethodResult& result,
                            std::size_t slot) {
    // The solution is held as Base64 VLQ text. A text that does not decode gives no quantities and
    // is refused like one of the wrong length.
    const std::optional<Quantities> quantities = from_vlq(result.solution);
    if (!quantities || quantities->size() != instance.limits.size()) {
        refuse(std::string("a solucao ") + name_of(slot) + " nao tem um valor por item");
    }
    for (std::size_t i = 0; i < quantities->size(); ++i) {
        if ((*quantities)[i] < 0 || (*quantities)[i] > instance.limits[i]) {
            refuse(std::string("a solucao ") + name_of(slot) + " passa dos limites no item " +
                   std::to_string(i));
        }
    }
    const Solution solution(instance, *quantities);
    // F is recomputed from the quantities, so a record whose F was changed alone does not pass.
    if (solution.objective() != result.F) {
        refuse(std::string("o F ") + name_of(slot) + ", " + std::to_string(result.F) +
               ", nao e o da sua solucao, " + std::to_string(solution.objective()));
    }
    return *quantities;
}

bool plain_seconds(double seconds) {
    // NaN and the infinities fail isfinite, so they are refused along with negative values.
    return std::isfinite(seconds) && seconds >= 0;
}

} // namespace

void check_record(const StudyDefinition& definition, const TaskRecord& task) {
    const RunRecord& record = task.record;
    const ExperimentInstance& study_instance = definition.instances.at(record.instance);
    const Instance& instance = study_instance.instance;
    if (record.seed != run_seed(definition.seed, study_instance.name, record.run)) {
        refuse("a semente " + std::to_string(record.seed) + " nao e a que o estudo da a execucao " +
               std::to_string(record.run));
    }
    if (record.methods.size() != 3) {
        refuse("uma execucao sem os seus tres metodos");
    }
    // The same seed gives the same draw, so the random start is regenerated as the run drew it. It
    // is compared only after all three methods pass their own checks.
    Rng rng(record.seed);
    const Solution drawn = random_solution(rng, instance);
    for (std::size_t slot = 0; slot < 3; ++slot) {
        const MethodResult& result = record.methods[slot];
        checked_solution(instance, result, slot);
        if (result.F > study_instance.optimum) {
            refuse(std::string("o F ") + name_of(slot) + " passa do otimo da instancia, " +
                   std::to_string(study_instance.optimum));
        }
        if (!plain_seconds(result.seconds_to_best) || !plain_seconds(result.seconds_at_end) ||
            result.seconds_to_best > result.seconds_at_end) {
            refuse(std::string("os segundos ") + name_of(slot) + " nao sao os de um relogio");
        }
        // Only the VNS runs cycles, so the random start and the VND must report zero for both
        // counts.
        if (slot < 2 && (result.cycles_to_best != 0 || result.cycles_run != 0)) {
            refuse(std::string("ciclos ") + name_of(slot) + ", que nao roda ciclos");
        }
    }
    if (record.methods[0].solution != vlq(drawn.quantities())) {
        refuse("a solucao aleatoria nao e a que a semente sorteia");
    }
    const MethodResult& vnd_result = record.methods[1];
    const MethodResult& vns_result = record.methods[2];
    if (vnd_result.F < record.methods[0].F || vns_result.F < vnd_result.F) {
        refuse("um metodo termina pior do que comecou");
    }
    if (!plain_seconds(record.seconds)) {
        refuse("os segundos da execucao nao sao os de um relogio");
    }
    // The VNS: its improvements and cycles.
    const Variant* variant =
        definition.variants.empty() ? nullptr : &definition.variants.at(task.variant);
    // A variant's own stop wins over the study's. With no variants, or a variant without a stop,
    // the study's stop applies.
    const VnsStop stop = variant != nullptr && variant->stop ? *variant->stop : definition.stop;
    // A stop that counts cycles must be met exactly, while a stop by time only needs at least one
    // cycle.
    if (stop.limits_cycles() ? vns_result.cycles_run != stop.cycles() : vns_result.cycles_run < 1) {
        refuse("o VNS rodou " + std::to_string(vns_result.cycles_run) +
               " ciclos, nao os da sua parada");
    }
    // The replay starts where the VNS started: at the VND's F and end time, in cycle 1. Each
    // improvement must raise F strictly, never go back in cycle or seconds, and stay within the
    // VNS's cycles and end time.
    std::int64_t F = vnd_result.F;
    std::int64_t cycle = 1;
    double seconds = vnd_result.seconds_at_end;
    for (const Improvement& found : record.improvements) {
        if (found.F <= F || found.cycle < cycle || found.cycle > vns_result.cycles_run ||
            !plain_seconds(found.seconds) || found.seconds < seconds ||
            found.seconds > vns_result.seconds_at_end) {
            refuse("as melhoras do VNS nao sobem em F, ciclo e segundos");
        }
        F = found.F;
        cycle = found.cycle;
        seconds = found.seconds;
    }
    if (F != vns_result.F) {
        refuse("as melhoras do VNS terminam em " + std::to_string(F) + ", nao no seu F, " +
               std::to_string(vns_result.F));
    }
    // The cycles before the best are those before the cycle of the last improvement: improvements
    // in cycles 2 and 5 mean 4. With no improvement, the best is the VND's result, reached after 0
    // cycles.
    const std::int64_t before_best = record.improvements.empty() ? 0 : cycle - 1;
    if (vns_result.cycles_to_best != before_best) {
        refuse("o VNS chegou ao seu melhor apos " + std::to_string(before_best) + " ciclos, nao " +
               std::to_string(vns_result.cycles_to_best));
    }
    if (vns_result.seconds_to_best !=
        (record.improvements.empty() ? vnd_result.seconds_at_end : seconds)) {
        refuse("os segundos ate o melhor do VNS nao sao os da sua ultima melhora");
    }
    // With no improvement, F stayed at the VND's, so the VNS's F already had to equal it; its
    // solution must be the same too.
    if (record.improvements.empty() && vns_result.solution != vnd_result.solution) {
        refuse("o VNS mudou a solucao do VND sem melhora");
    }
}

} // namespace knapsack
