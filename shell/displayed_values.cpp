/*
 * Turns stored values into the words, dates and prices of the interface language, and typed or
 * shown dates back into stored ones. The constructors fix the language's locale, date format and
 * phrases, and the const methods only read them. Showing and reading back share date_format_,
 * which is what lets stored_date undo date.
 */
#include "shell/displayed_values.h"

#include "shell/displayed_lines.h"
#include "shell/localizations.h"
#include "shell/names_lines.h"

using namespace Qt::StringLiterals;

namespace {

// The position of Spanish in language_names, counted from 0.
constexpr int kSpanish = 2;

QString four_digit_years(QString format) {
    // "dd.MM.yy" becomes "dd.MM.yyyy". The test is needed because a format that has "yyyy" already
    // contains "yy" twice and would grow to eight letters.
    if (!format.contains(u"yyyy"_s))
        format.replace(u"yy"_s, u"yyyy"_s);
    return format;
}

} // namespace

DisplayedValues::DisplayedValues()
    : locale_(Localizations::locale(1)),
      date_format_(four_digit_years(locale_.dateFormat(QLocale::ShortFormat))), withdrawal_{QString(),
                                                                                            QString()},
      version_(u"%1"_s), captioned_(u"%1: %2"_s) {}

// date_format_ is built from locale_, so locale_ has to stay declared before it. The lines in
// reasons_ follow the order of EklenmemeSebebi, whose number reason uses as the index.
DisplayedValues::DisplayedValues(int dil, const std::function<QString(int)>& line)
    : dil_(dil), locale_(Localizations::locale(dil)),
      date_format_(four_digit_years(locale_.dateFormat(QLocale::ShortFormat))),
      kinds_{line(displayed_lines::kDomain), line(displayed_lines::kHosting)},
      reasons_{line(displayed_lines::kNoRecord), line(displayed_lines::kTooLittleTime),
               line(names_lines::kReasonUndated), line(names_lines::kReasonLookalike)},
      withdrawal_{line(displayed_lines::kSold), line(displayed_lines::kChangedMind)},
      version_(line(displayed_lines::kVersion)), captioned_(line(displayed_lines::kCaptioned)) {}

QString DisplayedValues::version(const QString& digits) const {
    QStringList parts;
    // Only the first three characters count: "100" gives "1.0.0" and "1234" gives "1.2.3".
    for (const QChar c : digits.left(3))
        parts.append(QString(c));
    return QString(version_).replace(u"%1"_s, parts.join(u'.'));
}

QString DisplayedValues::captioned(const QString& caption, const QString& value) const {
    // One pass, so that a "%2" inside the caption stays as it is.
    QString out = captioned_;
    const qsizetype first = out.indexOf(u"%1"_s);
    const qsizetype second = out.indexOf(u"%2"_s);
    // A phrase that lacks a placeholder, or has the value before the caption, is replaced by the
    // plain "caption: value".
    if (first < 0 || second < 0 || second < first)
        return caption + u": "_s + value;
    // The 2 is the length of a placeholder. In "%1 : %2" they stand at 0 and 5, so the middle part
    // is the 3 characters from 2 on.
    return out.left(first) + caption + out.mid(first + 2, second - first - 2) + value + out.mid(second + 2);
}

QString DisplayedValues::date(QDate date) const {
    return locale_.toString(date, date_format_);
}

QString DisplayedValues::date(const QString& stored) const {
    const QDate day = QDate::fromString(stored, u"yyyy-MM-dd"_s);
    return day.isValid() ? date(day) : stored;
}

QString DisplayedValues::stored_date(const QString& shown) const {
    const QDate day = locale_.toDate(shown.trimmed(), date_format_);
    return day.isValid() ? day.toString(u"yyyy-MM-dd"_s) : shown;
}

std::optional<QDate> DisplayedValues::typed_date(const QString& typed) const {
    // One letter reads one digit or two.
    const QString lenient = QString(date_format_).replace(u"dd"_s, u"d"_s).replace(u"MM"_s, u"M"_s);
    const QString text = typed.trimmed();
    // The four-digit year is tried first, so a typed "1930" stays 1930 and is not moved by a
    // century.
    if (const QDate day = locale_.toDate(text, lenient); storable(day))
        return day;
    // A two-digit year reads as 19xx; this app's dates are of this century.
    const QString short_year = QString(lenient).replace(u"yyyy"_s, u"yy"_s);
    // "5.3.27" is read as 1927 and becomes 2027.
    if (const QDate day = locale_.toDate(text, short_year); storable(day))
        return day.addYears(100);
    return std::nullopt;
}

QString DisplayedValues::price(const QString& raw) const {
    const QString digits = raw.trimmed();
    // Such text goes back untrimmed, exactly as it came.
    if (digits.isEmpty() || digits.size() > 18)
        return raw;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return raw;
    // Spanish leaves a number of four digits whole ("1250", "12.500"), as its style books ask.
    if (digits.size() <= 3 || (dil_ == kSpanish && digits.size() == 4))
        return digits;
    const QString separator = locale_.groupSeparator();
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes where a multiple of three digits remains: "1234567" gets one before
        // index 1 and one before index 4. Working on the text keeps leading zeros and needs no
        // number type.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

const QStringList& DisplayedValues::language_names() {
    static const QStringList names = {u"Türkçe"_s,   u"English"_s, u"Español"_s,
                                      u"Français"_s, u"Deutsch"_s, u"Русский"_s};
    return names;
}
