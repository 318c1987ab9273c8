/*
 * Reads and writes whole files and exports the stored records. Both exports take one route: load
 * the records, format them in memory, then write the bytes. A failed database read or file write
 * comes back as message text.
 */
#include "exchange/files.h"

#include "exchange/ics.h"
#include "exchange/record_csv.h"
#include "storage/veritabani.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace exchange {

QString write_file(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return u"cannot write %1: %2"_s.arg(path, file.errorString());
    // A short write skips the commit; QSaveFile then discards its temporary file when destroyed,
    // and `path` keeps its old content.
    if (file.write(data) != data.size() || !file.commit())
        return u"cannot write %1: %2"_s.arg(path, file.errorString());
    return {};
}

std::optional<QByteArray> read_file(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"cannot read %1: %2"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

namespace {

QString export_records(veritabani& db, const QString& path,
                       const std::function<QByteArray(const std::vector<hizmetTablosu>&)>& format) {
    std::vector<hizmetTablosu> records;
    // A failed read returns before write_file runs, so an earlier export at `path` stays.
    try {
        db.hizmet_oku(records);
    } catch (const std::exception& e) {
        return u"cannot read the records: "_s + QString::fromUtf8(e.what());
    }
    return write_file(path, format(records));
}

} // namespace

QString export_csv(veritabani& db, const QString& path, const QDateTime& now) {
    return export_records(db, path, [&](const auto& records) { return records_csv(records, now.date()); });
}

QString export_calendar(veritabani& db, const QString& path, const QDateTime& now) {
    // The calendar stamps its events with the time too, where the CSV gets only the date.
    return export_records(db, path, [&](const auto& records) { return expiry_calendar(records, now); });
}

} // namespace exchange
