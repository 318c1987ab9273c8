/*
 * Checks the iCalendar export by letting a Python reader parse it, so the expectations concern
 * what another program understands and not just the bytes written. portfolio() supplies the
 * records, exchange::expiry_calendar turns them into bytes, and parsed() hands those to the reader
 * and returns its events as JSON. The raw bytes are searched only where the escaping itself is the
 * point. The last test compares the identifiers of the same records between two exports.
 */
#include "exchange/ics.h"
#include "test_record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fixed stamp keeps the exported bytes independent of the clock.
const QDateTime kStamp(QDate(2025, 3, 14), QTime(14, 30));

// The events of a calendar file as the icalendar package reads them; fails the test when it refuses.
QJsonArray parsed(const QByteArray& calendar) {
    QTemporaryDir dir;
    const QString path = dir.path() + u"/vade.ics"_s;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(calendar);
    // Closing flushes the bytes to disk before the other process opens the file.
    file.close();
    QProcess python;
    python.start(QStringLiteral(VADE_PYTHON), {QStringLiteral(VADE_READ_CALENDAR), path});
    // The limit turns a reader that hangs into a failure after 30 seconds.
    EXPECT_TRUE(python.waitForFinished(30'000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

std::vector<hizmetTablosu> portfolio() {
    hizmetTablosu d = test_record(1, u"çalışkan-ve-çok-uzun-bir-ad-taşıyan-alan-adı-örneği-ile-dolu.com.tr"_s,
                                  u"2025-06-01"_s);
    // Semicolon, comma, backslash and line break each need an escape in an iCalendar text.
    d.register_ = u"Registrar; Inc, \\ Line\nTwo"_s;
    d.notification1Var = 1;
    d.notification4Var = 1;
    hizmetTablosu h = test_record(2, u"Хостинг «Основной»"_s, u"2026-01-31"_s);
    h.notification2Var = 1;
    hizmetTablosu undated = test_record(1, u"nodate.com"_s, u""_s);
    return {d, h, undated};
}

TEST(Calendar, AStrictReaderFindsOneAllDayEventPerExpiryWithItsAlarms) {
    const QJsonArray events = parsed(exchange::expiry_calendar(portfolio(), kStamp));
    ASSERT_EQ(events.size(), 2) << "a record without an expiry date has no event";
    const QJsonObject d = events[0].toObject();
    EXPECT_EQ(d[u"summary"_s].toString(),
              u"çalışkan-ve-çok-uzun-bir-ad-taşıyan-alan-adı-örneği-ile-dolu.com.tr"_s)
        << "a folded line is joined again, no UTF-8 sequence cut";
    EXPECT_EQ(d[u"description"_s].toString(), u"Registrar; Inc, \\ Line\nTwo"_s);
    EXPECT_EQ(d[u"start"_s].toString(), u"2025-06-01"_s);
    // The end of an all-day event is exclusive, so a single day ends on the next date.
    EXPECT_EQ(d[u"end"_s].toString(), u"2025-06-02"_s);
    // 10:00 three and thirty days before the expiry day.
    EXPECT_EQ(d[u"alarms"_s].toArray(), (QJsonArray{-(2 * 86400 + 14 * 3600), -(29 * 86400 + 14 * 3600)}));
    const QJsonObject h = events[1].toObject();
    EXPECT_EQ(h[u"summary"_s].toString(), u"Хостинг «Основной»"_s);
    // Seven days before at 10:00 is 6 days and 14 hours before the midnight that starts the expiry
    // day: -568800 seconds.
    EXPECT_EQ(h[u"alarms"_s].toArray(), (QJsonArray{-(6 * 86400 + 14 * 3600)}));
    EXPECT_NE(d[u"uid"_s], h[u"uid"_s]);
}

// Stored values from before their checks may hold control characters: none goes out, and what a text
// value must escape is escaped.
TEST(Calendar, ControlCharactersAreLeftOutAndSeparatorsEscaped) {
    hizmetTablosu r = test_record(1, u"ctl.com"_s, u"2025-06-01"_s);
    r.register_ = u"Example, Inc.; \x1B[31mred\x7F\x01\tend\r\nnext"_s;
    r.domain = u"ctl"_s + QChar(0) + u".com"_s;
    r.notification1Var = 1;
    const QByteArray calendar = exchange::expiry_calendar({r}, kStamp);
    // The reader undoes the escapes, so they show only in the bytes. The tab is kept, and CR LF
    // becomes a single escaped line break.
    EXPECT_TRUE(calendar.contains("DESCRIPTION:Example\\, Inc.\\; [31mred\tend\\nnext\r\n"))
        << calendar.constData();
    const QJsonArray events = parsed(calendar);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].toObject()[u"description"_s].toString(), u"Example, Inc.; [31mred\tend\nnext"_s);
    EXPECT_EQ(events[0].toObject()[u"summary"_s].toString(), u"ctl.com"_s);
}

TEST(Calendar, UidsFollowTheRecordAcrossExportsAndDatabases) {
    std::vector<hizmetTablosu> first = portfolio();
    std::vector<hizmetTablosu> later = portfolio();
    // Imported into another database: other IDs, another order, a renewed expiry.
    later[0].ID = 40;
    later[0].bittarih = u"2026-06-01"_s;
    // The swap crosses the indexes: first[0] is now the same record as later[1].
    std::swap(later[0], later[1]);
    EXPECT_EQ(exchange::event_uid(first[0]), exchange::event_uid(later[1]));
    EXPECT_EQ(exchange::event_uid(first[1]), exchange::event_uid(later[0]));

    hizmetTablosu hosting_of_that_name = first[0];
    // Same name but another kind of service: the kind has to enter the identifier too.
    hosting_of_that_name.hizmettur = 2;
    EXPECT_NE(exchange::event_uid(first[0]), exchange::event_uid(hosting_of_that_name));
    const QJsonArray a = parsed(exchange::expiry_calendar(first, kStamp));
    const QJsonArray b = parsed(exchange::expiry_calendar(later, kStamp.addDays(30)));
    EXPECT_EQ(a[0].toObject()[u"uid"_s], b[1].toObject()[u"uid"_s]);
}

} // namespace
