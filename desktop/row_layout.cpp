/*
 * Turns a row element, a rectangle and a font into the positions, fonts and fitted texts of a
 * service row, without painting. Lines sit at fixed offsets from the card's top, while the room
 * for text is measured. The delegate uses the result both to paint and to test clicks, and
 * RowSaleButton to place itself, so all of them must pass the same rectangle and font for the pill
 * to match. The sale button is laid out before the days because its left edge bounds them.
 */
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
constexpr int kTitlePixels = 15;
constexpr int kSmallestTitlePixels = 12;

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
        // A very narrow row can leave a negative width, which is treated as no room.
        return metrics.elidedText(text, mode, std::max(0, width));
    };

    // A 400 by 150 rect at (0, 0) gives a card of 376 by 138 at (12, 6), so the cards of adjoining
    // rows stand 12 pixels apart.
    out.card = rect.adjusted(12, 6, -12, -6);
    const QRect& card = out.card;
    out.domain = active(row, u"imagey");
    out.days_left = text_of(row, u"kalangunsayisi").toInt();

    out.badge = QRect(card.left() + 16, card.top() + 14, 32, 32);
    out.badge_sign = {out.badge, out.domain ? u"www"_s : u"▤"_s, sized(font, 11, true), Qt::AlignCenter};

    const QFont small = sized(font, 12, false);
    const QFont big = sized(font, 22, true);
    const QFont button = sized(font, 12, true);
    const QFontMetrics small_metrics(small);

    // The name and the kind beside the badge; every other line runs under it, across the whole card.
    const int left = out.badge.right() + 12;
    // With that 400 wide rect, left is 71 and right is 375: the name gets 304 pixels, and the
    // lines under the badge, starting at 28, get 347.
    const int right = card.right() - kGap;
    const int beside = right - left;
    const int under = out.badge.left();
    const int full = right - under;

    // The name has its line to itself, and a long one is set smaller before it is cut.
    const QString name = text_of(row, u"domain");
    QFont title = sized(font, kTitlePixels, true);
    // Steps down from 15 pixels and stops at the first size that fits; a name still too wide at 12
    // is cut in the middle by fit, without counting as an elided interface text.
    for (int pixels = kTitlePixels;
         pixels > kSmallestTitlePixels && QFontMetrics(title).horizontalAdvance(name) > beside;)
        title = sized(font, --pixels, true);
    out.title = {QRect(left, card.top() + 8, beside, 22), fit(title, name, Qt::ElideMiddle, beside, false),
                 title, Qt::AlignLeft | Qt::AlignVCenter};

    // The kind in full; the registrar, a name from outside, gives way.
    const QString kind = text_of(row, u"texttur") + u"  ·  "_s;
    // The kind is fitted first and the registrar gets what is left: of 304 pixels, a kind 90 wide
    // leaves 214.
    const QString kind_shown = fit(small, kind, Qt::ElideRight, beside, true);
    const int registrar_room = beside - small_metrics.horizontalAdvance(kind_shown);
    out.subtitle = {QRect(left, card.top() + 32, beside, 16),
                    kind_shown +
                        fit(small, text_of(row, u"register"), Qt::ElideMiddle, registrar_room, false),
                    small, Qt::AlignLeft | Qt::AlignVCenter};

    // The expiry date with its caption; after a renewal the date it replaced comes first.
    const QString old_expiry = text_of(row, u"eskibitistarihi");
    const QString expiry_caption = text_of(row, u"textbitistarihi").simplified();
    const QString dates = old_expiry.isEmpty() ? text_of(row, u"bitistarihi")
                                               : old_expiry + u" → "_s + text_of(row, u"bitistarihi");
    out.expiry = {QRect(under, card.top() + 58, full, 16),
                  fit(small, expiry_caption + u" "_s + dates, Qt::ElideRight, full, true), small,
                  Qt::AlignLeft | Qt::AlignVCenter};

    // The remaining days, large, with their caption after them; the sale button at the right.
    const int line = card.top() + 82;
    if (active(row, u"satisakoybuton")) {
        const ui::Element* sale = row.find(u"satisakoybuton");
        const QString caption = text_of(*sale, u"Text").simplified();
        // A caption 60 pixels wide needs 60 + 28 = 88 and so gets the minimum of 96; one of 100
        // gets 128. The full line is the upper limit.
        const int width =
            std::min(full, std::max(96, QFontMetrics(button).horizontalAdvance(caption) + 2 * kSalePadding));
        out.sale_button = QRect(right - width, line, width, 26);
        out.sale_caption = {out.sale_button.adjusted(kSalePadding / 2, 0, -kSalePadding / 2, 0),
                            fit(button, caption, Qt::ElideRight, width - kSalePadding, true), button,
                            Qt::AlignCenter};
        out.offered = text_of(row, u"satisdurum") == u"1";
    }
    // Without a sale button the days and their caption may use the whole line; with right at 375,
    // a 96 wide button starts at 279 and they end at 267.
    const int days_end = (out.sale_button.isEmpty() ? right : out.sale_button.left() - kGap);
    const QString days = text_of(row, u"kalangunsayisi");
    const int days_width = std::min(days_end - under, QFontMetrics(big).horizontalAdvance(days));
    out.days = {QRect(under, line, days_width, 26), fit(big, days, Qt::ElideRight, days_width, true), big,
                Qt::AlignLeft | Qt::AlignVCenter};
    const int caption_left = under + days_width + 8;
    out.days_caption = {QRect(caption_left, line + 6, days_end - caption_left, 16),
                        fit(small, text_of(row, u"textkalangunsayisi").simplified(), Qt::ElideRight,
                            days_end - caption_left, true),
                        small, Qt::AlignLeft | Qt::AlignVCenter};

    // What the last refresh found, on the last line.
    const QString mark = text_of(row, u"yenileme").simplified();
    // Without a mark, refresh_mark keeps its empty text, which the delegate takes as nothing to
    // draw.
    if (!mark.isEmpty())
        out.refresh_mark = {QRect(under, card.top() + 112, full, 16),
                            fit(small, mark, Qt::ElideRight, full, true), small,
                            Qt::AlignLeft | Qt::AlignVCenter};
    out.faded = text_of(row, u"soluk") == u"1";
    out.interface_text_elided = elided;
    return out;
}
