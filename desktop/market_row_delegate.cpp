#include "desktop/market_row_delegate.h"

#include "desktop/palette.h"
#include "desktop/row_list_model.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const ui::Element* child(const ui::Element& row, QStringView name) {
    return row.find(name);
}

QString text_of(const ui::Element& row, QStringView name) {
    const ui::Element* e = child(row, name);
    return e ? e->text().simplified() : QString();
}

bool shows(const ui::Element& row, QStringView name) {
    const ui::Element* e = child(row, name);
    return e && e->active();
}

QString full_name(const ui::Element& row) {
    const QString domain = text_of(row, u"domain");
    const QString uzanti = text_of(row, u"uzanti");
    return uzanti.isEmpty() ? domain : domain + u"."_s + uzanti;
}

QString contact_line(const ui::Element& row, bool& notice) {
    notice = shows(row, u"uyari") && !shows(row, u"iletisim");
    if (notice)
        return text_of(row, u"uyari");
    // The caption carries the language's separator ("Contact: ", in French with a no-break space), so
    // it is taken as it stands.
    // The contact is isolated from its caption and whatever follows: a right-to-left letter in it
    // would otherwise reorder the digits beside it.
    const ui::Element* caption = child(row, u"textiletisim");
    return (caption ? caption->text() : QString()) + QChar(0x2068) + text_of(row, u"iletisim") +
           QChar(0x2069);
}

// The style sheet sizes fonts in pixels, so the point size reads -1; scale whichever is set.
QFont scaled(const QFont& base, double factor) {
    QFont font = base;
    if (base.pixelSize() > 0)
        font.setPixelSize(std::max(1, qRound(base.pixelSize() * factor)));
    else
        font.setPointSizeF(base.pointSizeF() * factor);
    return font;
}

} // namespace

MarketRowLayout lay_out_market_row(const ui::Element& row, const QRect& rect, const QFont& font) {
    MarketRowLayout l;
    l.card = rect.adjusted(12, 6, -12, -6);
    const QRect inner = l.card.adjusted(16, 12, -16, -12);
    l.name_font = scaled(font, 1.15);
    l.name_font.setBold(true);
    l.price_font = l.name_font;
    l.small_font = scaled(font, 0.92);

    // Three lines: the name with its price, the category, the contact or the notice. Each
    // interface text has a line of its own, so none is cut in any language.
    const int line = inner.height() / 3;
    // The price keeps what it needs, up to a third of the width; the name takes the rest.
    const QFontMetrics price_metrics(l.price_font);
    // As it stands: its digits are grouped with the language's own (no-break) spaces.
    const ui::Element* fiyat = child(row, u"fiyat");
    const QString price = fiyat ? fiyat->text().trimmed() : QString();
    const int price_width = std::min(price_metrics.horizontalAdvance(price) + 4, inner.width() / 3);
    l.price = QRect(inner.right() - price_width + 1, inner.top(), price_width, line);
    l.price_text = price_metrics.elidedText(price, Qt::ElideRight, price_width);
    l.name = QRect(inner.left(), inner.top(), inner.width() - price_width - 12, line);
    l.name_text = QFontMetrics(l.name_font).elidedText(full_name(row), Qt::ElideMiddle, l.name.width());

    const QFontMetrics small(l.small_font);
    l.category = QRect(inner.left(), inner.top() + line, inner.width(), line);
    l.category_text = small.elidedText(text_of(row, u"kategori"), Qt::ElideRight, l.category.width());
    l.contact = QRect(inner.left(), inner.top() + 2 * line, inner.width(), line);
    l.contact_text = small.elidedText(contact_line(row, l.notice), Qt::ElideRight, l.contact.width());
    return l;
}

QSize MarketRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    return {view ? view->viewport()->width() : option.rect.width(), MarketRowLayout::kHeight};
}

void MarketRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const ui::Element* row = model_.row(index);
    if (!row)
        return;
    const MarketRowLayout l = lay_out_market_row(*row, option.rect, option.font);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(l.card, 12, 12);
    painter->fillPath(shape, option.state & QStyle::State_MouseOver ? palette::kCardHover : palette::kCard);
    const bool current = option.state & QStyle::State_HasFocus;
    painter->setPen(current ? QPen(palette::kAccent, 2) : QPen(palette::kBorder, 1));
    painter->drawPath(shape);

    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    painter->setPen(palette::kText);
    painter->setFont(l.name_font);
    painter->drawText(l.name, left, l.name_text);
    painter->setPen(palette::kAccent);
    painter->setFont(l.price_font);
    painter->drawText(l.price, right, l.price_text);
    painter->setFont(l.small_font);
    painter->setPen(l.notice ? palette::kWithinWeek : palette::kMuted);
    painter->drawText(l.contact, left, l.contact_text);
    painter->setPen(palette::kMuted);
    painter->drawText(l.category, left, l.category_text);
    painter->restore();
}

QString market_row_accessible_text(const ui::Element& row) {
    bool notice = false;
    const QString price = text_of(row, u"fiyat");
    QStringList parts{full_name(row), text_of(row, u"kategori"), price, contact_line(row, notice)};
    parts.removeIf([](const QString& part) { return part.isEmpty(); });
    return parts.join(u", "_s);
}
