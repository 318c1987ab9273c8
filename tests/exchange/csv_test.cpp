/*
 * Pins down how csv::Reader splits bytes into records and how csv::row writes them, mostly through
 * tables of small files with their expected result. read_all() drains a reader and then asks it
 * for a quote left open; the tests compare fields, line numbers and byte faults. Line numbers
 * count physical lines, including empty ones and those inside quotes, because they are what the
 * user is shown. The last test restarts a reader at a remembered offset, which needs both the
 * offset and the line of the record.
 */
#include "exchange/csv.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every record of a file, read one at a time as the import reads it.
struct Table {
    std::vector<csv::Record> records;
    // Empty when each quote in the file was closed.
    std::optional<csv::UnclosedQuote> unclosed_quote;
};

Table read_all(QByteArrayView file) {
    Table table;
    csv::Reader reader(file);
    while (std::optional<csv::Record> record = reader.next())
        table.records.push_back(std::move(*record));
    // Asked only after next() has returned nothing, since the end of the file decides whether a
    // quote stayed open.
    table.unclosed_quote = reader.unclosed_quote();
    return table;
}

struct Case {
    const char* name;
    QByteArray file;
    std::vector<csv::Record> records;
    // The line on which the open quote stands, then how many lines it takes in, its own included.
    std::optional<csv::UnclosedQuote> unclosed = std::nullopt;
};

TEST(Csv, ReadsWhatSpreadsheetsWrite) {
    const Case cases[] = {
        {"plain, LF", "a,b\nc,d\n", {{1, {u"a"_s, u"b"_s}}, {2, {u"c"_s, u"d"_s}}}},
        {"BOM and CRLF, no final line end",
         "\xEF\xBB\xBF"
         "a,b\r\nc,d",
         {{1, {u"a"_s, u"b"_s}}, {2, {u"c"_s, u"d"_s}}}},
        {"quotes, commas and a line break in a field; later lines keep their numbers",
         "\"x, \"\"y\"\"\",\"two\r\nlines\"\r\nnext,\r\n",
         {{1, {u"x, \"y\""_s, u"two\r\nlines"_s}}, {3, {u"next"_s, u""_s}}}},
        {"empty lines hold no record", "a\n\n\r\nb\n", {{1, {u"a"_s}}, {4, {u"b"_s}}}},
        {"UTF-8 names", "çalışkan.com.tr,пример.рф\n", {{1, {u"çalışkan.com.tr"_s, u"пример.рф"_s}}}},
        {"a quote never closed ends the records before it and takes in the lines to the end",
         "a\n\"b,\nc\nd",
         {{1, {u"a"_s}}},
         csv::UnclosedQuote{2, 3}},
        {"a final line end opens no line of its own",
         "a\nb,\"c\r\nd\r\n",
         {{1, {u"a"_s}}},
         csv::UnclosedQuote{2, 2}},
        {"a quote opened on the last line takes in that line only",
         "a\n\"b",
         {{1, {u"a"_s}}},
         csv::UnclosedQuote{2, 1}},
        {"the quote that stays open is the one counted, not the record's first line",
         "a,\"x\ny\",\"z\n\n",
         {},
         csv::UnclosedQuote{2, 2}},
    };
    for (const Case& c : cases) {
        const Table table = read_all(c.file);
        // Stops the test on a mismatch, because the loop below indexes both lists.
        ASSERT_EQ(table.records.size(), c.records.size()) << c.name;
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(table.records[i].line, c.records[i].line) << c.name;
            EXPECT_EQ(table.records[i].fields, c.records[i].fields) << c.name;
        }
        EXPECT_EQ(table.unclosed_quote, c.unclosed) << c.name;
    }
}

// Bytes that are no text mark their record, which keeps its line; the records around it read as ever.
TEST(Csv, ARecordWithBytesThatAreNoTextIsMarked) {
    // The NUL cases pass their length (10 and 8 bytes), as a plain literal would end at the NUL.
    const struct {
        const char* what;
        QByteArray file;
        csv::ByteFault fault;
    } cases[] = {
        {"a stray continuation byte", "ok\nab\x80z,c\nok\n", csv::ByteFault::Utf8},
        {"a sequence cut short", "ok\n\xC3,c\nok\n", csv::ByteFault::Utf8},
        {"an overlong slash", "ok\n\xC0\xAF\nok\n", csv::ByteFault::Utf8},
        {"an encoded surrogate", "ok\n\xED\xA0\x80\nok\n", csv::ByteFault::Utf8},
        {"inside quotes", "ok\n\"a\xFF\"\nok\n", csv::ByteFault::Utf8},
        {"a NUL byte", QByteArray("ok\na\0b\nok\n", 10), csv::ByteFault::Nul},
        {"a NUL byte alone on its line", QByteArray("ok\n\0\nok\n", 8), csv::ByteFault::Nul},
    };
    for (const auto& c : cases) {
        const Table table = read_all(c.file);
        // The marked record is still returned, so the count stays at three and later lines keep
        // their numbers.
        ASSERT_EQ(table.records.size(), 3u) << c.what;
        EXPECT_EQ(table.records[1].line, 2) << c.what;
        EXPECT_EQ(table.records[1].fault, c.fault) << c.what;
        EXPECT_EQ(table.records[0].fault, csv::ByteFault::None) << c.what;
        EXPECT_EQ(table.records[2].fault, csv::ByteFault::None) << c.what;
        EXPECT_EQ(table.records[2].line, 3) << c.what;
    }
    EXPECT_EQ(read_all("\xEF\xBB\xBF\xF0\x9F\x98\x80,\xD0\xB0\n").records.at(0).fault, csv::ByteFault::None)
        << "four-byte sequences and a byte order mark are text";
}

TEST(Csv, WrittenRowsReadBackTheSame) {
    const QStringList fields = {u"plain"_s,       u"with, comma"_s,       u"say \"hi\""_s,
                                u"two\nlines"_s,  u" padded "_s,          u""_s,
                                u"Ömer Şirket"_s, u"ООО «Регистратор»"_s, u"Example; Inc."_s};
    const QByteArray row = csv::row(fields);
    EXPECT_TRUE(row.endsWith(",\"Example; Inc.\"\r\n"))
        << "spreadsheets set to split on ';' keep the cell whole";
    EXPECT_TRUE(row.startsWith("plain,\"with, comma\",\"say \"\"hi\"\"\""));
    const Table table = read_all(row + row);
    ASSERT_EQ(table.records.size(), 2u);
    EXPECT_EQ(table.records[0].fields, fields);
    EXPECT_EQ(table.records[1].line, 3) << "the quoted line break counts as a line";
}

// The import keeps only where each record begins and reads it again from there when it stores it.
TEST(Csv, ARecordReadsTheSameAgainFromWhereItBegins) {
    const QByteArray file = "\xEF\xBB\xBF"
                            "first,\"two\nlines\"\r\n"
                            "\n"
                            "\"say \"\"hi\"\"\",x\n"
                            "last";
    csv::Reader reader(file);
    std::vector<std::pair<qsizetype, csv::Record>> seen;
    // record_start() belongs to the record that next() returned last, so it is taken before the
    // next call.
    while (std::optional<csv::Record> record = reader.next())
        seen.emplace_back(reader.record_start(), std::move(*record));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, 3) << "after the byte order mark";
    for (const auto& [start, record] : seen) {
        csv::Reader again(file, start, record.line);
        const std::optional<csv::Record> read = again.next();
        ASSERT_TRUE(read) << record.line;
        EXPECT_EQ(read->fields, record.fields) << record.line;
        EXPECT_EQ(read->line, record.line);
    }
    EXPECT_EQ(seen[2].second.line, 5) << "the quoted line break and the empty line count";
}

} // namespace
