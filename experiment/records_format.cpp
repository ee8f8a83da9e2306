/*
 * Turns a study's definition and its runs into the JSON lines of a records file, and back. The
 * header line holds the whole study (instances with their data and a fingerprint, variants, runs,
 * stop and seed) and the shard. Each later line is one run with its three methods in order; in
 * version 2 the VND's and VNS's solutions are written as changes from the method before. Reading
 * checks the format, version and check, rebuilds the study, and then holds every run to it with
 * check_record. identity and study_difference compare two studies without their optima, and
 * learn_optimum merges the optima of two headers.
 */
#include "experiment/records_format.hpp"

#include "experiment/line_check.hpp"
#include "experiment/record_checks.hpp"
#include "model/evaluation.hpp"
#include "model/random.hpp"
#include "platform/fnv1a.hpp"
#include "platform/vlq.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#ifndef KNAPSACK_VERSION
// A build that defines no version names the program "knapsack-experiment unknown" in its headers.
#define KNAPSACK_VERSION "unknown"
#endif

namespace knapsack {

namespace {

using Json = nlohmann::ordered_json;

// This is the header's "format" value; read_records_header refuses any line without it.
constexpr const char* kFormat = "knapsack-experiment records";

// FNV-1a over the instance's numbers: two instances of one name but other
// data are two studies.
std::string fingerprint(const Instance& instance) {
    // fnv1a("") gives the hash's starting value. Each number is hashed in decimal with a space
    // after it, and each list's size comes before its items, so weights [1, 2] with profits [3]
    // hash apart from weights [1] with profits [2, 3].
    std::uint64_t hash = fnv1a("");
    const auto add = [&hash](std::int64_t value) {
        hash = fnv1a(std::to_string(value) + ' ', hash);
    };
    add(instance.capacity);
    for (const auto* values : {&instance.weights, &instance.profits, &instance.limits}) {
        add(static_cast<std::int64_t>(values->size()));
        for (const std::int64_t value : *values) {
            add(value);
        }
    }
    std::string text(16, '0');
    // Writes sixteen hex digits with the hash's lowest four bits last, so the text reads as the
    // number in hexadecimal.
    for (std::size_t k = 16; k-- > 0; hash >>= 4) {
        text[k] = "0123456789abcdef"[hash & 0xf];
    }
    return text;
}

Json stop_json(const VnsStop& stop) {
    // The stop gets exactly one key, cycles or seconds. stop_of reads cycles first when both are
    // there.
    return stop.limits_cycles() ? Json{{"cycles", stop.cycles()}}
                                : Json{{"seconds", stop.seconds()}};
}

VnsStop stop_of(const Json& json) {
    if (json.contains("cycles")) {
        return VnsStop::after_cycles(json.at("cycles").get<std::int64_t>());
    }
    return VnsStop::after_seconds(json.at("seconds").get<double>());
}

// A list of numbers as a version writes it: a JSON array in version 1,
// Base64 VLQ in version 2.
Json numbers_json(const std::vector<std::int64_t>& values, int version) {
    // numbers_of must be given the same version to read the list back.
    return version == 1 ? Json(values) : Json(vlq(values));
}

std::vector<std::int64_t> numbers_of(const Json& json, int version, const std::string& what) {
    if (version == 1) {
        return json.get<std::vector<std::int64_t>>();
    }
    const std::optional<std::vector<std::int64_t>> values = from_vlq(json.get<std::string>());
    if (!values) {
        // what names the field, such as "a instancia x: weights", so the error says which list
        // failed.
        throw RecordsError(what + " nao se le (Base64 VLQ)");
    }
    return *values;
}

Json study_json(const StudyDefinition& definition, int version) {
    Json instances = Json::array();
    for (const ExperimentInstance& each : definition.instances) {
        // ordered_json keeps keys in the order written, so one definition always dumps to the same
        // text; identity and the comparisons depend on that.
        Json instance = {{"name", each.name},
                         {"class", each.class_name},
                         {"fingerprint", fingerprint(each.instance)},
                         {"optimum", each.optimum}};
        // Version 1 headers have no optimum_proven, and definition_of takes their optima as
        // proven.
        if (version >= 2) {
            instance["optimum_proven"] = each.optimum_proven;
        }
        instance["capacity"] = each.instance.capacity;
        instance["weights"] = numbers_json(each.instance.weights, version);
        instance["profits"] = numbers_json(each.instance.profits, version);
        instance["limits"] = numbers_json(each.instance.limits, version);
        instances.push_back(std::move(instance));
    }
    Json variants = Json::array();
    // A null stop means the variant runs with the study's stop.
    for (const Variant& variant : definition.variants) {
        // cppcheck-suppress useStlAlgorithm ; a loop reads clearer beside the JSON's shape
        variants.push_back({{"name", variant.name},
                            {"scan", variant.settings.scan_fraction},
                            {"shakes", variant.settings.shake_kinds},
                            {"stop", variant.stop ? stop_json(*variant.stop) : Json(nullptr)}});
    }
    return {{"instances", instances},
            {"variants", variants},
            {"runs", definition.runs},
            {"stop", stop_json(definition.stop)},
            {"seed", definition.seed}};
}

StudyDefinition definition_of(const Json& study, int version) {
    StudyDefinition definition;
    for (const Json& each : study.at("instances")) {
        ExperimentInstance instance;
        instance.name = each.at("name").get<std::string>();
        instance.class_name = each.at("class").get<std::string>();
        instance.optimum = each.at("optimum").get<std::int64_t>();
        // Version 1 has no such field, and its optimum counts as proven.
        instance.optimum_proven = version == 1 || each.at("optimum_proven").get<bool>();
        const std::string of = "a instancia " + instance.name + ": ";
        std::vector<std::int64_t> weights = numbers_of(each.at("weights"), version, of + "weights");
        std::vector<std::int64_t> profits = numbers_of(each.at("profits"), version, of + "profits");
        std::vector<std::int64_t> limits = numbers_of(each.at("limits"), version, of + "limits");
        const std::int64_t capacity = each.at("capacity").get<std::int64_t>();
        // Sizes are checked before the sums, so sums_fit and make_instance get lists of one length
        // holding at least one item.
        if (weights.size() != profits.size() || weights.size() != limits.size() ||
            weights.empty()) {
            throw RecordsError(of + "pesos, lucros e limites de tamanhos diferentes");
        }
        // A header is outside data like any file: its instance is held to the
        // 64 bits every study keeps to before anything is computed on it.
        if (capacity < 0 || !sums_fit(weights, profits, limits, capacity,
                                      std::numeric_limits<std::int64_t>::max())) {
            throw RecordsError(of + "as somas saem de 64 bits, ou um valor e negativo");
        }
        instance.instance =
            make_instance(std::move(weights), std::move(profits), std::move(limits), capacity);
        // The fingerprint is taken of the instance as rebuilt, so a change to any number in the
        // header, or to the fingerprint itself, is refused.
        if (fingerprint(instance.instance) != each.at("fingerprint").get<std::string>()) {
            throw RecordsError("a instancia " + instance.name +
                               " nao corresponde a sua impressao digital");
        }
        definition.instances.push_back(std::move(instance));
    }
    for (const Json& each : study.at("variants")) {
        Variant variant;
        variant.name = each.at("name").get<std::string>();
        variant.settings.scan_fraction = each.at("scan").get<double>();
        variant.settings.shake_kinds = each.at("shakes").get<int>();
        if (!each.at("stop").is_null()) {
            variant.stop = stop_of(each.at("stop"));
        }
        definition.variants.push_back(std::move(variant));
    }
    // Missing keys and wrong types throw from at() and get(); read_records_header turns them into
    // RecordsError.
    definition.runs = study.at("runs").get<std::vector<int>>();
    definition.stop = stop_of(study.at("stop"));
    definition.seed = study.at("seed").get<std::uint32_t>();
    return definition;
}

Json parsed(std::string_view line) {
    // The line is parsed without exceptions, so malformed text gives a discarded value. That value
    // is refused here, along with any value that is not an object.
    Json json = Json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw RecordsError("uma linha nao e um objeto JSON");
    }
    return json;
}

// Names a field by its path, the way a person reads it.
std::string field_name(const std::string& path) {
    static const std::map<std::string, std::string> names = {
        {"instances", "as instancias"}, {"variants", "as variantes"}, {"runs", "as execucoes"},
        {"stop", "a parada do VNS"},    {"seed", "a semente"},
    };
    // The part of the path before the first '[' or '/' picks the name: "instances[2]/capacity"
    // reads "as instancias (instances[2]/capacity)". A field with no name is given by its path
    // alone.
    const auto found = names.find(path.substr(0, path.find_first_of("[/")));
    return found == names.end() ? path : found->second + " (" + path + ")";
}

std::string shortened(const Json& value) {
    std::string text = value.dump();
    // A value longer than 60 characters keeps its first 57 plus "...", 60 in all.
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

std::string child_path(const std::string& path, const std::string& key) {
    if (path.empty()) {
        return key;
    }
    std::string child = path;
    child += '/';
    child += key;
    return child;
}

// The first difference between two JSON values, with its path.
std::string first_difference(const Json& a, const Json& b, const std::string& path) {
    // a is the file's value and b this study's, as the messages say. Objects are walked in a's key
    // order, then the keys only b has are listed. Arrays of different lengths report their sizes.
    // Anything else, including values of different types, is compared whole.
    if (a.type() == b.type() && a.is_object()) {
        for (const auto& [key, value] : a.items()) {
            const std::string at = child_path(path, key);
            if (!b.contains(key)) {
                return field_name(at) + ": so no arquivo";
            }
            if (std::string why = first_difference(value, b.at(key), at); !why.empty()) {
                return why;
            }
        }
        for (const auto& [key, value] : b.items()) {
            if (!a.contains(key)) {
                return field_name(child_path(path, key)) + ": so neste estudo";
            }
        }
        return "";
    }
    if (a.type() == b.type() && a.is_array() && a.size() != b.size()) {
        return field_name(path) + ": " + std::to_string(a.size()) + " no arquivo, " +
               std::to_string(b.size()) + " neste estudo";
    }
    if (a.type() == b.type() && a.is_array()) {
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (std::string why =
                    first_difference(a[k], b[k], path + "[" + std::to_string(k) + "]");
                !why.empty()) {
                return why;
            }
        }
        return "";
    }
    // An empty string means no difference.
    if (a == b) {
        return "";
    }
    return field_name(path) + ": " + shortened(a) + " no arquivo, " + shortened(b) +
           " neste estudo";
}

// The changes that make `after` of `before` (items alike in number): for
// each item that differs, how many items were passed since the last, then
// its change, as Base64 VLQ.
std::string changes(const Quantities& before, const Quantities& after) {
    // Writes pairs of (items passed, change). Before [0, 3, 1, 0] and after [2, 3, 1, 5] give (0,
    // 2) for item 0, then (2, 5) for item 3, with items 1 and 2 passed. Unchanged items add
    // nothing to the text.
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            append_vlq(text, static_cast<std::int64_t>(i - next));
            append_vlq(text, after[i] - before[i]);
            next = i + 1;
        }
    }
    return text;
}

std::optional<Quantities> changed(Quantities quantities, std::string_view text) {
    const std::optional<std::vector<std::int64_t>> pairs = from_vlq(text);
    // The text must decode to whole pairs. Each pass must land within the items, and a change of
    // zero, which changes never writes, is refused.
    if (!pairs || pairs->size() % 2 != 0) {
        return std::nullopt;
    }
    std::size_t next = 0;
    for (std::size_t k = 0; k < pairs->size(); k += 2) {
        const std::int64_t passed = (*pairs)[k];
        const std::int64_t change = (*pairs)[k + 1];
        // The test is made against size - next, so passed is known to fit before it is added. next
        // never passes size, since it grows by passed + 1 only when passed < size - next.
        if (passed < 0 || static_cast<std::uint64_t>(passed) >= quantities.size() - next ||
            change == 0) {
            return std::nullopt;
        }
        // Applying (0, 2), (2, 5) to [0, 3, 1, 0] makes item 0 into 2 and next 1; two items are
        // then passed, item 3 becomes 5 and next becomes 4.
        next += static_cast<std::size_t>(passed);
        // The result is not held to the item limits here; check_record does that once the run is
        // whole.
        quantities[next] += change;
        ++next;
    }
    return quantities;
}

// A method's line: in version 2 its solution as the shorter of itself
// ("solution") and its changes from the method before it ("changes"; the
// random start, which its seed gives, is written neither way).
Json method_json(const std::string& label, const MethodResult& result, int version,
                 const MethodResult* before) {
    Json json = {{"method", label},
                 {"F", result.F},
                 {"seconds_to_best", result.seconds_to_best},
                 {"cycles_to_best", result.cycles_to_best},
                 {"seconds_at_end", result.seconds_at_end},
                 {"cycles_run", result.cycles_run}};
    // Version 1 writes every method's quantities in full.
    if (version == 1) {
        json["quantities"] = quantities_of(result);
    } else if (before != nullptr) {
        // Changes are kept only when their text is shorter than the whole solution's VLQ. With
        // before null, which is the random start, no solution is written at all.
        const std::string moved = changes(quantities_of(*before), quantities_of(result));
        if (moved.size() < result.solution.size()) {
            json["changes"] = moved;
        } else {
            json["solution"] = result.solution;
        }
    }
    return json;
}

MethodResult method_of(const Json& json, int version, const MethodResult* before,
                       const std::string& label) {
    MethodResult result;
    result.F = json.at("F").get<std::int64_t>();
    result.seconds_to_best = json.at("seconds_to_best").get<double>();
    result.cycles_to_best = json.at("cycles_to_best").get<std::int64_t>();
    result.seconds_at_end = json.at("seconds_at_end").get<double>();
    result.cycles_run = json.at("cycles_run").get<std::int64_t>();
    if (json.at("method").get<std::string>() != label) {
        throw RecordsError("o metodo " + json.at("method").dump() + " onde se espera " + label);
    }
    if (version == 1) {
        // Version 1's quantities are re-encoded as VLQ, the form the record checks decode.
        result.solution = vlq(json.at("quantities").get<std::vector<std::int64_t>>());
    } else if (before != nullptr) {
        // Exactly one of "solution" and "changes" must be present.
        const bool whole = json.contains("solution");
        if (whole == json.contains("changes")) {
            throw RecordsError("o " + label + " sem a sua solucao, ou com duas");
        }
        if (whole) {
            result.solution = json.at("solution").get<std::string>();
        } else {
            // before already holds its solution here. The random start's is drawn from the seed
            // before the VND is read, and the VND's is read before the VNS.
            const auto quantities =
                changed(quantities_of(*before), json.at("changes").get<std::string>());
            if (!quantities) {
                throw RecordsError("as mudancas do " + label + " nao se leem");
            }
            result.solution = vlq(*quantities);
        }
    }
    return result;
}

std::vector<std::string> labels_of(const StudyDefinition& definition, std::size_t variant) {
    // With no variants, or a variant with an empty name, the labels are plain; variant "b" gives
    // "VND[b]" and "VNS[b]". The random start's label is never marked.
    const std::string name = definition.variants.empty() ? "" : definition.variants[variant].name;
    const std::string suffix = name.empty() ? "" : "[" + name + "]";
    return {"random", "VND" + suffix, "VNS" + suffix};
}

// The study's definition as parts of it compare it: without the optimum,
// which each part works out under a time limit and may prove where another
// only bounds it (merge takes the best of them).
std::string identity(const StudyDefinition& definition) {
    // The study is serialised at the current version whatever the file's, so a version 1 and a
    // version 2 header of one study give the same identity.
    Json study = study_json(definition, kRecordsVersion);
    for (Json& instance : study["instances"]) {
        instance.erase("optimum");
        instance.erase("optimum_proven");
    }
    return study.dump();
}

} // namespace

std::string records_header(const StudyDefinition& definition, const Shard& shard) {
    // The study is written at kRecordsVersion, the only version a new header is written in.
    // with_check adds the check that read_records_header verifies through checked.
    return with_check(Json{{"format", kFormat},
                           {"version", kRecordsVersion},
                           {"program", std::string("knapsack-experiment ") + KNAPSACK_VERSION},
                           {"study", study_json(definition, kRecordsVersion)},
                           {"shard", {{"k", shard.k}, {"n", shard.n}}}}
                          .dump());
}

RecordsHeader read_records_header(std::string_view line) {
    const Json json = parsed(line);
    if (json.value("format", "") != kFormat) {
        throw RecordsError("nao e um arquivo de registros do knapsack-experiment");
    }
    // A missing version reads as 0 and is refused, as is any non-integer; only 1 and the current
    // version are read.
    const Json version = json.value("version", Json(0));
    if (!version.is_number_integer() || (version != 1 && version != kRecordsVersion)) {
        throw RecordsError("registros da versao " + version.dump() + " do formato; " +
                           "este programa le as versoes 1 e " + std::to_string(kRecordsVersion));
    }
    const int read_version = version.get<int>();
    if (read_version >= 2) {
        // Version 1 lines carry no check. From version 2 on, the check is verified before anything
        // else of the line is read.
        checked(line);
    }
    try {
        RecordsHeader header;
        header.definition = definition_of(json.at("study"), read_version);
        // The identity is built from the rebuilt definition, not the line's text, so neither the
        // optima nor the version's way of writing numbers enters it.
        header.study = identity(header.definition);
        header.shard = {json.at("shard").at("k").get<std::size_t>(),
                        json.at("shard").at("n").get<std::size_t>()};
        header.version = read_version;
        // k counts from 1, as the K/N of the message.
        if (header.shard.n < 1 || header.shard.k < 1 || header.shard.k > header.shard.n) {
            throw RecordsError("a parte do cabecalho nao e K/N com 1 <= K <= N");
        }
        return header;
    } catch (const Json::exception&) {
        throw RecordsError("o cabecalho nao descreve um estudo");
    }
}

void learn_optimum(StudyDefinition& study, const StudyDefinition& other) {
    for (std::size_t k = 0; k < study.instances.size() && k < other.instances.size(); ++k) {
        ExperimentInstance& ours = study.instances[k];
        const ExperimentInstance& theirs = other.instances[k];
        // Two proven optima must agree, and a proven optimum is never replaced.
        if (ours.optimum_proven && theirs.optimum_proven && ours.optimum != theirs.optimum) {
            throw RecordsError("a instancia " + ours.name + " tem dois otimos provados, " +
                               std::to_string(ours.optimum) + " e " +
                               std::to_string(theirs.optimum));
        }
        // An unproven optimum is an upper bound, since check_record refuses any F above it. The
        // other header's value is taken when it is proven or lower. Ours 100 and theirs 98, both
        // unproven, give 98; a later proven 97 then gives 97, proven.
        if (!ours.optimum_proven && (theirs.optimum_proven || theirs.optimum < ours.optimum)) {
            ours.optimum = theirs.optimum;
            ours.optimum_proven = theirs.optimum_proven;
        }
    }
}

std::string study_difference(const std::string& file_study, const std::string& this_study) {
    // Both texts come from identity; in the messages, the file's is a and this study's is b.
    return first_difference(Json::parse(file_study), Json::parse(this_study), "");
}

std::string record_line(const StudyDefinition& definition, const TaskRecord& task, int version) {
    const RunRecord& record = task.record;
    // The labels follow the task's variant, and read_record_line requires the same labels back.
    const std::vector<std::string> labels = labels_of(definition, task.variant);
    Json improvements = Json::array();
    // Each improvement is the triple [seconds, F, cycle], the shape read_record_line and timeless
    // expect.
    for (const Improvement& found : record.improvements) {
        // cppcheck-suppress useStlAlgorithm ; a loop reads clearer beside the JSON's shape
        improvements.push_back({found.seconds, found.F, found.cycle});
    }
    const std::vector<MethodResult>& methods = record.methods;
    // Each method after the first is written against the one before it: the VND against the random
    // start, the VNS against the VND.
    const std::string line = Json{
        {"instance", definition.instances[record.instance].name},
        {"variant", definition.variants.empty() ? "" : definition.variants[task.variant].name},
        {"run", record.run},
        {"seed", record.seed},
        {"methods",
         {method_json(labels[0], methods[0], version, nullptr),
          method_json(labels[1], methods[1], version, &methods[0]),
          method_json(labels[2], methods[2], version, &methods[1])}},
        {"improvements", improvements},
        {"seconds",
         record.seconds}}.dump();
    // Version 1 lines go out without a check, so a continued version 1 file stays in one version.
    return version == 1 ? line : with_check(line);
}

TaskRecord read_record_line(const StudyDefinition& definition, std::string_view line, int version) {
    if (version >= 2) {
        // The check is verified on the raw line, before it is parsed.
        checked(line);
    }
    const Json json = parsed(line);
    try {
        TaskRecord task;
        const std::string name = json.at("instance").get<std::string>();
        const auto instance =
            std::find_if(definition.instances.begin(), definition.instances.end(),
                         [&name](const ExperimentInstance& each) { return each.name == name; });
        if (instance == definition.instances.end()) {
            throw RecordsError("a instancia " + name + " nao e do estudo");
        }
        const std::string variant = json.at("variant").get<std::string>();
        // Lines of a study without variants carry an empty variant, and any other name is refused.
        if (!definition.variants.empty()) {
            const auto found =
                std::find_if(definition.variants.begin(), definition.variants.end(),
                             [&variant](const Variant& each) { return each.name == variant; });
            if (found == definition.variants.end()) {
                throw RecordsError("a variante " + variant + " nao e do estudo");
            }
            task.variant = static_cast<std::size_t>(found - definition.variants.begin());
        } else if (!variant.empty()) {
            throw RecordsError("a variante " + variant + " nao e do estudo");
        }
        RunRecord& record = task.record;
        record.instance = static_cast<std::size_t>(instance - definition.instances.begin());
        record.run = json.at("run").get<int>();
        // A run number outside the study's runs is refused, so the key a line gives always belongs
        // to one of the study's tasks.
        if (std::find(definition.runs.begin(), definition.runs.end(), record.run) ==
            definition.runs.end()) {
            throw RecordsError("a execucao " + std::to_string(record.run) + " nao e do estudo");
        }
        record.seed = json.at("seed").get<std::uint32_t>();
        const Json& methods = json.at("methods");
        if (!methods.is_array() || methods.size() != 3) {
            throw RecordsError("uma execucao sem os seus tres metodos");
        }
        const std::vector<std::string> labels = labels_of(definition, task.variant);
        record.methods.clear();
        record.methods.reserve(3);
        record.methods.push_back(method_of(methods[0], version, nullptr, labels[0]));
        if (version >= 2) {
            // The random start is the one its seed draws.
            Rng rng(record.seed);
            // The VND's changes are applied to this draw, so it must be set before the VND is
            // read.
            record.methods[0].solution = vlq(random_solution(rng, instance->instance).quantities());
        }
        record.methods.push_back(method_of(methods[1], version, &record.methods[0], labels[1]));
        record.methods.push_back(method_of(methods[2], version, &record.methods[1], labels[2]));
        for (const Json& found : json.at("improvements")) {
            if (!found.is_array() || found.size() != 3) {
                throw RecordsError("uma melhora que nao e [segundos, F, ciclo]");
            }
            record.improvements.push_back({found.at(0).get<double>(),
                                           found.at(1).get<std::int64_t>(),
                                           found.at(2).get<std::int64_t>()});
        }
        record.seconds = json.at("seconds").get<double>();
        // Its RecordsError passes the catch below, which takes only JSON errors.
        check_record(definition, task);
        return task;
    } catch (const Json::exception&) {
        throw RecordsError("uma linha nao descreve uma execucao");
    }
}

std::string timeless(std::string_view line) {
    Json json = parsed(line);
    // Takes out every value a clock sets, and the check, so two records of one run that differed
    // only in timing dump alike.
    json.erase("seconds");
    json.erase("check");
    for (Json& method : json["methods"]) {
        method.erase("seconds_to_best");
        method.erase("seconds_at_end");
    }
    for (Json& found : json["improvements"]) {
        if (found.is_array() && !found.empty()) {
            // The improvement's seconds are set to null rather than removed, so its F and cycle
            // keep their places.
            found[0] = nullptr;
        }
    }
    return json.dump();
}

} // namespace knapsack
