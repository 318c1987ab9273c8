#pragma once

#include "channels/delivery_ledger.h"
#include "shell/displayed_values.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace channels {

// What a record's reminder is about, read from manager.db by the reminder's identifier.
struct RecordFacts {
    QString name; // as shown (Unicode)
    int hizmettur = 1;
    QString expiry; // stored, "yyyy-MM-dd"
    int lead_days = 0;
};

// The records' reminder identifiers, read once for a whole pass.
class RecordIndex {
public:
    // Reads manager.db of `folder`; an index that finds nothing when there is none. Throws DbError.
    static RecordIndex read(const QString& folder);
    const RecordFacts* find(std::int32_t reminder_id) const;

private:
    QHash<std::int32_t, RecordFacts> by_reminder_;
};

// The words of the messages in one language, copied out of the resources so that a worker thread
// may use them while the app goes on with its own.
struct MessageTexts {
    MessageTexts(int dil, const std::function<QString(int)>& line, QDate today);
    QString line(int n) const { return lines_.value(n); }
    DisplayedValues values;
    QDate today;

private:
    QHash<int, QString> lines_;
};

struct Message {
    QString subject;
    QString body;    // plain text, lines ended by "\n"
    QByteArray json; // for a hook that takes JSON
    QString plain() const { return subject + QStringLiteral("\n\n") + body; }
};

// One reminder. A reminder that is not a record's (`facts` null) says what the store holds for it.
Message reminder_message(const DueReminder& reminder, const RecordFacts* facts, const MessageTexts& texts);
struct DigestItem {
    DueReminder reminder;
    const RecordFacts* facts = nullptr;
};
// Everything due on a channel at once.
Message digest_message(const std::vector<DigestItem>& items, const MessageTexts& texts);
Message test_message(const MessageTexts& texts);

} // namespace channels
