#include "names/domain_forms.h"
#include "names/registrable_name.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// Readable failures: found by argument lookup, as QString lives in the global namespace.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

struct Row {
    QString typed, looked_up, label, suffix;
};

// The table vade-server's tests read too, so that both split a name alike.
std::vector<Row> table() {
    QFile file(QStringLiteral(VADE_TEST_DATA "/registrable_names.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<Row> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList c = line.split(u'\t');
        EXPECT_EQ(c.size(), 4) << line.toStdString();
        if (c.size() == 4)
            rows.push_back({c[0], c[1], c[2], c[3]});
    }
    EXPECT_GT(rows.size(), 20u);
    return rows;
}

QString or_refused(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

TEST(RegistrableName, TypedNamesBecomeTheRegistrableDomain) {
    for (const Row& row : table()) {
        SCOPED_TRACE(row.typed.toStdString());
        const NameReading reading = registrable_name(row.typed);
        EXPECT_EQ(or_refused(reading.name ? reading.name->ascii : QString()), row.looked_up);
        EXPECT_EQ(reading.name.has_value(), reading.fault == NameFault::None);
    }
}

TEST(RegistrableName, TheMarketSplitsAtThePublicSuffix) {
    for (const Row& row : table()) {
        SCOPED_TRACE(row.typed.toStdString());
        const auto split = split_at_suffix(row.typed);
        EXPECT_EQ(or_refused(split ? split->label : QString()), row.label);
        EXPECT_EQ(or_refused(split ? split->suffix : QString()), row.suffix);
    }
}

TEST(RegistrableName, WhyANameIsRefused) {
    const std::pair<QString, NameFault> cases[] = {
        {QStringLiteral("co.uk"), NameFault::OnlySuffix},
        {QStringLiteral("bar.ck"), NameFault::OnlySuffix},
        {QStringLiteral("p\u0430ypal.com"), NameFault::Lookalike},   // a Cyrillic "а" among Latin letters
        {QStringLiteral("xn--pypal-4ve.com"), NameFault::Lookalike}, // the same as an A-label
        {QStringLiteral("exa mple.com"), NameFault::Invalid},
        {QStringLiteral("   "), NameFault::Invalid},
    };
    for (const auto& [typed, fault] : cases)
        EXPECT_EQ(registrable_name(typed).fault, fault) << typed.toStdString();
}

TEST(DomainForms, InternationalNamesAreShownInUnicodeAndStoredAsALabels) {
    const struct {
        QString stored, shown;
    } cases[] = {
        {QStringLiteral("xn--e1afmkfd.xn--p1ai"), QStringLiteral("пример.рф")},
        {QStringLiteral("xn--irket-idb.com.tr"), QStringLiteral("şirket.com.tr")},
        {QStringLiteral("example.com"), QStringLiteral("example.com")},
        // A name that could pass for another keeps the form that shows what it is.
        {QStringLiteral("xn--pypal-4ve.com"), QStringLiteral("xn--pypal-4ve.com")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown_form(c.stored), c.shown) << c.stored.toStdString();
        if (c.stored != c.shown) {
            EXPECT_EQ(ascii_form(c.shown), c.stored) << c.shown.toStdString();
        }
    }
    // Text that was never a name is shown as it is stored.
    EXPECT_EQ(shown_form(QStringLiteral("Sunucu xn--")), QStringLiteral("Sunucu xn--"));
    EXPECT_EQ(shown_form(QStringLiteral("пример.рф")), QStringLiteral("пример.рф"));
}

} // namespace
