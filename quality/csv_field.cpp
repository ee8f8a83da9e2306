/*
 * Returns text unchanged unless it holds a comma, quote, CR or LF; then wraps it in quotes and
 * doubles each quote inside.
 */
#include "quality/csv_field.hpp"

namespace knapsack {

std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

} // namespace knapsack
