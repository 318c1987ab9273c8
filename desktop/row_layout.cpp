#include "desktop/row_layout.h"

#include <QFontMetrics>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString text_of(const ui::Element& row, QStringView name) {
    const ui::Element* e = row.find(name);
    return e ? e->text() : QString();
}

bool active(const ui::Element& row, QStringView name) {
    const ui::Element* e = row.find(name);
    return e && e->active();
}

QFont sized(const QFont& base, int pixels, bool bold) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

constexpr int kGap = 12;
constexpr int kSalePadding = 14;

} // namespace

RowLayout lay_out_row(const ui::Element& row, const QRect& rect, const QFont& font) {
    RowLayout out;
    bool elided = false;
    // Fits `text` into `width`, noting when a text of the interface had to give way.
    auto fit = [&elided](const QFont& f, const QString& text, Qt::TextElideMode mode, int width,
                         bool interface_text) {
        const QFontMetrics metrics(f);
        if (metrics.horizontalAdvance(text) <= width)
            return text;
        elided = elided || interface_text;
        return metrics.elidedText(text, mode, std::max(0, width));
    };

    out.card = rect.adjusted(12, 6, -12, -6);
    const QRect& card = out.card;
    out.domain = active(row, u"imagey");
    out.days_left = text_of(row, u"kalangunsayisi").toInt();

    out.badge = QRect(card.left() + 18, card.top() + 16, 34, 34);
    out.badge_sign = {out.badge, out.domain ? u"www"_s : u"▤"_s, sized(font, 13, true), Qt::AlignCenter};

    const QFont title = sized(font, 15, true);
    const QFont small = sized(font, 12, false);
    const QFont big = sized(font, 22, true);
    const QFont button = sized(font, 12, true);
    const QFontMetrics small_metrics(small);

    const int left = out.badge.right() + 14;
    const int right = card.right() - kGap;
    const int full = right - left;

    // The remaining days and their caption take the width they need at the right of the first two lines.
    const QString days = text_of(row, u"kalangunsayisi");
    const QString days_caption = text_of(row, u"textkalangunsayisi").simplified();
    const int right_column = std::min(full / 2, std::max(QFontMetrics(big).horizontalAdvance(days),
                                                         small_metrics.horizontalAdvance(days_caption)));
    const int right_left = right - right_column;
    out.days = {QRect(right_left, card.top() + 8, right_column, 26),
                fit(big, days, Qt::ElideRight, right_column, true), big, Qt::AlignRight | Qt::AlignVCenter};
    out.days_caption = {QRect(right_left, card.top() + 36, right_column, 16),
                        fit(small, days_caption, Qt::ElideRight, right_column, true), small,
                        Qt::AlignRight | Qt::AlignVCenter};

    const int beside = right_left - kGap - left;
    out.title = {QRect(left, card.top() + 10, beside, 22),
                 fit(title, text_of(row, u"domain"), Qt::ElideMiddle, beside, false), title,
                 Qt::AlignLeft | Qt::AlignVCenter};

    // The kind in full; the registrar, a name from outside, gives way.
    const QString kind = text_of(row, u"texttur") + u"  ·  "_s;
    const QString kind_shown = fit(small, kind, Qt::ElideRight, beside, true);
    const int registrar_room = beside - small_metrics.horizontalAdvance(kind_shown);
    out.subtitle = {QRect(left, card.top() + 36, beside, 16),
                    kind_shown +
                        fit(small, text_of(row, u"register"), Qt::ElideMiddle, registrar_room, false),
                    small, Qt::AlignLeft | Qt::AlignVCenter};

    // The expiry date with its caption on a line of its own, across the whole width. After a renewal
    // the one it replaced comes first; where both dates and the caption do not fit, the row's mark
    // ("renewed") stands for the caption.
    const QString old_expiry = text_of(row, u"eskibitistarihi");
    const QString expiry_caption = text_of(row, u"textbitistarihi").simplified();
    QString expiry = expiry_caption + u" "_s + text_of(row, u"bitistarihi");
    if (!old_expiry.isEmpty()) {
        const QString dates = old_expiry + u" → "_s + text_of(row, u"bitistarihi");
        expiry = QFontMetrics(small).horizontalAdvance(expiry_caption + u" "_s + dates) <= full
                     ? expiry_caption + u" "_s + dates
                     : dates;
    }
    out.expiry = {QRect(left, card.top() + 58, full, 16), fit(small, expiry, Qt::ElideRight, full, true),
                  small, Qt::AlignLeft | Qt::AlignVCenter};

    if (active(row, u"satisakoybuton")) {
        const ui::Element* sale = row.find(u"satisakoybuton");
        const QString caption = text_of(*sale, u"Text").simplified();
        const int width =
            std::min(full, std::max(96, QFontMetrics(button).horizontalAdvance(caption) + 2 * kSalePadding));
        out.sale_button = QRect(right - width, card.top() + 82, width, 26);
        out.sale_caption = {out.sale_button.adjusted(kSalePadding / 2, 0, -kSalePadding / 2, 0),
                            fit(button, caption, Qt::ElideRight, width - kSalePadding, true), button,
                            Qt::AlignCenter};
        out.offered = text_of(row, u"satisdurum") == u"1";
    }
    const QString mark = text_of(row, u"yenileme").simplified();
    if (!mark.isEmpty()) {
        const int mark_width = (out.sale_button.isEmpty() ? right : out.sale_button.left() - kGap) - left;
        out.refresh_mark = {QRect(left, card.top() + 82, mark_width, 26),
                            fit(small, mark, Qt::ElideRight, mark_width, true), small,
                            Qt::AlignLeft | Qt::AlignVCenter};
    }
    out.faded = text_of(row, u"soluk") == u"1";
    out.interface_text_elided = elided;
    return out;
}
