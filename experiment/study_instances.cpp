#include "experiment/study_instances.hpp"

#include "instances/instance_file_reader.hpp"
#include "instances/instance_files.hpp"
#include "model/evaluation.hpp"
#include "model/loader.hpp"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <limits>
#include <set>
#include <system_error>

namespace knapsack {

namespace {

// An instance loaded from a folder is named by the folder as given, tidied;
// the working directory by its own name.
std::string folder_name(const std::string& folder) {
    std::string name = std::filesystem::path(folder).lexically_normal().string();
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    if (name == ".") {
        const std::string here = std::filesystem::current_path().filename().string();
        return here.empty() ? name : here;
    }
    return name;
}

// Every instance is known by its name in the table, the files and the runs'
// seeds: two of one name would run the same runs twice, their rows mixed.
class Names {
  public:
    void add(const std::string& name) {
        if (!names_.insert(name).second) {
            throw UsageError("a instancia \"" + name +
                             "\" aparece duas vezes; cada instancia entra uma vez");
        }
    }

  private:
    std::set<std::string> names_;
};

// The searches add and multiply weights, profits and limits in 64 bits; an
// instance whose sums pass them would be searched in overflowed arithmetic.
void require_sums_fit(const LoadedInstance& loaded) {
    const Instance& instance = loaded.instance;
    if (!sums_fit(instance.weights, instance.profits, instance.limits, instance.capacity,
                  std::numeric_limits<std::int64_t>::max())) {
        throw UsageError("a instancia \"" + loaded.name +
                         "\" passa de 64 bits: a carga mais pesada, a soma dos lucros ou o "
                         "objetivo mais negativo nao cabe");
    }
}

} // namespace

std::vector<LoadedInstance> study_instances(const ExperimentOptions& options) {
    for (const std::string& folder : options.data) {
        if (!std::filesystem::is_directory(folder)) {
            throw UsageError("--data: a pasta \"" + folder + "\" nao existe");
        }
    }
    // The names that need no loading are judged first: a repeated folder is
    // a usage error whatever its files hold.
    Names names;
    for (const std::string& folder : options.data) {
        names.add(folder_name(folder));
    }
    for (const ExperimentOptions::Generated& generated : options.generated) {
        for (int seed = 1; seed <= generated.count; ++seed) {
            names.add(generated_name(generated.instance_class, static_cast<std::uint32_t>(seed),
                                     generated.settings, generated.count));
        }
    }
    // The files next, before anything long is made: a refused one ends the
    // study at once.
    std::vector<LoadedInstance> read;
    for (const std::string& file : options.files) {
        try {
            for (FileInstance& each : read_instance_file(file)) {
                names.add(each.name);
                read.push_back(
                    {std::move(each.name), "file", std::move(each.instance), each.known_optimum});
            }
        } catch (const InstanceFileError& error) {
            throw UsageError(error.what());
        }
    }
    std::vector<LoadedInstance> instances;
    for (const std::string& folder : options.data) {
        // cppcheck-suppress useStlAlgorithm ; a loop beside the generated ones reads clearer
        instances.push_back({folder_name(folder), "data", load_instance(folder), std::nullopt});
    }
    for (const ExperimentOptions::Generated& generated : options.generated) {
        for (int seed = 1; seed <= generated.count; ++seed) {
            const auto s = static_cast<std::uint32_t>(seed);
            instances.push_back(
                {generated_name(generated.instance_class, s, generated.settings, generated.count),
                 std::string(class_name(generated.instance_class)),
                 generate_class_instance(generated.instance_class, s, generated.settings,
                                         generated.count),
                 std::nullopt});
            require_sums_fit(instances.back());
        }
    }
    std::move(read.begin(), read.end(), std::back_inserter(instances));
    if (options.data.empty() && options.generated.empty() && options.files.empty()) {
        instances.push_back({folder_name("."), "data", load_instance(), std::nullopt});
    }
    for (const LoadedInstance& each : instances) {
        require_sums_fit(each);
    }
    return instances;
}

bool write_generated(const std::vector<LoadedInstance>& instances, const std::string& folder) {
    std::error_code error;
    for (const LoadedInstance& instance : instances) {
        if (instance.class_name == "data" || instance.class_name == "file") {
            continue;
        }
        const std::filesystem::path into = std::filesystem::path(folder) / instance.name;
        std::filesystem::create_directories(into, error);
        if (error || !save_instance(instance.instance, into.string())) {
            return false;
        }
    }
    return true;
}

} // namespace knapsack
