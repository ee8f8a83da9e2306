#include "experiment/records_format.hpp"

#include "platform/fnv1a.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#ifndef KNAPSACK_VERSION
#define KNAPSACK_VERSION "unknown"
#endif

namespace knapsack {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "knapsack-experiment records";

// FNV-1a over the instance's numbers: two instances of one name but other
// data are two studies.
std::string fingerprint(const Instance& instance) {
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
    for (std::size_t k = 16; k-- > 0; hash >>= 4) {
        text[k] = "0123456789abcdef"[hash & 0xf];
    }
    return text;
}

Json stop_json(const VnsStop& stop) {
    return stop.limits_cycles() ? Json{{"cycles", stop.cycles()}}
                                : Json{{"seconds", stop.seconds()}};
}

VnsStop stop_of(const Json& json) {
    if (json.contains("cycles")) {
        return VnsStop::after_cycles(json.at("cycles").get<std::int64_t>());
    }
    return VnsStop::after_seconds(json.at("seconds").get<double>());
}

Json study_json(const StudyDefinition& definition) {
    Json instances = Json::array();
    for (const ExperimentInstance& each : definition.instances) {
        // cppcheck-suppress useStlAlgorithm ; a loop reads clearer beside the JSON's shape
        instances.push_back({{"name", each.name},
                             {"class", each.class_name},
                             {"fingerprint", fingerprint(each.instance)},
                             {"optimum", each.optimum},
                             {"capacity", each.instance.capacity},
                             {"weights", each.instance.weights},
                             {"profits", each.instance.profits},
                             {"limits", each.instance.limits}});
    }
    Json variants = Json::array();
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

StudyDefinition definition_of(const Json& study) {
    StudyDefinition definition;
    for (const Json& each : study.at("instances")) {
        ExperimentInstance instance;
        instance.name = each.at("name").get<std::string>();
        instance.class_name = each.at("class").get<std::string>();
        instance.optimum = each.at("optimum").get<std::int64_t>();
        instance.instance = make_instance(each.at("weights").get<std::vector<std::int64_t>>(),
                                          each.at("profits").get<std::vector<std::int64_t>>(),
                                          each.at("limits").get<std::vector<std::int64_t>>(),
                                          each.at("capacity").get<std::int64_t>());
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
    definition.runs = study.at("runs").get<std::vector<int>>();
    definition.stop = stop_of(study.at("stop"));
    definition.seed = study.at("seed").get<std::uint32_t>();
    return definition;
}

Json parsed(std::string_view line) {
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
    const auto found = names.find(path.substr(0, path.find_first_of("[/")));
    return found == names.end() ? path : found->second + " (" + path + ")";
}

std::string shortened(const Json& value) {
    std::string text = value.dump();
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
    if (a == b) {
        return "";
    }
    return field_name(path) + ": " + shortened(a) + " no arquivo, " + shortened(b) +
           " neste estudo";
}

Json method_json(const std::string& label, const MethodResult& result) {
    return {{"method", label},
            {"F", result.F},
            {"seconds_to_best", result.seconds_to_best},
            {"cycles_to_best", result.cycles_to_best},
            {"seconds_at_end", result.seconds_at_end},
            {"cycles_run", result.cycles_run},
            {"quantities", result.quantities}};
}

MethodResult method_of(const Json& json) {
    MethodResult result;
    result.F = json.at("F").get<std::int64_t>();
    result.seconds_to_best = json.at("seconds_to_best").get<double>();
    result.cycles_to_best = json.at("cycles_to_best").get<std::int64_t>();
    result.seconds_at_end = json.at("seconds_at_end").get<double>();
    result.cycles_run = json.at("cycles_run").get<std::int64_t>();
    result.quantities = json.at("quantities").get<std::vector<std::int64_t>>();
    return result;
}

} // namespace

std::string records_header(const StudyDefinition& definition, const Shard& shard) {
    return Json{{"format", kFormat},
                {"version", kRecordsVersion},
                {"program", std::string("knapsack-experiment ") + KNAPSACK_VERSION},
                {"study", study_json(definition)},
                {"shard", {{"k", shard.k}, {"n", shard.n}}}}
        .dump();
}

RecordsHeader read_records_header(std::string_view line) {
    const Json json = parsed(line);
    if (json.value("format", "") != kFormat) {
        throw RecordsError("nao e um arquivo de registros do knapsack-experiment");
    }
    if (json.value("version", 0) != kRecordsVersion) {
        throw RecordsError("registros da versao " + json.at("version").dump() + " do formato; " +
                           "este programa le a " + std::to_string(kRecordsVersion));
    }
    try {
        RecordsHeader header{definition_of(json.at("study")),
                             json.at("study").dump(),
                             {json.at("shard").at("k").get<std::size_t>(),
                              json.at("shard").at("n").get<std::size_t>()}};
        if (header.shard.n < 1 || header.shard.k < 1 || header.shard.k > header.shard.n) {
            throw RecordsError("a parte do cabecalho nao e K/N com 1 <= K <= N");
        }
        return header;
    } catch (const Json::exception&) {
        throw RecordsError("o cabecalho nao descreve um estudo");
    }
}

std::string study_difference(const std::string& file_study, const std::string& this_study) {
    return first_difference(Json::parse(file_study), Json::parse(this_study), "");
}

std::string record_line(const StudyDefinition& definition, const TaskRecord& task) {
    const RunRecord& record = task.record;
    const std::string variant =
        definition.variants.empty() ? "" : definition.variants[task.variant].name;
    const std::string suffix = variant.empty() ? "" : "[" + variant + "]";
    Json improvements = Json::array();
    for (const Improvement& found : record.improvements) {
        // cppcheck-suppress useStlAlgorithm ; a loop reads clearer beside the JSON's shape
        improvements.push_back({found.seconds, found.F, found.cycle});
    }
    return Json{
        {"instance", definition.instances[record.instance].name},
        {"variant", variant},
        {"run", record.run},
        {"seed", record.seed},
        {"methods",
         {method_json("random", record.methods[0]), method_json("VND" + suffix, record.methods[1]),
          method_json("VNS" + suffix, record.methods[2])}},
        {"improvements", improvements},
        {"seconds", record.seconds}}
        .dump();
}

TaskRecord read_record_line(const StudyDefinition& definition, std::string_view line) {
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
        if (std::find(definition.runs.begin(), definition.runs.end(), record.run) ==
            definition.runs.end()) {
            throw RecordsError("a execucao " + std::to_string(record.run) + " nao e do estudo");
        }
        record.seed = json.at("seed").get<std::uint32_t>();
        const Json& methods = json.at("methods");
        if (!methods.is_array() || methods.size() != 3) {
            throw RecordsError("uma execucao sem os seus tres metodos");
        }
        record.methods.clear();
        for (const Json& method : methods) {
            record.methods.push_back(method_of(method));
        }
        for (const Json& found : json.at("improvements")) {
            record.improvements.push_back({found.at(0).get<double>(),
                                           found.at(1).get<std::int64_t>(),
                                           found.at(2).get<std::int64_t>()});
        }
        record.seconds = json.at("seconds").get<double>();
        return task;
    } catch (const Json::exception&) {
        throw RecordsError("uma linha nao descreve uma execucao");
    }
}

std::string timeless(std::string_view line) {
    Json json = parsed(line);
    json.erase("seconds");
    for (Json& method : json["methods"]) {
        method.erase("seconds_to_best");
        method.erase("seconds_at_end");
    }
    for (Json& found : json["improvements"]) {
        if (found.is_array() && !found.empty()) {
            found[0] = nullptr;
        }
    }
    return json.dump();
}

} // namespace knapsack
