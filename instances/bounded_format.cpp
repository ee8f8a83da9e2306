/*
 * Reads the bounded format line by line into ItemsUnderway parts. A header line opens a part, and
 * item lines fill it until it is complete; the next non-blank line must then be another header.
 * finish refuses a file with no instance or a short last part, and names the parts after the
 * file's stem.
 */
#include "instances/format_fault.hpp"
#include "instances/format_rules.hpp"
#include "instances/instance_formats.hpp"

#include <array>
#include <utility>

namespace knapsack {

namespace {

// This program's bounded format: instances one after another, each a line
// "N C" and N lines "p w m"; '#' comments to the end of its line, and blank
// lines anywhere.
class BoundedReader final : public FormatReader {
  public:
    explicit BoundedReader(std::string stem) : stem_(std::move(stem)) {}

    void line(std::string_view text, std::int64_t number) override {
        // Everything from the first '#' is dropped, so "10 5 # note" reads as a header.
        text = text.substr(0, text.find('#'));
        std::array<std::int64_t, 3> item{};
        // This is a shortcut for an item line that plain_integers accepts with nonnegative weight
        // and limit. Any other line goes to LineFields, which produces the specific fault.
        if (!parts_.empty() && !parts_.back().complete() && plain_integers(text, ' ', item) &&
            item[1] >= 0 && item[2] >= 0) {
            parts_.back().add(item[0], item[1], item[2]);
            return;
        }
        const LineFields fields(text, number);
        if (fields.count() == 0) {
            return;
        }
        // With no part open, or the last one full, the line must be a two-number header. For
        // example, after "2 10" and two item lines, a third item line is refused here.
        if (parts_.empty() || parts_.back().complete()) {
            if (fields.count() != 2) {
                throw FormatFault(number, "esperado o cabecalho \"N C\" de uma instancia, encontrados " +
                                              std::to_string(fields.count()) + " numeros");
            }
            parts_.emplace_back(item_count(fields, 0), number);
            parts_.back().capacity = fields.at_least_zero(1, "capacidade negativa");
            return;
        }
        ItemsUnderway& items = parts_.back();
        if (fields.count() != 3) {
            wrong_item_line(fields, items.held() + 1, items.count, "p w m");
        }
        items.add(fields.integer(0), fields.at_least_zero(1, "peso negativo"),
                  fields.at_least_zero(2, "limite negativo"));
    }

    bool comments() const override { return true; }

    std::vector<FileInstance> finish(std::int64_t missing) override {
        if (parts_.empty()) {
            throw FormatFault(0, "nao contem nenhuma instancia");
        }
        const ItemsUnderway& last = parts_.back();
        if (!last.complete()) {
            // The message counts the items that came against those expected, e.g. 1 of 3, for the
            // instance whose header line it names.
            throw FormatFault(missing, "o arquivo termina depois de " + std::to_string(last.held()) +
                                           " dos " + std::to_string(last.count) +
                                           " itens da instancia da linha " +
                                           std::to_string(last.first_line));
        }
        return named_after_file(std::move(parts_), stem_);
    }

  private:
    std::string stem_;
    std::vector<ItemsUnderway> parts_;
};

} // namespace

std::unique_ptr<FormatReader> bounded_reader(std::string stem) {
    return std::make_unique<BoundedReader>(std::move(stem));
}

} // namespace knapsack
