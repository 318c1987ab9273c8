#include "desktop/service_row_delegate.h"

#include "desktop/palette.h"
#include "desktop/row_list_model.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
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

} // namespace

QSize ServiceRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

QRect ServiceRowDelegate::sale_button_rect(const QRect& row_rect) {
    const QRect card = row_rect.adjusted(12, 6, -12, -6);
    return {card.right() - 140, card.bottom() - 30, 128, 24};
}

void ServiceRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const ui::Element* row = model_.row(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QRect card = option.rect.adjusted(12, 6, -12, -6);
    const int days = text_of(*row, u"kalangunsayisi").toInt();
    const QColor state = state_colour(days);
    const bool hovered = option.state & QStyle::State_MouseOver;

    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    painter->fillPath(shape, hovered ? palette::kCardHover : palette::kCard);
    painter->setPen(QPen(palette::kBorder, 1));
    painter->drawPath(shape);
    // The state strip along the left edge, inside the card's rounded corners.
    painter->save();
    painter->setClipPath(shape);
    painter->fillRect(QRect(card.left(), card.top(), 6, card.height()), state);
    painter->restore();

    // The kind badge: a filled circle for a domain, a rounded square for a hosting account.
    const QRect badge(card.left() + 18, card.top() + 16, 34, 34);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active(*row, u"imagey") ? palette::kAccentSoft : palette::kHostingSoft);
    if (active(*row, u"imagey"))
        painter->drawEllipse(badge);
    else
        painter->drawRoundedRect(badge, 8, 8);
    painter->setPen(active(*row, u"imagey") ? palette::kAccent : palette::kHosting);
    QFont badge_font = option.font;
    badge_font.setBold(true);
    badge_font.setPixelSize(13);
    painter->setFont(badge_font);
    painter->drawText(badge, Qt::AlignCenter, active(*row, u"imagey") ? u"www"_s : u"▤"_s);

    const int text_left = badge.right() + 14;
    const int right_column = 144;
    const QRect text_area(text_left, card.top() + 10, card.right() - text_left - right_column,
                          card.height() - 20);

    QFont title = option.font;
    title.setPixelSize(15);
    title.setBold(true);
    painter->setFont(title);
    painter->setPen(palette::kText);
    const QFontMetrics title_metrics(title);
    painter->drawText(QRect(text_area.left(), text_area.top(), text_area.width(), 20),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      title_metrics.elidedText(text_of(*row, u"domain"), Qt::ElideMiddle, text_area.width()));

    QFont small = option.font;
    small.setPixelSize(12);
    painter->setFont(small);
    painter->setPen(palette::kMuted);
    const QFontMetrics small_metrics(small);
    const QString subtitle = text_of(*row, u"texttur") + u"  ·  "_s + text_of(*row, u"register");
    painter->drawText(QRect(text_area.left(), text_area.top() + 24, text_area.width(), 16),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      small_metrics.elidedText(subtitle, Qt::ElideRight, text_area.width()));
    // The date always shows in full; a long caption before it gives way.
    const QString date = text_of(*row, u"bitistarihi");
    const int caption_room = text_area.width() - small_metrics.horizontalAdvance(u" "_s + date);
    const QString expiry = small_metrics.elidedText(text_of(*row, u"textbitistarihi").trimmed(),
                                                    Qt::ElideRight, std::max(0, caption_room)) +
                           u" "_s + date;
    painter->drawText(QRect(text_area.left(), text_area.top() + 44, text_area.width(), 16),
                      Qt::AlignLeft | Qt::AlignVCenter, expiry);

    // Remaining days, large, in the state colour.
    const QRect days_area(card.right() - right_column, card.top() + 8, right_column - 12, 26);
    QFont big = option.font;
    big.setPixelSize(22);
    big.setBold(true);
    painter->setFont(big);
    painter->setPen(state);
    const QString caption = text_of(*row, u"textkalangunsayisi");
    painter->drawText(days_area, Qt::AlignRight | Qt::AlignVCenter, text_of(*row, u"kalangunsayisi"));
    painter->setFont(small);
    painter->setPen(palette::kMuted);
    painter->drawText(QRect(days_area.left(), days_area.bottom() + 2, days_area.width(), 14),
                      Qt::AlignRight | Qt::AlignVCenter,
                      small_metrics.elidedText(caption, Qt::ElideRight, days_area.width()));

    if (active(*row, u"satisakoybuton")) {
        const QRect button = sale_button_rect(option.rect);
        const bool offered = text_of(*row, u"satisdurum") == u"1";
        QPainterPath pill;
        pill.addRoundedRect(button, 12, 12);
        painter->setBrush(offered ? palette::kAccent : palette::kCard);
        painter->setPen(QPen(palette::kAccent, 1.2));
        painter->drawPath(pill);
        painter->setPen(offered ? palette::kOnAccent : palette::kAccent);
        QFont button_font = small;
        button_font.setBold(true);
        painter->setFont(button_font);
        const ui::Element* sale = row->find(u"satisakoybuton");
        const QString label = sale ? text_of(*sale, u"Text") : QString();
        painter->drawText(button.adjusted(6, 0, -6, 0), Qt::AlignCenter,
                          QFontMetrics(button_font).elidedText(label, Qt::ElideRight, button.width() - 12));
    }
    painter->restore();
}

bool ServiceRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    ui::Element* row = model_.row(index);
    if (!row)
        return false;
    ui::Element* sale = row->find(u"satisakoybuton");
    if (sale && sale->active() && sale_button_rect(option.rect).contains(mouse->position().toPoint()))
        sale->click();
    else
        row->click();
    return true;
}
