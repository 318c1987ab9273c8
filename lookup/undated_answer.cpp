/*
 * Reads an answer that carries no expiry date. The "Not Published: expiry date" line is the entry
 * condition; after it the registrar is cut by the same function as for dated answers, and the
 * creation date may be present or declared unpublished.
 */
#include "lookup/undated_answer.h"

#include "bounds/stored_values.h"
#include "lookup/whois_answer.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDateLength = 10;

// A whole "Not Published: ..." line, as the server writes it after the dates.
bool says_not_published(const QString& answer, QStringView what) {
    static const QString label = u"Not Published: "_s;
    for (QStringView line : QStringView(answer).split(u'\n')) {
        line = line.trimmed();
        // The rest of the line must match exactly, so a longer text after the label does not
        // count.
        if (line.startsWith(label) && line.sliced(label.size()) == what)
            return true;
    }
    return false;
}

} // namespace

bool creation_not_published(const QString& answer) {
    return says_not_published(answer, u"creation date");
}

std::optional<UndatedValues> cut_undated_answer(const QString& answer) {
    if (!says_not_published(answer, u"expiry date"))
        return std::nullopt;
    const std::optional<QString> registerer = cut_registrar(answer);
    if (!registerer)
        return std::nullopt;
    // The search is case-sensitive, so the line "Not Published: creation date" is not taken for
    // this label.
    const qsizetype creation = answer.indexOf(u"Creation Date: "_s);
    if (creation < 0)
        return creation_not_published(answer) ? std::optional(UndatedValues{*registerer, QString()})
                                              : std::nullopt;
    // The label and its blank are 15 characters. Near the end of the answer the piece may be
    // shorter than 10.
    const QString bas_tarih = answer.mid(creation + 15, kDateLength);
    if (!bounds::is_stored_date(bas_tarih))
        return std::nullopt;
    return UndatedValues{*registerer, bas_tarih};
}
