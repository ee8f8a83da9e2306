#pragma once

#include "instances/instance_file_reader.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace knapsack {

// What every format holds its lines to. Each fault throws FormatFault.

// Only blanks (spaces, tabs, a carriage return...), or nothing.
bool is_blank_line(std::string_view line);
std::string_view trimmed(std::string_view text);
// A token as a message shows it: at most a few dozen bytes, control
// characters as '?', so that no file can write to the terminal through us.
std::string shown(std::string_view token);
// An optional sign and digits: what a number was meant to be, even one out
// of range. The formats are told apart by it.
bool looks_like_integer(std::string_view token);

// The fields of one line: split at blanks, or at `separator` with each
// field trimmed. The first kKept are held; count() counts them all.
class LineFields {
  public:
    static constexpr std::size_t kKept = 6;

    LineFields(std::string_view line, std::int64_t number, char separator = ' ');
    std::size_t count() const { return count_; }
    std::string_view operator[](std::size_t i) const { return fields_[i]; }
    std::int64_t number() const { return number_; }

    // Field i as a 64-bit integer.
    std::int64_t integer(std::size_t i) const;
    // The same, refused with `negative` ("peso negativo") below zero.
    std::int64_t at_least_zero(std::size_t i, std::string_view negative) const;

  private:
    std::array<std::string_view, kKept> fields_{};
    std::size_t count_ = 0;
    std::int64_t number_;
};

// The line as exactly values.size() integers of at most 18 digits, split at
// blanks or at `separator` (blanks around it allowed): the common line, read
// in one pass. False for any other, which LineFields then reads and judges.
bool plain_integers(std::string_view line, char separator, std::span<std::int64_t> values);

// An item count at a line, which an Instance can hold and which is not 0.
std::int64_t item_count(const LineFields& fields, std::size_t i);

// "esperados 3 numeros (p w m) para o item 4 de 10, encontrados 2", or a blank
// line where that item should be.
[[noreturn]] void wrong_item_line(const LineFields& fields, std::int64_t item, std::int64_t count,
                                  std::string_view layout);

// The items of one instance as its lines bring them.
struct ItemsUnderway {
    std::int64_t first_line = 0;
    std::int64_t count = 0; // as the header says
    std::int64_t capacity = 0;
    std::vector<std::int64_t> weights;
    std::vector<std::int64_t> profits;
    std::vector<std::int64_t> limits;

    ItemsUnderway(std::int64_t items, std::int64_t line);
    void add(std::int64_t profit, std::int64_t weight, std::int64_t limit);
    std::int64_t held() const { return static_cast<std::int64_t>(weights.size()); }
    bool complete() const { return held() == count; }
};

// Refused, at the instance's first line, when a sum the searches form can
// leave 64 bits.
void require_sums_fit(const ItemsUnderway& items, const std::string& name);

// The instances of a file that does not name them: the file's name without
// folders and extension, "-K" after it when there are several.
std::vector<FileInstance> named_after_file(std::vector<ItemsUnderway>&& parts,
                                           const std::string& stem);

} // namespace knapsack
