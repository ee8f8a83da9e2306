/*
 * Reads the instance files into 32-bit arrays of kItemCount entries, then widens them into an
 * Instance. IntegerScanner parses each byte as 64 KiB chunks arrive and throws a LoadError at the
 * first fault, carrying the failure kind, the path and the position of the token at fault.
 * load_instance loads weights, profits and limits in that order and holds them to the 32-bit sums
 * rule before building the instance.
 */
#include "model/loader.hpp"

#include "model/evaluation.hpp"
#include "platform/characters.hpp"
#include "platform/raw_io.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace knapsack {

namespace {

// Builds what() for a LoadError; the final return is reached only for a value outside the enum.
std::string describe(LoadFailure failure, const std::string& path) {
    const std::string file = "O Arquivo " + path;
    switch (failure) {
    case LoadFailure::cannot_open:
        return file + " nao pode ser aberto.\n";
    case LoadFailure::cannot_read:
        return file + " nao pode ser lido.\n";
    case LoadFailure::not_an_integer:
        return file + " contem um valor que nao e um numero inteiro.\n";
    case LoadFailure::out_of_range:
        return file + " contem um numero fora do intervalo de 32 bits.\n";
    case LoadFailure::too_many_values:
        return file + " contem mais de " + std::to_string(kItemCount) + " numeros.\n";
    case LoadFailure::negative_value:
        return file + " contem um numero negativo.\n";
    case LoadFailure::sums_overflow:
        return file + " leva as somas da instancia para fora do intervalo de 32 bits.\n";
    }
    return file + "\n";
}

// Parses integers one byte at a time, so a file is judged as it streams in:
// a bad byte or one value too many stops the load without reading further.
class IntegerScanner {
  public:
    IntegerScanner(std::span<std::int32_t> values, const std::string& path)
        : values_(values), path_(path) {}

    // A token's position is taken at its first byte. Every byte, blanks included, advances the
    // offset, so in "12 -3" the second token stands at offset 3.
    void feed(char c) {
        if (is_blank(c)) {
            finish_token();
            line_ += c == '\n' ? 1 : 0;
        } else {
            const bool first = !in_token_;
            if (first) {
                in_token_ = true;
                token_ = {line_, offset_};
            }
            if (is_digit(c)) {
                digits_ = true;
                magnitude_ = magnitude_ * 10 + (c - '0');
                // Checked at each digit, so a long run of digits never overflows: the magnitude is
                // at most 2^31 before the next digit is added. The limit lets "-2147483648"
                // through, while finish_token rejects 2147483648.
                if (magnitude_ > kMagnitudeLimit) {
                    fail(LoadFailure::out_of_range);
                }
            } else if ((c == '-' || c == '+') && first) {
                // A sign counts only as a token's first byte: "1-2" fails here, and a lone "-"
                // fails in finish_token for want of digits.
                negative_ = c == '-';
            } else {
                fail(LoadFailure::not_an_integer);
            }
        }
        ++offset_;
    }

    void finish_token() {
        if (!in_token_) {
            return;
        }
        if (!digits_) {
            fail(LoadFailure::not_an_integer);
        }
        const std::int64_t value = negative_ ? -magnitude_ : magnitude_;
        // Only the upper bound needs a check, since the magnitude limit already stops values below
        // -2^31.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            fail(LoadFailure::out_of_range);
        }
        // Thrown on the value after the last slot, before anything is written past the span.
        if (count_ == values_.size()) {
            fail(LoadFailure::too_many_values);
        }
        values_[count_++] = static_cast<std::int32_t>(value);
        // A negative value is only noted here, so a later syntax error in the same file is
        // reported first, and the negative is judged once the whole file is read.
        if (value < 0 && !first_negative_) {
            first_negative_ = token_;
        }
        in_token_ = digits_ = negative_ = false;
        magnitude_ = 0;
    }

    const std::optional<ValuePosition>& first_negative() const { return first_negative_; }

  private:
    static constexpr std::int64_t kMagnitudeLimit = std::int64_t{1} << 31;

    [[noreturn]] void fail(LoadFailure failure) const { throw LoadError(failure, path_, token_); }

    std::span<std::int32_t> values_;
    const std::string& path_;
    std::size_t count_ = 0;
    bool in_token_ = false;
    bool digits_ = false;
    bool negative_ = false;
    std::int64_t magnitude_ = 0;
    std::int64_t line_ = 1;
    std::size_t offset_ = 0;
    // The position of the current or last token, which every fail() reports.
    ValuePosition token_;
    std::optional<ValuePosition> first_negative_;
};

} // namespace

LoadError::LoadError(LoadFailure failure, const std::string& path,
                     std::optional<ValuePosition> position)
    : std::runtime_error(describe(failure, path)), failure_(failure), path_(path),
      position_(position) {}

void load_values(const std::string& path, std::span<std::int32_t> values, Values kind) {
    const raw_io::InputFile file(path.c_str());
    if (!file.usable()) {
        throw LoadError(LoadFailure::cannot_open, path);
    }
    IntegerScanner scanner(values, path);
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        // A negative count is a read error; 0 is the end of the file.
        const long n = file.read(buffer);
        if (n < 0) {
            throw LoadError(LoadFailure::cannot_read, path);
        }
        if (n == 0) {
            break;
        }
        for (long i = 0; i < n; ++i) {
            scanner.feed(buffer[static_cast<std::size_t>(i)]);
        }
    }
    // Ends a last value that has no blank after it.
    scanner.finish_token();
    if (kind == Values::non_negative && scanner.first_negative()) {
        throw LoadError(LoadFailure::negative_value, path, scanner.first_negative());
    }
}

bool sums_fit(std::span<const std::int32_t> weights, std::span<const std::int32_t> profits,
              std::span<const std::int32_t> limits, std::int32_t capacity) {
    // Widened so the 64-bit check can run with INT32_MAX as its bound.
    const auto wide = [](std::span<const std::int32_t> values) {
        return std::vector<std::int64_t>(values.begin(), values.end());
    };
    return sums_fit(wide(weights), wide(profits), wide(limits), capacity,
                    std::numeric_limits<std::int32_t>::max());
}

Instance load_instance(const std::string& directory) {
    const auto in_directory = [&directory](const char* name) {
        // An empty directory leaves the bare names, which open from the working directory.
        return directory.empty() ? std::string(name) : directory + "/" + name;
    };
    const std::string weights_path = in_directory(kWeightsFile);
    const std::string profits_path = in_directory(kProfitsFile);
    const std::string limits_path = in_directory(kLimitsFile);
    // Zero-filled, so a file with fewer values leaves the remaining items at 0.
    std::vector<std::int32_t> weights(kItemCount, 0);
    std::vector<std::int32_t> profits(kItemCount, 0);
    std::vector<std::int32_t> limits(kItemCount, 0);
    load_values(weights_path, weights, Values::non_negative);
    load_values(profits_path, profits);
    load_values(limits_path, limits, Values::non_negative);
    if (!sums_fit(weights, profits, limits, kCapacity)) {
        // The overflow is laid to the limits file, with no position, because no single value
        // causes it.
        throw LoadError(LoadFailure::sums_overflow, limits_path);
    }
    return make_instance({weights.begin(), weights.end()}, {profits.begin(), profits.end()},
                         {limits.begin(), limits.end()}, kCapacity);
}

} // namespace knapsack
