#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// Why a name of a list of domains was not added.
enum class EklenmemeSebebi {
    KayitYok,
    SureYetersiz,
    TarihYayimlanmiyor, // registered, but the registry publishes no expiry date: added by hand
    Benzer,             // a lookalike name, never sent
};

// What the interface shows of values that are stored or sent in a fixed form: record kinds, reasons,
// dates and prices, in the interface language. Storage, files and the protocol keep their own forms;
// only what the user sees (and a screen reader reads) goes through here.
class DisplayedValues {
public:
    // English, with empty words, until the language's lines are read.
    DisplayedValues();
    // `line` gives the interface language's resource line of a number.
    DisplayedValues(int dil, const std::function<QString(int)>& line);

    // The kind of a record: 1 a domain, anything else a hosting account.
    QString kind(int hizmettur) const { return kinds_[hizmettur == 1 ? 0 : 1]; }
    QString reason(EklenmemeSebebi sebep) const { return reasons_[static_cast<int>(sebep)]; }
    // The two withdrawal reasons, in the order their numbers are sent.
    const QStringList& withdrawal_reasons() const { return withdrawal_; }
    // "Version 1.0.0" from the build's digits ("100").
    QString version(const QString& digits) const;
    // A caption and its value, with the separator the language puts between them.
    QString captioned(const QString& caption, const QString& value) const;

    // The language's short date form, with the year in four digits so that a shown date reads back
    // without guessing its century.
    QString date_format() const { return date_format_; }
    QString date(QDate date) const;
    // A stored "yyyy-MM-dd" as shown; a text that is no such date is shown as it stands.
    QString date(const QString& stored) const;
    // A shown date as stored ("yyyy-MM-dd"). Any other text comes back as it stands, so that what was
    // shown as it stood is stored unchanged and a reader of dates finds it unreadable as before.
    QString stored_date(const QString& shown) const;
    // A date typed into a field: the language's short form, with the year in two digits (this century)
    // or four, and the day and month with or without a leading zero. Nothing for any other text.
    std::optional<QDate> typed_date(const QString& typed) const;
    // A day that a record can hold: of the calendar, with a year of four digits from 1900 on (a picker
    // once answered with the year -4714).
    static bool storable(QDate day) { return day.isValid() && day.year() >= 1900 && day.year() <= 9999; }
    // A price of digits grouped as the language groups them; any other text as it stands.
    QString price(const QString& raw) const;

    // Every language's own name for itself, in the order of the language index.
    static const QStringList& language_names();

private:
    int dil_ = 1;
    QLocale locale_;
    QString date_format_;
    std::array<QString, 2> kinds_;
    std::array<QString, 4> reasons_;
    QStringList withdrawal_;
    QString version_;
    QString captioned_;
};
