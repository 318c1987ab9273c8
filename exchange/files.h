#pragma once

#include "storage/hizmet_tablosu.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class veritabani;

// The files the user exchanges with the app, at the paths they gave.
namespace exchange {

// Writes `data` to a file beside `path` and renames it over `path` once complete, so that a failure
// leaves whatever was there before. Empty on success, else what went wrong.
QString write_file(const QString& path, const QByteArray& data);
// The whole file; nothing when it cannot be read (`error` then says why).
std::optional<QByteArray> read_file(const QString& path, QString& error);

// Every record as the CSV file, or the calendar of their expiries; the same for the menu and the
// command line. Empty on success; a read failure of the database is reported like a write failure.
QString export_csv(veritabani& db, const QString& path, const QDateTime& now);
QString export_calendar(veritabani& db, const QString& path, const QDateTime& now);

} // namespace exchange
