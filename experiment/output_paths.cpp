/*
 * Checks the experiment's output paths before any run. system_error_text gives errno values short
 * messages. output_paths_refusal checks each OutputPath in order, a folder through
 * folder_path_problem and a file through output_path_problem. It then compares the path's resolved
 * location with every earlier one and returns the first problem as one line naming the option.
 */
#include "experiment/output_paths.hpp"

#include "platform/whole_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace knapsack {

namespace {

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Where a regular file at `path` would be; none for a device, a pipe or
// standard output, which take any number of writers.
std::optional<std::string> file_key(const std::string& path) {
    // Something that exists but is not a regular file gets no key, so two outputs naming the same
    // device are never a clash. weakly_canonical makes "out.csv" and "./out.csv" one key. If
    // resolving fails, the path as typed is the key.
    std::error_code error;
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? path : resolved.string();
}

// A folder to write into: one there, or one that can be made where its
// parent is.
OutputPathProblem folder_path_problem(const std::string& path) {
    std::error_code error;
    const std::filesystem::path folder(path);
    if (std::filesystem::exists(folder, error)) {
        if (!std::filesystem::is_directory(folder, error)) {
            // Set so that the caller's cannot_write message ends with "nao e uma pasta".
            errno = ENOTDIR;
            return OutputPathProblem::cannot_write;
        }
        return OutputPathProblem::none;
    }
    // Only the parent is checked: a folder two levels below a missing one is reported as
    // missing_folder.
    const std::filesystem::path parent = std::filesystem::absolute(folder, error).parent_path();
    return std::filesystem::is_directory(parent, error) ? OutputPathProblem::none
                                                        : OutputPathProblem::missing_folder;
}

} // namespace

std::string system_error_text(int error_number) {
    switch (error_number) {
    case ENOSPC:
        return "sem espaco no dispositivo";
#ifdef EDQUOT
    case EDQUOT:
        return "cota de disco esgotada";
#endif
    case EACCES:
    case EPERM:
        return "permissao negada";
    case EROFS:
        return "sistema de arquivos somente de leitura";
    case ENAMETOOLONG:
        return "nome longo demais";
    case EIO:
        return "erro de entrada e saida";
    case ENOENT:
        return "a pasta nao existe";
    case EISDIR:
        return "e uma pasta";
    case ENOTDIR:
        return "nao e uma pasta";
    default:
        return std::strerror(error_number);
    }
}

std::optional<std::string> output_paths_refusal(const std::vector<OutputPath>& outputs) {
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const OutputPath& output = outputs[k];
        // Cleared so the cannot_write message adds a reason only when the check itself set errno.
        errno = 0;
        switch (output.folder ? folder_path_problem(output.path)
                              : output_path_problem(output.path)) {
        case OutputPathProblem::none:
            break;
        case OutputPathProblem::missing_folder:
            return output.option + ": a pasta de " + quoted(output.path) + " nao existe";
        case OutputPathProblem::is_folder:
            return output.option + ": " + quoted(output.path) + " e uma pasta, nao um arquivo";
        case OutputPathProblem::cannot_write:
            return output.option + ": nao e possivel escrever " + quoted(output.path) +
                   (errno != 0 ? " (" + system_error_text(errno) + ")" : std::string());
        }
        // Each path is compared with every earlier one. "--csv out.csv --tests ./out.csv" is
        // refused, naming both options.
        for (std::size_t before = 0; before < k; ++before) {
            const std::optional<std::string> key = file_key(output.path);
            if (key && key == file_key(outputs[before].path)) {
                return outputs[before].option + " e " + output.option +
                       " nomeiam o mesmo arquivo, " + quoted(output.path);
            }
        }
    }
    return std::nullopt;
}

} // namespace knapsack
