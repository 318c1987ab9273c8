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
    QString expiry;    // stored, "yyyy-MM-dd"
    QDate expiry_date; // the same read; invalid when the text is no date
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

// The words of the messages in one language (those of certificate reminders and registry changes
// too), copied out of the resources so that a worker thread may use them while the app goes on with
// its own.
struct MessageTexts {
    MessageTexts(int dil, const std::function<QString(int)>& line, QDate today);
    QString line(int n) const { return lines_.value(n); }
    // A date as the language shows it; a portfolio shares few expiry days, so each is formatted once.
    // Not to be used by two threads at once (each job has its own copy).
    QString date(QDate day) const;
    DisplayedValues values;
    QDate today;

private:
    QHash<int, QString> lines_;
    mutable QHash<QDate, QString> dates_;
};

// Only the form a channel sends is made: a mail or a plain-text hook takes the text, a JSON hook
// the document (its subject stays, for the log).
enum class MessageForm { Text, Json };

struct Message {
    QString subject;
    QString body;    // plain text, lines ended by "\n" (Text)
    QByteArray json; // (Json)
    QString plain() const { return subject + QStringLiteral("\n\n") + body; }
};

// One reminder. A reminder that is not a record's (`facts` null) says what the store holds for it.
Message reminder_message(const DueReminder& reminder, const RecordFacts* facts, const MessageTexts& texts,
                         MessageForm form = MessageForm::Text);
struct DigestItem {
    DueReminder reminder;
    const RecordFacts* facts = nullptr;
};
// Everything due on a channel at once.
Message digest_message(const std::vector<DigestItem>& items, const MessageTexts& texts,
                       MessageForm form = MessageForm::Text);
Message test_message(const MessageTexts& texts, MessageForm form = MessageForm::Text);

} // namespace channels
