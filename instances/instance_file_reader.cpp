#include "instances/instance_file_reader.hpp"

#include "instances/format_fault.hpp"
#include "instances/format_rules.hpp"
#include "instances/instance_formats.hpp"
#include "instances/line_reader.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace knapsack {

namespace {

std::string message(const std::string& path, std::int64_t line, const std::string& reason) {
    return "O arquivo " + path + (line > 0 ? ", linha " + std::to_string(line) : std::string()) +
           ": " + reason;
}

std::string stem_of(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// A line longer than the buffer holds nothing a format can use, unless its
// start already opened a comment.
void require_whole(bool cut, std::int64_t number, std::string_view text, bool comments) {
    if (cut && !(comments && text.find('#') != std::string_view::npos)) {
        throw FormatFault(number, "linha longa demais (mais de " +
                                      std::to_string(LineReader::kDefaultBuffer) + " bytes)");
    }
}

// The format of a file from its first line that is not blank and the line
// after it: Pisinger's blocks have "n N" second; otherwise a lone number
// opens Jooken et al.'s layout, and two numbers, or a comment, the bounded
// format.
std::unique_ptr<FormatReader> reader_for(std::string_view first, std::string_view second,
                                         const std::string& path, std::int64_t number) {
    if (trimmed(first).starts_with('#')) {
        return bounded_reader(stem_of(path));
    }
    if (const LineFields next(second, 0); next.count() > 0 && next[0] == "n") {
        return knappi_reader();
    }
    const LineFields header(first.substr(0, first.find('#')), number);
    bool numbers = true;
    for (std::size_t i = 0; i < std::min(header.count(), LineFields::kKept); ++i) {
        numbers = numbers && looks_like_integer(header[i]);
    }
    if (numbers && header.count() == 1 && first.find('#') == std::string_view::npos) {
        return jooken_reader(stem_of(path));
    }
    if (numbers && header.count() == 2) {
        return bounded_reader(stem_of(path));
    }
    throw FormatFault(number,
                      "formato desconhecido; os conhecidos sao os blocos knapPI de Pisinger, o "
                      "de Jooken et al. (N; itens id p w; capacidade) e o limitado (N C; itens p w m)");
}

std::vector<FileInstance> read_lines(const std::string& path) {
    LineReader lines(path);
    std::string_view text;
    do {
        if (!lines.next(text)) {
            throw FormatFault(0, "nao contem nenhuma instancia");
        }
    } while (is_blank_line(text) && !lines.cut());
    // The first line is kept while the second is read, which may refill the buffer.
    const std::string first(text);
    const std::int64_t first_number = lines.number();
    const bool first_cut = lines.cut();
    const bool has_second = lines.next(text);
    const std::unique_ptr<FormatReader> reader =
        reader_for(first, has_second ? text : std::string_view(), path, first_number);
    require_whole(first_cut, first_number, first, reader->comments());
    reader->line(first, first_number);
    for (bool more = has_second; more; more = lines.next(text)) {
        require_whole(lines.cut(), lines.number(), text, reader->comments());
        reader->line(text, lines.number());
    }
    return reader->finish(lines.number() + 1);
}

} // namespace

InstanceFileError::InstanceFileError(const std::string& path, std::int64_t line,
                                     const std::string& reason)
    : std::runtime_error(message(path, line, reason)), path_(path), line_(line) {}

std::vector<FileInstance> read_instance_file(const std::string& path) {
    try {
        return read_lines(path);
    } catch (const FormatFault& fault) {
        throw InstanceFileError(path, fault.line(), fault.what());
    }
}

} // namespace knapsack
