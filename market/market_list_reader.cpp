/*
 * Turns the wrapped text of a market list into records, all or nothing: one array element that is
 * not an object rejects the whole list, while a missing field or one of another type only leaves
 * an empty text or a 0. Text fields pass through text_field, ids through whole_number when they
 * come as strings.
 */
#include "market/market_list_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Strings as they come; numbers are taken too, written in decimal, so a lenient server still reads.
QString text_field(const QJsonObject& row, QLatin1StringView key) {
    const QJsonValue value = row.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return {};
}

} // namespace

int whole_number(const QString& text) {
    bool ok = false;
    // Text beyond the int range fails like any other non-number: " 12 " gives 12, "2147483648" and
    // "" give 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

std::optional<domaintablosuClass> read_domain_list(const QString& wrapped) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(wrapped.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue list = document.object().value(QLatin1StringView("serverdomainler"));
    if (!list.isArray())
        return std::nullopt;

    domaintablosuClass parsed;
    for (const QJsonValue& item : list.toArray()) {
        // Rows already parsed are dropped with it, so a caller never sees a shortened list.
        if (!item.isObject())
            return std::nullopt;
        const QJsonObject row = item.toObject();
        serverdomaintablosu& r = parsed.serverdomainler.emplace_back();
        const QJsonValue id = row.value(QLatin1StringView("id"));
        // The id 7 and the id "7" both end as 7; a null or missing id becomes 0.
        r.id = id.isString() ? whole_number(id.toString()) : static_cast<int>(id.toInteger());
        r.domain = text_field(row, QLatin1StringView("domain"));
        r.uzanti = text_field(row, QLatin1StringView("uzanti"));
        r.kategori = text_field(row, QLatin1StringView("kategori"));
        r.fiyat = text_field(row, QLatin1StringView("fiyat"));
        r.iletisim = text_field(row, QLatin1StringView("iletisim"));
        r.neden = text_field(row, QLatin1StringView("neden"));
        r.dogrulama = text_field(row, QLatin1StringView("dogrulama"));
    }
    return parsed;
}
