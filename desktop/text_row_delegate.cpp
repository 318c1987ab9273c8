/*
 * Draws rows as two-line text cards. Layout is kept apart from painting: sizeHint reserves a row's
 * height, lay_out_text_row divides the row into card, title and reason, and paint draws that
 * result. The height and the layout rest on the same spacing constants and bold title font, so
 * they must change together.
 */
#include "desktop/text_row_delegate.h"

#include "desktop/palette.h"
#include "desktop/row_list_model.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMargin = 8;
constexpr int kPadding = 14;
constexpr int kGap = 4;

QFont title_font(QFont font) {
    font.setBold(true);
    return font;
}

QString text_of(const ui::Element& row, QStringView name) {
    const ui::Element* e = row.find(name);
    return e ? e->text() : QString();
}

} // namespace

// No row data is read, so the height depends on the font alone: with line heights of 20 and 18 it
// is 20 + 4 + 18 + 14 + 8 = 64.
QSize TextRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    // The two lines, the card's padding and the gap between cards.
    const int height = QFontMetrics(title_font(option.font)).height() + kGap +
                       QFontMetrics(option.font).height() + kPadding + kMargin;
    return {view ? view->viewport()->width() : option.rect.width(), height};
}

TextRowLayout lay_out_text_row(const ui::Element& row, const QRect& rect, const QFont& font) {
    TextRowLayout out;
    out.card = rect.adjusted(kMargin, kMargin / 2, -kMargin, -kMargin / 2);
    // Top and bottom take half of each constant, left and right the whole: a 360 by 64 row gives a
    // 344 by 56 card and a 316 by 42 inner area.
    const QRect inner = out.card.adjusted(kPadding, kPadding / 2, -kPadding, -kPadding / 2);
    out.title_font = title_font(font);
    const QFontMetrics title_metrics(out.title_font);
    const QFontMetrics reason_metrics(font);
    // A long name loses its middle, so that both its start and its extension stay readable.
    out.title = title_metrics.elidedText(text_of(row, u"domain"), Qt::ElideMiddle, inner.width());
    const QString reason = text_of(row, u"sebep");
    out.reason = reason_metrics.elidedText(reason, Qt::ElideRight, inner.width());
    // elidedText returns a text that fits unchanged, so a difference means it was cut.
    out.reason_elided = out.reason != reason;
    out.title_rect = QRect(inner.left(), inner.top(), inner.width(), title_metrics.height());
    out.reason_rect =
        QRect(inner.left(), out.title_rect.bottom() + kGap, inner.width(), reason_metrics.height());
    return out;
}

void TextRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const ui::Element* row = model_.row(index);
    if (!row)
        return;
    const TextRowLayout l = lay_out_text_row(*row, option.rect, option.font);
    // The view paints other rows with this painter too, so its state is put back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(l.card, 10, 10);
    painter->fillPath(shape, palette::kCard);
    painter->setPen(QPen(palette::kBorder, 1));
    painter->drawPath(shape);
    painter->setFont(l.title_font);
    painter->setPen(palette::kText);
    painter->drawText(l.title_rect, Qt::AlignLeft | Qt::AlignVCenter, l.title);
    painter->setFont(option.font);
    painter->setPen(palette::kMuted);
    painter->drawText(l.reason_rect, Qt::AlignLeft | Qt::AlignVCenter, l.reason);
    painter->restore();
}
