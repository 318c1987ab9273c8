#pragma once

#include "platform/log.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// The text resources, one per language, addressed by line number. The first lookup loads and splits
// one resource; the cache then answers for that language until it is emptied.
class Localizations {
public:
    static constexpr int kLineCount = 422;
    static constexpr int kLanguageCount = 6;

    Localizations(QString resource_folder, platform::Log& log);

    // `dil`: 0 Turkish, 1 English, 2 Spanish, 3 French, 4 German, 5 Russian; any other value English.
    // Every "#" of the line comes back as a line break.
    QString language(int dil, int elemansira);
    // Empties the cache so that the next lookup loads the language it asks for.
    void clear() {
        txt.clear();
        liste.clear();
        line_count_ = 0;
    }

    // The resource code of a language index.
    static QString code(int dil);
    // The index of the language an ISO 639 code ("de", "ru-RU") names; any other code English.
    static int index_of(const QString& iso_code);
    // The locale of a language index, for names of months and days; any other value English.
    static QLocale locale(int dil);
    // A resource's text with "\n\r" folded into "\n" (CR before LF stays part of its line).
    static QString normalise(QString text);

private:
    bool load(const QString& code);
    QString english_line(int elemansira);

    QString folder_;
    platform::Log& log_;
    QString txt;
    QStringList liste;
    int line_count_ = 0;
    QStringList english_; // for lines that a short resource lacks
};
