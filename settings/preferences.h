#pragma once

#include <QString>
#include <QTime>

// The user's choices that are no record: the list's order, the reminder time, the server address.
// Kept in "preferences.ini" in the data folder, beside the database they belong to, so that another
// data folder (a test's, a second user's) keeps choices of its own.
class Preferences {
public:
    explicit Preferences(const QString& data_folder);

    // The stored value, or `fallback` when there is none.
    QString value(const QString& key, const QString& fallback = {}) const;
    // Stores `value`; false when the file could not be written (the choice then holds until quit).
    bool set(const QString& key, const QString& value);

    // The time of day the reminders are shown at: 10:00 until the user chose another.
    QTime reminder_time() const;

    static inline const QString kListOrder = QStringLiteral("list/order");
    static inline const QString kReminderTime = QStringLiteral("reminders/time");
    static inline const QString kServerAddress = QStringLiteral("server/address");

private:
    QString file_;
};
