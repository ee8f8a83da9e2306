/*
 * Carries the page_bridge.hpp calls to the script's Module through Emscripten's EM_JS glue: each
 * knapsack::page function turns its arguments into the ints, doubles and pointer-plus-length pairs
 * the JavaScript side reads, then calls one script function. Text and arrays are copied out of the
 * wasm heap on the script side, so nothing the C++ side passes has to outlive the call.
 * wait_for_input is the one asynchronous call: the program is suspended while the script awaits
 * Module.nextInput. 64-bit counts cross as doubles, exact up to 2^53, and a solution's values
 * cross as 32-bit ints.
 */
#include "web/page_bridge.hpp"

#include <algorithm>
#include <emscripten.h>
#include <optional>
#include <vector>

// clang-format off
EM_JS(int, js_wants_every_byte, (), {
    return Module.everyByte ? 1 : 0;
});

// A missing or falsy Module.terminalLines reads as 0 lines.
EM_JS(int, js_terminal_lines, (), {
    return Module.terminalLines || 0;
});

// The text goes as a start and a byte count, not as a NUL-ended string, and slice copies the bytes
// before the C++ buffer can be reused.
EM_JS(void, js_show_output, (const char* text, int size, int restart), {
    Module.showOutput(HEAPU8.slice(text, text + size), restart !== 0);
});

// The script must resolve with at most `size` bytes, since HEAPU8.set writes all of them from
// `buffer` onwards; an empty result returns 0, the end of input.
EM_ASYNC_JS(int, js_wait_for_input, (char* buffer, int size), {
    const bytes = await Module.nextInput(size);
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

// `kind` indexes this array, so its order must follow SearchEvent's kinds as cast to int;
// UTF8ToString reads at most `size` bytes of the text.
EM_JS(void, js_search_event, (int kind, double seconds, double cycles, double objective,
                              const char* text, int size, double budget), {
    Module.searchEvent({
        kind: ["started", "improved", "progress", "finished"][kind],
        seconds: seconds,
        cycles: cycles,
        objective: objective,
        text: UTF8ToString(text, size),
        budget: budget,
    });
});

EM_JS(void, js_instance_loaded, (double optimum), {
    Module.instanceLoaded(optimum);
});

EM_JS(void, js_instance_refused, (const char* file, const char* message, double line,
                                  double offset), {
    Module.instanceRefused({
        file: UTF8ToString(file),
        message: UTF8ToString(message),
        line: line > 0 ? line : null,
        offset: line > 0 ? offset : null,
    });
});

// Shifting a byte address right by 2 gives its index in HEAP32, and Array.from copies the subarray
// out of the heap.
EM_JS(void, js_solution_found, (int method, int objective, int weight, int excess,
                                const int* quantities, const int* weights, int count), {
    Module.solutionFound({
        method: method,
        objective: objective,
        weight: weight,
        excess: excess,
        quantities: Array.from(HEAP32.subarray(quantities >> 2, (quantities >> 2) + count)),
        weights: Array.from(HEAP32.subarray(weights >> 2, (weights >> 2) + count)),
    });
});

EM_JS(void, js_finished, (int status), {
    Module.finished(status);
});
// clang-format on

namespace knapsack::page {

bool wants_every_byte() {
    return js_wants_every_byte() != 0;
}

std::size_t terminal_lines() {
    return static_cast<std::size_t>(js_terminal_lines());
}

void show_output(std::string_view text, bool restart) {
    js_show_output(text.data(), static_cast<int>(text.size()), restart ? 1 : 0);
}

int wait_for_input(char* buffer, int size) {
    return js_wait_for_input(buffer, size);
}

void search_event(const SearchEvent& event, double budget_seconds) {
    // cycles and F cross as doubles, exact only up to 2^53.
    js_search_event(static_cast<int>(event.kind), event.at.seconds,
                    static_cast<double>(event.at.cycles), static_cast<double>(event.at.F),
                    event.text.data(), static_cast<int>(event.text.size()), budget_seconds);
}

void instance_loaded(std::int64_t optimum) {
    js_instance_loaded(static_cast<double>(optimum));
}

void instance_refused(const LoadError& error) {
    // Without a position, both numbers are sent as 0, which js_instance_refused turns into null.
    const std::optional<ValuePosition>& at = error.position();
    js_instance_refused(error.path().c_str(), error.what(),
                        at ? static_cast<double>(at->line) : 0.0,
                        at ? static_cast<double>(at->offset) : 0.0);
}

void solution_found(int method, std::int64_t objective, std::int64_t weight, std::int64_t excess,
                    std::span<const std::int64_t> quantities,
                    std::span<const std::int64_t> weights) {
    // The page's instance passed the console's loader, which holds every
    // value and sum to 32 bits: the page reads them as such.
    const auto narrow = [](std::span<const std::int64_t> values) {
        std::vector<int> narrowed(values.size());
        std::transform(values.begin(), values.end(), narrowed.begin(),
                       [](std::int64_t value) { return static_cast<int>(value); });
        return narrowed;
    };
    // The vectors that narrow returns live until the end of this full expression, so both data()
    // pointers stay valid for the whole call; `weights` must hold as many values as `quantities`,
    // whose size is the count.
    js_solution_found(method, static_cast<int>(objective), static_cast<int>(weight),
                      static_cast<int>(excess), narrow(quantities).data(), narrow(weights).data(),
                      static_cast<int>(quantities.size()));
}

// emscripten_get_now gives milliseconds as a double with a fractional part.
double now_ms() {
    return emscripten_get_now();
}

void finished(int status) {
    js_finished(status);
}

} // namespace knapsack::page
