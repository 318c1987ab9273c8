#include "exchange/csv.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Case {
    const char* name;
    QByteArray file;
    std::vector<csv::Record> records;
    std::optional<int> unclosed = std::nullopt;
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
        {"a quote never closed ends the records before it", "a\n\"b,\nc\nd", {{1, {u"a"_s}}}, 2},
    };
    for (const Case& c : cases) {
        const csv::Table table = csv::read(c.file);
        ASSERT_EQ(table.records.size(), c.records.size()) << c.name;
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(table.records[i].line, c.records[i].line) << c.name;
            EXPECT_EQ(table.records[i].fields, c.records[i].fields) << c.name;
        }
        EXPECT_EQ(table.unclosed_quote_line, c.unclosed) << c.name;
    }
}

TEST(Csv, WrittenRowsReadBackTheSame) {
    const QStringList fields = {u"plain"_s,       u"with, comma"_s,      u"say \"hi\""_s,
                                u"two\nlines"_s,  u" padded "_s,         u""_s,
                                u"Ömer Şirket"_s, u"ООО «Регистратор»"_s};
    const QByteArray row = csv::row(fields);
    EXPECT_TRUE(row.endsWith("\r\n"));
    EXPECT_TRUE(row.startsWith("plain,\"with, comma\",\"say \"\"hi\"\"\""));
    const csv::Table table = csv::read(row + row);
    ASSERT_EQ(table.records.size(), 2u);
    EXPECT_EQ(table.records[0].fields, fields);
    EXPECT_EQ(table.records[1].line, 3) << "the quoted line break counts as a line";
}

} // namespace
