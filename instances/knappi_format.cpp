/*
 * Reads Pisinger's multi-block files as a state machine driven by expect_, one line per call. A
 * name opens a block, the n, c, z and time lines follow in that order, then n item lines, then the
 * closing dashes. Along the way the weight and profit of the rows with x = 1 are summed.
 * close_block checks those sums against c and z before turning the block into a FileInstance that
 * carries z as its stated optimum. finish accepts the file only between blocks, so an empty file
 * yields no instances.
 */
#include "instances/format_fault.hpp"
#include "instances/format_rules.hpp"
#include "instances/instance_formats.hpp"
#include "platform/decimal_text.hpp"

#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <utility>

namespace knapsack {

namespace {

// Pisinger's blocks: a name, "n N", "c C", "z Z", "time T", N lines
// "id,p,w,x", a line of dashes; blank lines between blocks. The x column is
// the optimal solution the block publishes, held to z and c.
class KnapPiReader final : public FormatReader {
  public:
    void line(std::string_view text, std::int64_t number) override {
        switch (expect_) {
        case Expect::name:
            // Blank lines between blocks are skipped; the name is taken trimmed.
            if (!is_blank_line(text)) {
                start_block(trimmed(text), number);
            }
            return;
        case Expect::n:
            // The block's first_line is the name line, not the n line.
            block_.emplace(item_count(keyed(text, number, "n"), 1), name_line_);
            expect_ = Expect::c;
            return;
        case Expect::c:
            block_->capacity = keyed(text, number, "c").at_least_zero(1, "capacidade negativa");
            // Kept so that a published solution heavier than c is reported at the c line.
            c_line_ = number;
            expect_ = Expect::z;
            return;
        case Expect::z:
            z_ = keyed(text, number, "z").integer(1);
            z_line_ = number;
            expect_ = Expect::time;
            return;
        case Expect::time:
            require_time(keyed(text, number, "time"));
            expect_ = Expect::items;
            return;
        case Expect::items:
            item(text, number);
            return;
        case Expect::dashes:
            if (!is_dashes(text)) {
                // Four comma fields mean another item past n; otherwise the closing line is simply
                // missing.
                throw FormatFault(
                    number, LineFields(text, number, ',').count() == 4
                                ? "o bloco " + name_ +
                                      " tem mais itens que n = " + std::to_string(block_->count)
                                : "falta a linha de tracos que fecha o bloco " + name_);
            }
            close_block();
            return;
        }
    }

    std::vector<FileInstance> finish(std::int64_t missing) override {
        switch (expect_) {
        case Expect::name:
            // Only an end between blocks succeeds; a file with no blocks at all returns an empty
            // vector.
            return std::move(instances_);
        case Expect::items:
            throw FormatFault(
                missing, "o arquivo termina depois de " + std::to_string(block_->held()) + " dos " +
                             std::to_string(block_->count) + " itens do bloco " + name_);
        case Expect::dashes:
            throw FormatFault(missing,
                              "o arquivo termina sem a linha de tracos que fecha o bloco " + name_);
        // The remaining states are n, c, z and time, each named by key_line.
        default:
            throw FormatFault(missing, "o arquivo termina sem a linha \"" + key_line(expect_) +
                                           "\" do bloco " + name_);
        }
    }

  private:
    enum class Expect { name, n, c, z, time, items, dashes };

    // Only the key states reach this, so the default stands for time.
    static std::string key_line(Expect expect) {
        switch (expect) {
        case Expect::n:
            return "n N";
        case Expect::c:
            return "c C";
        case Expect::z:
            return "z Z";
        default:
            return "time T";
        }
    }

    static bool is_dashes(std::string_view text) {
        text = trimmed(text);
        // At least one dash and nothing else once trimmed.
        return !text.empty() && text.find_first_not_of('-') == std::string_view::npos;
    }

    void start_block(std::string_view name, std::int64_t number) {
        for (const char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            // Bytes below 0x20, tab among them, and DEL are refused; bytes from 0x80 up pass, so
            // UTF-8 names are kept.
            if (byte < 0x20 || byte == 0x7f) {
                throw FormatFault(number,
                                  "o nome \"" + shown(name) + "\" tem caracteres de controle");
            }
        }
        name_ = std::string(name);
        // names_ maps each name to its line, so a repeated name points back to the first block
        // that used it.
        const auto [seen, fresh] = names_.emplace(name_, number);
        if (!fresh) {
            throw FormatFault(number, "o bloco " + name_ + " repete o nome do bloco da linha " +
                                          std::to_string(seen->second));
        }
        name_line_ = number;
        // The sums of x restart with each block.
        chosen_weight_ = chosen_profit_ = 0;
        expect_ = Expect::n;
    }

    // "KEY VALUE", the value a number for the caller to read.
    LineFields keyed(std::string_view text, std::int64_t number, std::string_view key) const {
        LineFields fields(text, number);
        // The key must match exactly, case included, and the line must hold just the key and one
        // value.
        if (fields.count() != 2 || fields[0] != key) {
            throw FormatFault(number, "esperada a linha \"" + key_line(expect_) + "\" do bloco " +
                                          name_ + ", encontrado \"" + shown(trimmed(text)) + "\"");
        }
        return fields;
    }

    // The time is read for its form alone, as the published files write it:
    // its value is not used.
    static void require_time(const LineFields& fields) {
        // keyed has already required two fields, so fields[1] exists.
        if (!plain_decimal(fields[1])) {
            throw FormatFault(fields.number(), "\"" + shown(fields[1]) + "\" nao e um numero");
        }
    }

    void item(std::string_view text, std::int64_t number) {
        std::array<std::int64_t, 4> item{};
        // Quick path: four integers, a weight of at least zero and x of 0 or 1; any other line is
        // parsed again below to name its fault.
        if (plain_integers(text, ',', item) && item[2] >= 0 && (item[3] == 0 || item[3] == 1)) {
            add(item[1], item[2], item[3]);
            return;
        }
        const LineFields fields(text, number, ',');
        const std::int64_t index = block_->held() + 1;
        // Dashes before n items mean the block is short; the count given is how many items were
        // read.
        if (is_dashes(text)) {
            throw FormatFault(number, "o bloco " + name_ + " tem " +
                                          std::to_string(block_->held()) +
                                          " itens, e n = " + std::to_string(block_->count));
        }
        if (fields.count() != 4) {
            wrong_item_line(fields, index, block_->count, "id,p,w,x");
        }
        // The id is checked for its form only.
        fields.integer(0);
        const std::int64_t profit = fields.integer(1);
        const std::int64_t weight = fields.at_least_zero(2, "peso negativo");
        const std::int64_t x = fields.integer(3);
        if (x != 0 && x != 1) {
            throw FormatFault(number, "x = " + std::to_string(x) + ", e um item vai 0 ou 1 vez");
        }
        add(profit, weight, x);
    }

    void add(std::int64_t profit, std::int64_t weight, std::int64_t x) {
        // Every item enters the instance with limit 1 whatever its x; x only feeds the published
        // solution's sums.
        block_->add(profit, weight, 1);
        // Wrapping sums, exact once the block's sums are known to fit.
        chosen_weight_ += static_cast<std::uint64_t>(weight * x);
        chosen_profit_ += static_cast<std::uint64_t>(profit * x);
        if (block_->complete()) {
            expect_ = Expect::dashes;
        }
    }

    void close_block() {
        // Checked first, so the wrapped sums below convert exactly to int64.
        require_sums_fit(*block_, name_);
        const auto weight = static_cast<std::int64_t>(chosen_weight_);
        const auto profit = static_cast<std::int64_t>(chosen_profit_);
        const std::string solution = "a solucao publicada do bloco " + name_ + " (coluna x) ";
        // Example: c = 100 and the rows with x = 1 weigh 103 in all, reported at the c line.
        if (weight > block_->capacity) {
            throw FormatFault(c_line_, solution + "pesa " + std::to_string(weight) +
                                           ", mais que c = " + std::to_string(block_->capacity));
        }
        if (profit != z_) {
            throw FormatFault(z_line_, solution + "vale " + std::to_string(profit) +
                                           ", e nao z = " + std::to_string(z_));
        }
        // z travels with the instance as the optimum the file states.
        instances_.push_back({name_,
                              make_instance(std::move(block_->weights), std::move(block_->profits),
                                            std::move(block_->limits), block_->capacity),
                              z_});
        // The moved-from block is dropped and the next name awaited.
        block_.reset();
        expect_ = Expect::name;
    }

    Expect expect_ = Expect::name;
    std::vector<FileInstance> instances_;
    std::map<std::string, std::int64_t, std::less<>> names_; // and the line of each
    std::string name_;
    std::int64_t name_line_ = 0;
    std::optional<ItemsUnderway> block_;
    std::int64_t c_line_ = 0;
    std::int64_t z_ = 0;
    std::int64_t z_line_ = 0;
    std::uint64_t chosen_weight_ = 0;
    std::uint64_t chosen_profit_ = 0;
};

} // namespace

std::unique_ptr<FormatReader> knappi_reader() {
    return std::make_unique<KnapPiReader>();
}

} // namespace knapsack
