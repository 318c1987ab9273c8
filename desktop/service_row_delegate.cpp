#include "desktop/service_row_delegate.h"

#include "desktop/palette.h"
#include "desktop/row_layout.h"
#include "desktop/row_list_model.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The state colour of a record by its remaining days: lapsed, within a week, within a month, later.
QColor state_colour(int days) {
    if (days <= 0)
        return palette::kLapsed;
    if (days <= 7)
        return palette::kWithinWeek;
    if (days <= 30)
        return palette::kWithinMonth;
    return palette::kRunning;
}

void draw(QPainter& painter, const RowLayout::Text& text) {
    painter.setFont(text.font);
    painter.drawText(text.rect, text.flags, text.text);
}

} // namespace

QSize ServiceRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    return {view ? view->viewport()->width() : option.rect.width(), RowLayout::kHeight};
}

void ServiceRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const ui::Element* row = model_.row(index);
    if (!row)
        return;
    const RowLayout layout = lay_out_row(*row, option.rect, option.font);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QColor state = layout.faded ? palette::kMuted : state_colour(layout.days_left);
    const bool hovered = option.state & QStyle::State_MouseOver;
    // A row picked with others for a delete or an export is tinted and framed in the accent.
    const bool picked = option.state & QStyle::State_Selected;

    QPainterPath shape;
    shape.addRoundedRect(layout.card, 12, 12);
    painter->fillPath(shape, picked         ? palette::kAccentSoft
                             : layout.faded ? palette::kBorder
                             : hovered      ? palette::kCardHover
                                            : palette::kCard);
    // The current row of a focused list is framed, so that the keyboard's place shows.
    const bool current = option.state & QStyle::State_HasFocus;
    painter->setPen(current || picked ? QPen(palette::kAccent, 2) : QPen(palette::kBorder, 1));
    painter->drawPath(shape);
    // The state strip along the left edge, inside the card's rounded corners.
    painter->save();
    painter->setClipPath(shape);
    painter->fillRect(QRect(layout.card.left(), layout.card.top(), 6, layout.card.height()), state);
    painter->restore();

    // The kind badge: a filled circle for a domain, a rounded square for a hosting account.
    painter->setPen(Qt::NoPen);
    painter->setBrush(layout.domain ? palette::kAccentSoft : palette::kHostingSoft);
    if (layout.domain)
        painter->drawEllipse(layout.badge);
    else
        painter->drawRoundedRect(layout.badge, 8, 8);
    painter->setPen(layout.domain ? palette::kAccent : palette::kHosting);
    draw(*painter, layout.badge_sign);

    painter->setPen(layout.faded ? palette::kMuted : palette::kText);
    draw(*painter, layout.title);
    painter->setPen(palette::kMuted);
    draw(*painter, layout.subtitle);
    draw(*painter, layout.expiry);
    // Remaining days, large, in the state colour.
    painter->setPen(state);
    draw(*painter, layout.days);
    painter->setPen(palette::kMuted);
    draw(*painter, layout.days_caption);

    if (!layout.refresh_mark.text.isEmpty()) {
        painter->setPen(layout.faded ? palette::kMuted : palette::kAccent);
        draw(*painter, layout.refresh_mark);
    }

    if (!layout.sale_button.isEmpty()) {
        QPainterPath pill;
        pill.addRoundedRect(layout.sale_button, 12, 12);
        painter->setBrush(layout.offered ? palette::kAccent : palette::kCard);
        painter->setPen(QPen(palette::kAccent, 1.2));
        painter->drawPath(pill);
        painter->setPen(layout.offered ? palette::kOnAccent : palette::kAccent);
        draw(*painter, layout.sale_caption);
    }
    painter->restore();
}

bool ServiceRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Ctrl and Shift pick rows; the list view does that, and the row does not open.
    if (mouse->button() != Qt::LeftButton || (mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        return false;
    ui::Element* row = model_.row(index);
    if (!row)
        return false;
    ui::Element* sale = row->find(u"satisakoybuton");
    if (sale && sale->active() &&
        lay_out_row(*row, option.rect, option.font).sale_button.contains(mouse->position().toPoint()))
        sale->click();
    else
        row->click();
    return true;
}
