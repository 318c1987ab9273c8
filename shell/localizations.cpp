/*
 * Turns a language index and a line number into interface text. The first lookup reads one
 * resource file and splits it into lines; later lookups index those lines without looking at `dil`
 * again, so a change of language shows only after `clear()`. English steps in twice: as a whole
 * resource when the asked one cannot be loaded, and line by line, from a separate copy, when it is
 * too short.
 */
#include "shell/localizations.h"

#include <QFile>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> read_resource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

} // namespace

Localizations::Localizations(QString resource_folder, platform::Log& log)
    : folder_(std::move(resource_folder)), log_(log) {}

QString Localizations::code(int dil) {
    // The position is the language index; `locale()` lists its languages in the same order.
    static const QString codes[] = {u"TR"_s, u"EN"_s, u"ES"_s, u"FR"_s, u"DE"_s, u"RU"_s};
    return dil >= 0 && dil < 6 ? codes[dil] : codes[1];
}

int Localizations::index_of(const QString& iso_code) {
    for (int dil = 0; dil < kLanguageCount; ++dil) {
        const QString own = code(dil);
        // The primary subtag alone: "de-AT" and "de_CH" are German too.
        if (iso_code.startsWith(own, Qt::CaseInsensitive) &&
            (iso_code.size() == own.size() || !iso_code.at(own.size()).isLetter()))
            return dil;
    }
    // "deu" ends here, as the letter after "de" rules out German, and so does an empty code.
    return 1;
}

QLocale Localizations::locale(int dil) {
    static const QLocale::Language languages[] = {QLocale::Turkish, QLocale::English, QLocale::Spanish,
                                                  QLocale::French,  QLocale::German,  QLocale::Russian};
    return QLocale(dil >= 0 && dil < kLanguageCount ? languages[dil] : QLocale::English);
}

QString Localizations::normalise(QString text) {
    return text.replace(u"\n\r"_s, u"\n"_s);
}

bool Localizations::load(const QString& resource) {
    const QString path = folder_ + u"/"_s + resource + u".txt"_s;
    const auto text = read_resource(path);
    // An empty `txt` means "nothing loaded" to `language()`, so an empty file counts as a failure
    // and the cache stays as it was.
    if (!text || text->isEmpty()) {
        log_.error(u"The text resource %1 cannot be read from %2."_s.arg(resource, path));
        return false;
    }
    txt = normalise(*text);
    liste = txt.split(u'\n');
    // A final line break ends the last line; it starts no line of its own.
    line_count_ = static_cast<int>(liste.size()) - (txt.endsWith(u'\n') ? 1 : 0);
    if (line_count_ < kLineCount)
        log_.error(
            u"The text resource %1 has %2 lines, fewer than %3; the missing lines are shown in English."_s
                .arg(resource)
                .arg(line_count_)
                .arg(kLineCount));
    return true;
}

QString Localizations::english_line(int elemansira) {
    if (english_.isEmpty()) {
        if (const auto text = read_resource(folder_ + u"/EN.txt"_s))
            english_ = normalise(*text).split(u'\n');
    }
    return elemansira < english_.size() ? english_[elemansira] : QString();
}

QString Localizations::language(int dil, int elemansira) {
    // When English fails too, `txt` stays empty and the next lookup tries the files again.
    if (txt.isEmpty() && !load(code(dil)) && code(dil) != u"EN"_s)
        load(u"EN"_s);
    QString line = elemansira >= 0 && elemansira < line_count_ ? liste[elemansira] : english_line(elemansira);
    // `line` is a copy and the split is already done, so the breaks made here never shift the line
    // numbers.
    return line.replace(u'#', u'\n');
}
