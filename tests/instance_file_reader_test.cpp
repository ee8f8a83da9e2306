/*
 * Checks `read_instance_file` on three text formats: knapPI blocks of `id,p,w,x` rows, files with
 * a count line, `id p w` rows and a closing capacity, and bounded files of `N C` headers followed
 * by `p w m` rows. Each accepted file is compared field by field with what the test expects. Each
 * bad file must throw `InstanceFileError` naming its path, line and cause. `LineReader` is checked
 * on its own at random buffer sizes, and random files of each format must read the same as a loose
 * string-stream reading of the same text.
 */
#include "instances/instance_file_reader.hpp"
#include "instances/line_reader.hpp"
#include "support/run_process.hpp"

#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace knapsack {
namespace {

using testing::TempDir;

// One instance as the reader should return it; `optimum` is set only for knapPI blocks, which
// carry a `z` line.
struct Expected {
    std::string name;
    std::vector<std::int64_t> weights, profits, limits;
    std::int64_t capacity = 0;
    std::optional<std::int64_t> optimum;
};

// Compares instance by instance and in file order, so the reader must keep the file's order and
// name each instance as expected.
void expect_read(const std::vector<FileInstance>& read, const std::vector<Expected>& expected) {
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
        SCOPED_TRACE(expected[k].name);
        EXPECT_EQ(read[k].name, expected[k].name);
        EXPECT_EQ(read[k].instance.weights, expected[k].weights);
        EXPECT_EQ(read[k].instance.profits, expected[k].profits);
        EXPECT_EQ(read[k].instance.limits, expected[k].limits);
        EXPECT_EQ(read[k].instance.capacity, expected[k].capacity);
        // `item_count` must follow the number of weights read, not a count taken from the file.
        EXPECT_EQ(read[k].instance.item_count, static_cast<int>(expected[k].weights.size()));
        EXPECT_EQ(read[k].known_optimum, expected[k].optimum);
    }
}

// Writes the text into `dir` under `name` and reads it back; `name` may hold a subdirectory, and
// the file's stem still names the instance.
std::vector<FileInstance> read(const TempDir& dir, const std::string& name,
                               const std::string& contents) {
    dir.write(name, contents);
    return read_instance_file((dir.path() / name).string());
}

TEST(InstanceFile, ReadsEachFormatAndNamesItsInstances) {
    const TempDir dir;
    // The x column decides the checks: in the first block items 1 and 2 are taken, weighing
    // 5+5=10, which is not over c = 10, and worth 4+5=9, which equals z = 9. Blank and `\r`-only
    // lines between blocks, a leading `+`, `time 1e-3` and a last dash line with no line end are
    // all accepted.
    expect_read(read(dir, "pisinger.csv",
                     "knapPI_1_3_1000_1\nn 3\nc 10\nz 9\ntime 0.00\n1,4,5,1\n2,5,5,1\n3,-2,0,0\n"
                     "-----\n\n\r\nknapPI_2_1_1000_1\r\nn 1\r\nc 0\r\nz 0\r\ntime 1e-3\r\n"
                     "1,+7,1,0\r\n-----"),
                {{"knapPI_1_3_1000_1", {5, 5, 0}, {4, 5, -2}, {1, 1, 1}, 10, 9},
                 {"knapPI_2_1_1000_1", {1}, {7}, {1}, 0, 0}});
    std::filesystem::create_directory(dir.path() / "jooken.dir");
    // A tab between fields, a capacity beyond 32 bits and a trailing blank line are accepted; the
    // name drops the `.in` extension.
    expect_read(read(dir, "jooken.dir/n_3.in", "3\n0 7 4\n1 8\t5\n2 9 6\n10000000000\n\n"),
                {{"n_3", {4, 5, 6}, {7, 8, 9}, {1, 1, 1}, 10'000'000'000, std::nullopt}});
    // Comments after `#`, blank lines and leading blanks are skipped, and a limit of 0 is kept;
    // with two instances the names take the suffixes -1 and -2.
    expect_read(
        read(dir, "mine.txt", "# two of them\n\n2 10 # N C\n3 4 5\n  6\t7 0\n1 0\n-1 2 3\n"),
        {{"mine-1", {4, 7}, {3, 6}, {5, 0}, 10, std::nullopt},
         {"mine-2", {2}, {-1}, {3}, 0, std::nullopt}});
    // A lone instance is named by the stem alone, and a last line with no line end still counts.
    expect_read(read(dir, "one.txt", "1 5\n1 1 1"), {{"one", {1}, {1}, {1}, 5, std::nullopt}});
}

// Each bad file: the line refused and what the message says there.
TEST(InstanceFile, RefusesBadInputAtItsLineAndReturnsNothing) {
    const std::string block = "knapPI_1_2_1000_1\nn 2\nc 10\nz 9\ntime 0.01\n";
    const std::string big = "4611686018427387904";
    // `line` 0 stands for a fault of the whole file, such as having no instance, where the message
    // carries no line number.
    const struct Case {
        std::string contents;
        std::int64_t line;
        std::string says;
    } cases[] = {
        {"", 0, "nao contem nenhuma instancia"},
        {"# nothing\n\n", 0, "nao contem nenhuma instancia"},
        {"hello world\n", 1, "formato desconhecido; os conhecidos sao os blocos knapPI"},
        {"\n3 4 5\n", 2, "formato desconhecido"},
        // Pisinger's blocks.
        {block + "1,4,5,1\n2,6,5,1\n-----\n", 4, "(coluna x) vale 10, e nao z = 9"},
        {block + "1,4,5,1\n2,5,6,1\n-----\n", 3, "(coluna x) pesa 11, mais que c = 10"},
        {block + "1,4,5,1\n2,5,5,2\n-----\n", 7, "x = 2, e um item vai 0 ou 1 vez"},
        {block + "1,4,5,1\n-----\n", 7, "o bloco knapPI_1_2_1000_1 tem 1 itens, e n = 2"},
        {block + "1,4,5,1\n2,5,5,1\n3,1,1,0\n", 8, "tem mais itens que n = 2"},
        {block + "1,4,5,1\n2,5,5,1\n", 8, "o arquivo termina sem a linha de tracos"},
        {block + "1,4,5,1\n", 7, "o arquivo termina depois de 1 dos 2 itens do bloco"},
        {block + "1,4,5\n", 6, "esperados 4 numeros (id,p,w,x) para o item 1 de 2, encontrados 3"},
        {block + "1,4,,1\n", 6, "campo vazio"},
        {"k\nn 2\nc 10\nz 9\ntime x\n", 5, "\"x\" nao e um numero"},
        {"k\nn 2\nc 10\ntime 0\n", 4, "esperada a linha \"z Z\" do bloco k, encontrado \"time 0\""},
        {"k\nn 2\n", 3, "o arquivo termina sem a linha \"c C\" do bloco k"},
        {"k\nn 0\n", 2, "n = 0, uma instancia sem itens"},
        {"k\nn 1\nc -1\n", 3, "capacidade negativa: -1"},
        {"k\nn 1\nc 1\nz 0\ntime 0\n1,0,0,0\n---\nk\nn 1\n", 8,
         "repete o nome do bloco da linha 1"},
        {"k\nn 2\nc 1\nz 0\ntime 0\n1,-" + big + ",1,0\n1,-" + big + ",1,0\n-\n", 1,
         "as somas da instancia k saem de 64 bits"},
        // Jooken et al.'s layout.
        {"2\n0 1 1\n1 1 1\n", 4, "o arquivo termina sem a linha da capacidade"},
        {"2\n0 1 1\n5\n", 3, "esperados 3 numeros (id p w) para o item 2 de 2, encontrados 1"},
        {"2\n0 1 1\n\n1 1 1\n5\n", 3, "linha em branco onde se espera o item 2 de 2"},
        {"1\n0 1 1\n1 1 1\n5\n", 3, "mais itens que os 1 da linha 1"},
        {"1\n0 1 1\n5\n6\n", 4, "linha a mais depois da capacidade"},
        {"1\n0 1 -1\n5\n", 2, "peso negativo: -1"},
        {"1\n0 1 1\n-5\n", 3, "capacidade negativa: -5"},
        // Jooken's files have no comments: one number and one is no format.
        {"1 # one item\n0 1 1\n5\n", 1, "formato desconhecido"},
        {"99999999999\n", 1, "mais do que uma instancia comporta"},
        {"1\n0 1 99999999999999999999\n5\n", 2, "99999999999999999999 passa de 64 bits"},
        // 2^64, which wraps to 0 in 64 bits; a profit of 19 digits like the
        // largest, past it, which would wrap to a negative profit.
        {"1\n0 1 18446744073709551616\n5\n", 2, "18446744073709551616 passa de 64 bits"},
        {"1\n0 9300000000000000000 1\n5\n", 2, "9300000000000000000 passa de 64 bits"},
        {"1\n0 1.5 1\n5\n", 2, "\"1.5\" nao e um numero inteiro"},
        // The bounded format.
        {"2 5\n1 1 1\n", 3, "o arquivo termina depois de 1 dos 2 itens da instancia da linha 1"},
        {"1 5\n1 1 1\n1 1 1\n", 3, "esperado o cabecalho \"N C\" de uma instancia, encontrados 3"},
        {"1 5\n1 1 -1\n", 2, "limite negativo: -1"},
        {"1 5\n9300000000000000000 1 1\n", 2, "9300000000000000000 passa de 64 bits"},
        {"1 5\n1 1 1\n2 5\n1 1 1 # \x1b[2J\n1 2 x\x1b\n", 5, "\"x?\" nao e um numero inteiro"},
        {"1 5\n1 1 1\n1 5\n" + big + " 1 2\n", 3, "as somas da instancia F-2 saem de 64 bits"},
        {"1 5\n" + std::string(LineReader::kDefaultBuffer, ' ') + "1 1 1\n", 2,
         "linha longa demais"},
    };
    const TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents.substr(0, 200));
        dir.write("F.txt", c.contents);
        const std::string path = (dir.path() / "F.txt").string();
        // Every case must throw, so reaching `ADD_FAILURE` means the bad file was read as good.
        try {
            read_instance_file(path);
            ADD_FAILURE() << "accepted";
        } catch (const InstanceFileError& error) {
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.path(), path);
            const std::string at = c.line > 0 ? ", linha " + std::to_string(c.line) : "";
            EXPECT_EQ(std::string(error.what()).find("O arquivo " + path + at + ": "), 0U)
                << error.what();
            // Only a fragment of the message is matched, so the wording around it may change
            // without breaking these cases.
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
    // A comment may run past the buffer: its start says what it is.
    EXPECT_EQ(read(dir, "long.txt", "1 5 #" + std::string(3'000'000, 'x') + "\n1 1 1\n").size(),
              1U);
    // A missing path and a directory given as a file are both refused with the same exception
    // type.
    for (const std::string& path : {(dir.path() / "absent").string(), dir.path().string()}) {
        EXPECT_THROW(read_instance_file(path), InstanceFileError);
    }
    // It opens as a file, and reading its first byte fails with EIO.
    try {
        read_instance_file("/proc/self/mem");
        ADD_FAILURE() << "read";
    } catch (const InstanceFileError& error) {
        EXPECT_EQ(std::string(error.what()), "O arquivo /proc/self/mem: nao pode ser lido");
    }
}

// The buffer's edges fall anywhere in a line: every line comes whole, or,
// longer than the buffer, its start alone.
TEST(InstanceFile, LinesComeWholeWhereverTheBufferEnds) {
    const TempDir dir;
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // `first` is what `next` should return, with a trailing `\r` removed; `second` is the raw
        // text written before the `\n`.
        std::vector<std::pair<std::string, std::string>> lines; // as read, and as in the file
        const auto count = std::uniform_int_distribution<int>(0, 12)(rng);
        for (int i = 0; i < count; ++i) {
            std::string line(std::uniform_int_distribution<std::size_t>(0, 40)(rng),
                             static_cast<char>('a' + i));
            // One line in three ends in `\r`, so the stripping of Windows line ends is exercised
            // against every buffer size.
            lines.emplace_back(line, line + (rng() % 3 == 0 ? "\r" : ""));
            text += lines.back().second + "\n";
        }
        // The final `\n` is dropped only when the last line has bytes; an empty last line without
        // its `\n` would not exist in the file.
        if (count > 0 && !lines.back().second.empty() && rng() % 2 == 0) {
            text.pop_back(); // no line end after the last
        }
        dir.write("lines", text);
        const std::size_t buffer = std::uniform_int_distribution<std::size_t>(1, 48)(rng);
        LineReader reader((dir.path() / "lines").string(), buffer);
        std::string_view line;
        for (const auto& [content, raw] : lines) {
            ASSERT_TRUE(reader.next(line));
            // A line is cut when its raw bytes reach the buffer size: with a buffer of 5, `aaaa\r`
            // (5 bytes) is cut and comes back as `aaaa\r`, `\r` included.
            EXPECT_EQ(reader.cut(), raw.size() >= buffer);
            EXPECT_EQ(line, reader.cut() ? raw.substr(0, buffer) : content);
        }
        EXPECT_FALSE(reader.next(line));
    }
}

// Random files of each format, spaced, broken and commented at random, read
// as a plain reading of the same text (string streams, no checks) reads them.
std::vector<Expected> plain_reading(const std::string& text, int format, const std::string& stem) {
    // Reads without any checks, so it gives the expected values only for well-formed text such as
    // the generator below writes.
    std::vector<Expected> read;
    std::istringstream in(text);
    std::string line, word;
    std::int64_t n = 0, id = 0, p = 0, w = 0, m = 1;
    if (format == 0) {
        const auto next = [&] {
            std::getline(in, line);
            std::replace(line.begin(), line.end(), ',', ' ');
            return std::istringstream(line);
        };
        while (std::getline(in, line)) {
            // Lines holding nothing but `\r` are the blank lines allowed between knapPI blocks.
            if (line.find_first_not_of("\r") == std::string::npos) {
                continue;
            }
            // `optimum` starts engaged at 0 so that the `z` value can be streamed straight into it
            // below.
            Expected e{line.substr(0, line.find('\r')), {}, {}, {}, 0, 0};
            next() >> word >> n;
            next() >> word >> e.capacity;
            next() >> word >> *e.optimum;
            // The `time` line is skipped here; the dash line after the items is skipped further
            // down.
            next();
            for (std::int64_t i = 0; i < n; ++i) {
                next() >> id >> p >> w;
                e.profits.push_back(p);
                e.weights.push_back(w);
                e.limits.push_back(1);
            }
            next();
            read.push_back(e);
        }
        return read;
    }
    std::string numbers;
    while (std::getline(in, line)) {
        // Text after `#` is dropped on each line before all numbers are joined into one stream, so
        // line breaks stop mattering.
        numbers += line.substr(0, line.find('#')) + " ";
    }
    std::istringstream tokens(numbers);
    while (tokens >> n) {
        Expected e{stem, {}, {}, {}, 0, std::nullopt};
        // The bounded format gives the capacity in the header, before its items; the count-first
        // layout gives it after them.
        if (format == 2) {
            tokens >> e.capacity;
        }
        for (std::int64_t i = 0; i < n; ++i) {
            if (format == 2) {
                tokens >> p >> w >> m;
            } else {
                tokens >> id >> p >> w;
            }
            e.profits.push_back(p);
            e.weights.push_back(w);
            e.limits.push_back(m);
        }
        if (format == 1) {
            tokens >> e.capacity;
        }
        read.push_back(e);
    }
    // Suffixes are added only when a file holds more than one instance, matching the reader's
    // `mine-1`/`one` naming.
    for (std::size_t k = 0; read.size() > 1 && k < read.size(); ++k) {
        read[k].name += "-" + std::to_string(k + 1);
    }
    return read;
}

TEST(InstanceFile, AgreesWithAPlainReadingOfRandomFiles) {
    const TempDir dir;
    std::mt19937_64 rng(2026);
    const auto draw = [&rng](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(rng);
    };
    for (int file = 0; file < 300; ++file) {
        const int format = file % 3;
        const auto gap = [&] {
            return std::string(static_cast<std::size_t>(draw(1, 3)), " \t"[draw(0, 1)]);
        };
        const auto end = [&] {
            // One line end in four is CRLF; bounded files also get, now and then, a comment
            // holding digits, which both readers must ignore.
            return std::string(draw(0, 3) == 0 ? "\r\n" : "\n") +
                   (format == 2 && draw(0, 3) == 0 ? "# note 12 3\n\n" : "");
        };
        std::string text = format == 2 && draw(0, 1) == 1 ? "# made at random\n" : "";
        // The count-first files get exactly one instance each, since that layout ends at its
        // capacity line.
        const auto instances = format == 1 ? 1 : draw(1, 4);
        for (std::int64_t k = 0; k < instances; ++k) {
            // Now and then one instance of 100,000 items, which crosses the buffer's edge.
            const bool big = file == 2 && k == 0;
            const auto n = big ? 100'000 : draw(1, 30);
            // Weights light enough that the heaviest load squared, a sum the searches form, fits.
            const std::int64_t heaviest = big ? 100 : format == 2 ? 1'000'000 : 100'000'000;
            std::string items;
            std::int64_t chosen_weight = 0, chosen_profit = 0;
            for (std::int64_t i = 0; i < n; ++i) {
                // x marks the items the block counts as chosen: `z` becomes their total profit and
                // `c` their total weight plus 0 to 100, so every block passes the reader's z and c
                // checks.
                const auto p = draw(-1000, big ? 1000 : 1'000'000'000), w = draw(0, heaviest);
                const auto x = draw(0, 1);
                chosen_weight += w * x;
                chosen_profit += p * x;
                // knapPI rows put a blank after the second comma, so blanks inside the
                // comma-separated fields are exercised too.
                items += format == 0 ? std::to_string(i + 1) + "," + std::to_string(p) + ", " +
                                           std::to_string(w) + "," + std::to_string(x) + end()
                         : format == 1 ? std::to_string(i) + gap() + std::to_string(p) + gap() +
                                             std::to_string(w) + end()
                                       : gap() + std::to_string(p) + gap() + std::to_string(w) +
                                             gap() + std::to_string(draw(0, big ? 5 : 50)) + end();
            }
            const auto c = chosen_weight + draw(0, 100);
            // Block names run `knapPI_a`, `knapPI_b` and so on, because a repeated block name is
            // refused; an extra blank line may follow the dashes.
            text += format == 0
                        ? "knapPI_" + std::string(1, static_cast<char>('a' + k)) + end() + "n " +
                              std::to_string(n) + end() + "c " + std::to_string(c) + end() + "z " +
                              std::to_string(chosen_profit) + end() + "time 0.25" + end() + items +
                              "-----" + end() + (draw(0, 1) == 0 ? end() : "")
                    : format == 1 ? std::to_string(n) + end() + items + std::to_string(c) + end()
                                  : std::to_string(n) + gap() + std::to_string(c) + end() + items;
        }
        SCOPED_TRACE("file " + std::to_string(file));
        // The reader and the loose reading receive the same text, so any disagreement points at
        // the reader.
        expect_read(read(dir, "random.txt", text), plain_reading(text, format, "random"));
    }
}

} // namespace
} // namespace knapsack
