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

QSize TextRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    // The two lines, the card's padding and the gap between cards.
    const int height = QFontMetrics(title_font(option.font)).height() + kGap +
                       QFontMetrics(option.font).height() + kPadding + kMargin;
    return {view ? view->viewport()->width() : option.rect.width(), height};
}

void TextRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const ui::Element* row = model_.row(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(kMargin, kMargin / 2, -kMargin, -kMargin / 2);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    painter->fillPath(shape, palette::kCard);
    painter->setPen(QPen(palette::kBorder, 1));
    painter->drawPath(shape);

    const QRect inner = card.adjusted(kPadding, kPadding / 2, -kPadding, -kPadding / 2);
    const QFont bold = title_font(option.font);
    const QFontMetrics title_metrics(bold);
    const QFontMetrics reason_metrics(option.font);
    // A long name loses its middle, so that both its start and its extension stay readable.
    const QString title = title_metrics.elidedText(text_of(*row, u"domain"), Qt::ElideMiddle, inner.width());
    const QString reason = reason_metrics.elidedText(text_of(*row, u"sebep"), Qt::ElideRight, inner.width());
    const QRect title_rect(inner.left(), inner.top(), inner.width(), title_metrics.height());
    const QRect reason_rect(inner.left(), title_rect.bottom() + kGap, inner.width(), reason_metrics.height());
    painter->setFont(bold);
    painter->setPen(palette::kText);
    painter->drawText(title_rect, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter->setFont(option.font);
    painter->setPen(palette::kMuted);
    painter->drawText(reason_rect, Qt::AlignLeft | Qt::AlignVCenter, reason);
    painter->restore();
}
