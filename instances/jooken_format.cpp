/*
 * Reads the Jooken layout as a small state machine fed one line at a time. A count line opens an
 * ItemsUnderway, and item lines fill it until it is complete. One capacity line closes it, and
 * after that only blank lines are accepted. finish checks that the file did not stop midway and
 * hands on the single instance, named after the file stem.
 */
#include "instances/format_fault.hpp"
#include "instances/format_rules.hpp"
#include "instances/instance_formats.hpp"

#include <array>
#include <optional>
#include <utility>

namespace knapsack {

namespace {

// Jooken et al.'s layout: a line N, N lines "id p w", the capacity on the
// last line. Blank lines are let through before and after it alone, where
// editors and scripts leave them.
class JookenReader final : public FormatReader {
  public:
    explicit JookenReader(std::string stem) : stem_(std::move(stem)) {}

    void line(std::string_view text, std::int64_t number) override {
        std::array<std::int64_t, 3> item{};
        // Quick path for a well-formed item line whose weight is at least zero; any other line is
        // parsed again through LineFields below to say what is wrong.
        if (expect_ == Expect::items && plain_integers(text, ' ', item) && item[2] >= 0) {
            add(item[1], item[2]);
            return;
        }
        const LineFields fields(text, number);
        switch (expect_) {
        case Expect::count:
            if (fields.count() > 0) {
                // The count line's number is kept as first_line, cited when the capacity line
                // turns out to hold another item.
                items_.emplace(item_count(fields, 0), number);
                expect_ = Expect::items;
            }
            return;
        case Expect::items:
            if (fields.count() != 3) {
                wrong_item_line(fields, items_->held() + 1, items_->count, "id p w");
            }
            // The id is checked to be an integer; its value is not used.
            fields.integer(0);
            add(fields.integer(1), fields.at_least_zero(2, "peso negativo"));
            return;
        case Expect::capacity:
            if (fields.count() != 1) {
                // Three fields where the capacity was expected means the count line promised fewer
                // items.
                throw FormatFault(number, fields.count() == 3
                                              ? "mais itens que os " + std::to_string(items_->count) +
                                                    " da linha " + std::to_string(items_->first_line)
                                              : "esperada a capacidade, um numero sozinho na linha");
            }
            items_->capacity = fields.at_least_zero(0, "capacidade negativa");
            expect_ = Expect::nothing;
            return;
        case Expect::nothing:
            if (fields.count() > 0) {
                throw FormatFault(number, "linha a mais depois da capacidade");
            }
            return;
        }
    }

    std::vector<FileInstance> finish(std::int64_t missing) override {
        // Reached when the file held nothing but blank lines.
        if (!items_) {
            throw FormatFault(0, "nao contem nenhuma instancia");
        }
        if (expect_ == Expect::items) {
            throw FormatFault(missing, "o arquivo termina depois de " + std::to_string(items_->held()) +
                                           " dos " + std::to_string(items_->count) + " itens");
        }
        if (expect_ == Expect::capacity) {
            throw FormatFault(missing, "o arquivo termina sem a linha da capacidade");
        }
        std::vector<ItemsUnderway> parts;
        parts.push_back(std::move(*items_));
        return named_after_file(std::move(parts), stem_);
    }

  private:
    enum class Expect { count, items, capacity, nothing };

    void add(std::int64_t profit, std::int64_t weight) {
        // Each item may be taken at most once, hence a limit of 1.
        items_->add(profit, weight, 1);
        expect_ = items_->complete() ? Expect::capacity : Expect::items;
    }

    std::string stem_;
    Expect expect_ = Expect::count;
    std::optional<ItemsUnderway> items_;
};

} // namespace

std::unique_ptr<FormatReader> jooken_reader(std::string stem) {
    return std::make_unique<JookenReader>(std::move(stem));
}

} // namespace knapsack
