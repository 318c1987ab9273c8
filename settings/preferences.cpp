/*
 * Reads and writes the user's choices in one INI file. Nothing is cached in the object: a call
 * opens the file's settings anew, so two Preferences on the same folder see each other's stored
 * values.
 */
#include "settings/preferences.h"

#include <QFile>
#include <QSettings>

Preferences::Preferences(const QString& data_folder)
    : file_(data_folder + QStringLiteral("/preferences.ini")) {}

QString Preferences::value(const QString& key, const QString& fallback) const {
    QSettings settings(file_, QSettings::IniFormat);
    return settings.value(key, fallback).toString();
}

QTime Preferences::reminder_time() const {
    const QTime stored = QTime::fromString(value(kReminderTime), QStringLiteral("HH:mm"));
    // A missing or malformed text such as "25:00" parses to an invalid time and gives 10:00.
    return stored.isValid() ? stored : QTime(10, 0);
}

bool Preferences::set(const QString& key, const QString& value) {
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(key, value);
    // setValue alone may leave the change in memory; the file has to be written before its
    // permissions are set and the status tells of a failure.
    settings.sync();
    // Private like every file of the data folder.
    QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return settings.status() == QSettings::NoError;
}
