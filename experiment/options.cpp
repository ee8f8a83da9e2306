/*
 * Turns the experiment's command line into ExperimentOptions and supplies the usage and help
 * texts. parse_options walks the arguments once. It records each option's name in `given` and
 * stores values through helpers that check ranges, throwing UsageError at the first problem. Only
 * after the loop does it check combinations that depend on options in any order: --seconds with
 * --cycles, what merge accepts, and what --resume, --shard and --run need. A leading "merge"
 * switches to merge mode, where bare arguments are records files.
 */
#include "experiment/options.hpp"

#include "experiment/generate_option.hpp"
#include "experiment/variant_option.hpp"
#include "platform/decimal_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace knapsack {

namespace {

// Upper bounds for --runs, --threads, --seconds (a day, 86400) and --cycles; --run's bound is one
// below the runs bound.
constexpr int kMostRuns = 1'000'000;
constexpr unsigned kMostThreads = 1024;
constexpr double kMostSeconds = 86'400;
constexpr std::int64_t kMostCycles = 1'000'000'000'000;

[[noreturn]] void refuse(const std::string& why) {
    throw UsageError(why);
}

// A whole decimal number in [low, high], all of `text`.
template <typename Number>
Number whole_number(std::string_view option, std::string_view text, Number low, Number high) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // at != end refuses trailing text such as "30x", and from_chars takes no leading space or plus
    // sign, so " 30" and "+30" are refused too. With low 1, "--runs 0" parses to 0 and is refused.
    if (error != std::errc() || at != end || value < low || value > high) {
        refuse(std::string(option) + " espera um numero inteiro de " + std::to_string(low) + " a " +
               std::to_string(high) + ", nao \"" + std::string(text) + "\"");
    }
    return value;
}

// Seconds above 0, or from 0 where none at all means something.
double seconds_of(std::string_view option, std::string_view text, bool zero_allowed = false) {
    // strtod needs a terminated string, which a string_view does not promise, hence the copy. Text
    // plain_decimal rejects becomes -1, which the range check below refuses with the same message.
    const std::string copy(text);
    const double value = plain_decimal(copy) ? std::strtod(copy.c_str(), nullptr) : -1.0;
    // zero_allowed is passed only by --optimum-seconds, where 0 means the linear relaxation's
    // bound alone; "--seconds 0" is refused.
    if (!std::isfinite(value) || value < 0 || (value == 0 && !zero_allowed) ||
        value > kMostSeconds) {
        refuse(std::string(option) + " espera um numero de segundos " +
               (zero_allowed ? "de 0 a" : "maior que 0 e ate") + " 86400, nao \"" + copy + "\"");
    }
    return value;
}

} // namespace

ExperimentOptions parse_options(std::span<const char* const> arguments) {
    ExperimentOptions options;
    std::vector<std::string> given;
    // "merge" counts only as the very first argument. It is dropped from the span so the loop
    // below never sees it as an option.
    if (!arguments.empty() && std::string_view(arguments[0]) == "merge") {
        options.merge = true;
        arguments = arguments.subspan(1);
    }
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        std::string_view option = arguments[k];
        // Any bare word is a file to merge. In "merge a.jsonl --csv out.csv b.jsonl", out.csv is
        // taken by --csv as its value, and a.jsonl and b.jsonl are merged.
        if (options.merge && !option.starts_with("--")) {
            options.merged.emplace_back(option);
            continue;
        }
        std::optional<std::string_view> attached;
        // Splits "--runs=5" into the name "--runs" and the attached "5". Only text at or after
        // "--" is split, so a bare "x=y" stays whole and is refused as unknown.
        if (const std::size_t equals = option.find('=');
            option.starts_with("--") && equals != std::string_view::npos) {
            attached = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        // Names are recorded without their values, so the checks after the loop see "--csv=a" and
        // "--csv a" alike.
        given.emplace_back(option);
        if (option == "--help" || option == "--version" || option == "--resume" ||
            option == "--partial") {
            // Flags take no value: "--resume=yes" is refused. The conditional below picks which
            // bool member to set.
            if (attached) {
                refuse(std::string(option) + " nao leva valor, nao \"" + std::string(*attached) +
                       "\"");
            }
            (option == "--help"      ? options.help
             : option == "--version" ? options.version
             : option == "--resume"  ? options.resume
                                     : options.partial) = true;
            continue;
        }
        // The value is either the attached text or the next argument. Taking the next argument
        // advances k so the loop does not read it again as an option. An attached value may start
        // with "--", but it may never be empty.
        const auto value = [&]() -> std::string_view {
            if (!attached && k + 1 == arguments.size()) {
                refuse("falta o valor de " + std::string(option));
            }
            const std::string_view text = attached ? *attached : arguments[++k];
            if (text.empty()) {
                refuse(std::string(option) + " espera um valor, nao um texto vazio");
            }
            // "--csv --svg plots.svg" forgot the CSV's name; a file named so
            // can still be given as --csv=--svg or ./--svg.
            if (!attached && text.starts_with("--")) {
                refuse("falta o valor de " + std::string(option) + " (veio a opcao " +
                       std::string(text) + ")");
            }
            return text;
        };
        if (option == "--data") {
            options.data.emplace_back(value());
        } else if (option == "--generate") {
            options.generated.push_back(generated_of(value()));
        } else if (option == "--instances") {
            options.files.emplace_back(value());
        } else if (option == "--optimum-seconds") {
            options.optimum_seconds = seconds_of(option, value(), true);
        } else if (option == "--write-instances") {
            options.write_instances = value();
        } else if (option == "--runs") {
            options.runs = whole_number(option, value(), 1, kMostRuns);
        } else if (option == "--run") {
            // --run is checked here only against the largest possible run count. It is checked
            // against --runs after the loop, because --runs may come later on the line.
            options.only_run = whole_number(option, value(), 0, kMostRuns - 1);
        } else if (option == "--seconds") {
            options.seconds = seconds_of(option, value());
        } else if (option == "--cycles") {
            options.cycles = whole_number<std::int64_t>(option, value(), 0, kMostCycles);
        } else if (option == "--seed") {
            // Any 32-bit value, 0 included, is a seed.
            options.seed = whole_number<std::uint32_t>(option, value(), 0,
                                                       std::numeric_limits<std::uint32_t>::max());
        } else if (option == "--threads") {
            // At least 1 thread. The default 0 (every core) can only be had by leaving the option
            // out.
            options.threads = whole_number<unsigned>(option, value(), 1, kMostThreads);
        } else if (option == "--csv") {
            options.csv = value();
        } else if (option == "--svg") {
            options.svg = value();
        } else if (option == "--tests") {
            options.tests = value();
        } else if (option == "--variant") {
            options.variants.push_back(variant_of(value()));
        } else if (option == "--trajectories") {
            options.trajectories = value();
        } else if (option == "--ioh") {
            options.ioh = value();
        } else if (option == "--records") {
            options.records = value();
        } else if (option == "--shard") {
            options.shard = value();
        } else {
            // Shows the argument as typed, "=value" included, as k has not moved in this branch.
            refuse("opcao desconhecida: " + std::string(arguments[k]));
        }
    }
    // Checked after the loop so the refusal does not depend on which of the two came first.
    if (options.seconds && options.cycles) {
        refuse("--seconds e --cycles nao podem ser dados juntos");
    }
    refuse_repeated_names(options.variants);
    const auto was_given = [&given](std::string_view option) {
        return std::find(given.begin(), given.end(), option) != given.end();
    };
    // Merge takes its study from the records files, so only the outputs and --partial, --help and
    // --version are accepted. "merge a.jsonl --runs 5" is refused. With --help or --version, no
    // file is needed.
    if (options.merge) {
        for (const std::string& option : given) {
            if (option != "--csv" && option != "--svg" && option != "--tests" &&
                option != "--trajectories" && option != "--ioh" && option != "--partial" &&
                option != "--help" && option != "--version") {
                refuse("merge nao aceita " + option + ": o estudo vem dos arquivos de registros");
            }
        }
        if (options.merged.empty() && !options.help && !options.version) {
            refuse("merge: falta o arquivo de registros (merge ARQUIVO...)");
        }
        return options;
    }
    // --partial is a flag that only changes merging; outside merge mode it is refused rather than
    // ignored.
    if (was_given("--partial")) {
        refuse("--partial so vale para merge");
    }
    if (options.resume && options.records.empty()) {
        refuse("--resume precisa de --records ARQUIVO: e dele que o estudo continua");
    }
    if (!options.shard.empty() && options.records.empty()) {
        refuse("--shard precisa de --records ARQUIVO: sem ele, a parte se perde");
    }
    // A shard writes only its records. The tables, tests, trajectories and IOH files come from
    // merging the shards.
    if (!options.shard.empty()) {
        for (const char* output : {"--csv", "--svg", "--tests", "--trajectories", "--ioh"}) {
            if (was_given(output)) {
                refuse(std::string("com --shard, ") + output +
                       " vem do merge das partes, nao de uma parte");
            }
        }
    }
    // With the default 30 runs, --run takes 0 to 29, and "--run 30" is refused here.
    if (options.only_run && *options.only_run >= options.runs) {
        refuse("--run espera o numero de uma das execucoes, de 0 a " +
               std::to_string(options.runs - 1) + ", nao " + std::to_string(*options.only_run));
    }
    return options;
}

// The synopsis alone, shown on a usage error; help() prints it first.
std::string usage() {
    return "uso: knapsack-experiment [--data PASTA]... [--generate CLASSE:QTD[:CHAVES]]...\n"
           "                           [--instances ARQUIVO]... [--optimum-seconds S]\n"
           "                           [--write-instances PASTA] [--runs R] [--run K]\n"
           "                           [--seconds S | --cycles C] [--seed N] [--threads T]\n"
           "                           [--csv ARQUIVO] [--svg ARQUIVO] [--tests ARQUIVO]\n"
           "                           [--variant NOME:AJUSTES]... [--trajectories ARQUIVO]\n"
           "                           [--ioh PASTA] [--records ARQUIVO [--resume]]\n"
           "                           [--shard K/N | --shard slurm]\n"
           "       knapsack-experiment merge ARQUIVO... [--csv ARQUIVO] [--svg ARQUIVO]\n"
           "                           [--tests ARQUIVO] [--trajectories ARQUIVO]\n"
           "                           [--ioh PASTA] [--partial]\n"
           "       knapsack-experiment --help | --version\n";
}

std::string help() {
    // The class names, as many to a line as fit in 80 columns.
    std::string classes;
    std::string line;
    // Packs class names behind a 24-column indent. A name goes to a new line when indent + line +
    // ", " + name + the trailing comma would pass 80. Example: a 50-character line and a
    // 5-character name give 24 + 50 + 2 + 5 + 1 = 82, so the line is flushed with ",\n".
    for (const InstanceClass c : kInstanceClasses) {
        const std::string name(class_name(c));
        if (!line.empty() && 24 + line.size() + 2 + name.size() + 1 > 80) {
            classes += std::string(24, ' ') + line + ",\n";
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + name;
    }
    // The last line is flushed without a comma.
    classes += std::string(24, ' ') + line + "\n";
    return usage() +
           "\nRoda, em cada instancia, R execucoes: uma solucao inicial aleatoria (a opcao 1\n"
           "do knapsack), o VND a partir dela (opcao 2) e o VNS a partir dai (opcao 3), e\n"
           "mostra, por instancia e metodo, como os resultados se distribuem diante do\n"
           "otimo exato, ou de um limite superior dele onde o otimo nao foi provado\n"
           "(\"otimo <= V\", os gaps com \"<=\": cotas superiores dos gaps).\n\n"
           "  --data PASTA          uma instancia: os tres arquivos da PASTA (repetivel)\n"
           "  --generate C:Q[:CHAVES]\n"
           "                        Q instancias geradas da classe C, sementes 1 a Q\n"
           "                        (repetivel); as classes:\n" +
           classes +
           "                        CHAVES, separadas por virgula: n=ITENS (50), r=R, a\n"
           "                        faixa dos dados (20), limits=MIN-MAX (1-5) e\n"
           "                        capacity=FRACAO do peso total (0.5) ou spread (a\n"
           "                        instancia s de Q: s/(Q+1) do peso total); sem\n"
           "                        chaves, capacidade 100\n"
           "  --instances ARQUIVO   cada instancia do ARQUIVO, com o nome que ele lhe da\n"
           "                        (repetivel): blocos knapPI de Pisinger (o z de cada\n"
           "                        um e conferido e tomado como o otimo), o formato de\n"
           "                        Jooken et al. ou o formato limitado\n"
           "  --optimum-seconds S   segundos do resolvedor (CBC) no otimo de cada\n"
           "                        instancia grande demais para a programacao dinamica\n"
           "                        (10); 0: so o limite da relaxacao linear\n"
           "  --write-instances P   escreve cada instancia gerada em P/NOME, como o\n"
           "                        knapsack as le\n"
           "  --runs R              execucoes por instancia (30)\n"
           "  --run K               so a execucao K (de 0 a R-1), para repeti-la\n"
           "  --seconds S           segundos de VNS por execucao (1)\n"
           "  --cycles C            ou C ciclos de VNS: a mesma execucao em qualquer maquina\n"
           "  --seed N              a semente de onde sai a de cada execucao (1000)\n"
           "  --threads T           execucoes ao mesmo tempo (as CPUs que o processo usa)\n"
           "  --csv ARQUIVO         uma linha por execucao e metodo\n"
           "  --svg ARQUIVO         os graficos: gap de cada metodo, gap do VNS no tempo,\n"
           "                        tempo ate o otimo\n"
           "  --variant NOME:AJUSTES\n"
           "                        roda tambem o VND e o VNS com outros ajustes, da mesma\n"
           "                        solucao inicial (repetivel): AJUSTES e CHAVE=VALOR\n"
           "                        separados por virgula; scan=F, a fracao dos itens que a\n"
           "                        descida de uma unidade varre (0 < F <= 1; 0.8 no menu),\n"
           "                        shakes=1 (so a perturbacao simples) ou 2 (as duas, como\n"
           "                        no menu), e seconds=S ou cycles=C (senao, os do\n"
           "                        experimento); metodos VND[NOME] e VNS[NOME]\n"
           "  --tests ARQUIVO       a comparacao das variantes (Wilcoxon pareado, Holm, A12;\n"
           "                        Friedman com 3 ou mais), tambem impressa apos a tabela\n"
           "  --trajectories ARQUIVO\n"
           "                        uma linha por melhora de cada metodo e uma no seu fim\n"
           "  --ioh PASTA           as execucoes no formato do IOHanalyzer (IOHprofiler):\n"
           "                        uma pasta por VNS, avaliacoes = ciclos do VNS + 1\n"
           "  --records ARQUIVO     grava cada execucao ao terminar (JSON Lines)\n"
           "  --resume              roda so o que falta em --records e o acrescenta\n"
           "  --shard K/N           so a parte K de N do estudo (a execucao i e da parte\n"
           "                        i mod N + 1); slurm: K e N do job array do Slurm\n"
           "  merge ARQUIVO...      junta os registros das partes: a tabela e os arquivos\n"
           "                        de um estudo inteiro; --partial, so o que ha\n"
           "  --help, --version\n\n"
           "Sem --data, --generate nem --instances, a instancia da pasta atual.\n";
}

} // namespace knapsack
