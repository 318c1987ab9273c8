/*
 * Draws a calendar page with QPainter at three pixel sizes and gathers them in one icon, so that
 * Qt can pick the closest to the size it needs.
 */
#include "desktop/calendar_icon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap page(const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // All measures are on a 20 by 20 grid: at size 40 a unit is 2 pixels and the sheet is 32 by 28
    // pixels from (4, 8).
    const qreal unit = size / 20.0;
    const QRectF sheet(2 * unit, 4 * unit, 16 * unit, 14 * unit);
    painter.setPen(QPen(colour, 1.6 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(sheet, 2 * unit, 2 * unit);
    // The binding across the top and its two rings.
    painter.setBrush(colour);
    painter.drawRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 3 * unit));
    painter.drawLine(QPointF(6.5 * unit, 2 * unit), QPointF(6.5 * unit, 5.5 * unit));
    painter.drawLine(QPointF(13.5 * unit, 2 * unit), QPointF(13.5 * unit, 5.5 * unit));
    // The days: a grid of three by two.
    painter.setPen(Qt::NoPen);
    // Columns start at 5, 9 and 13 units, rows at 10 and 13.5.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawRect(
                QRectF((5 + 4 * column) * unit, (10 + 3.5 * row) * unit, 2.2 * unit, 2.2 * unit));
    return pixmap;
}

} // namespace

QIcon calendar_icon(const QColor& colour) {
    QIcon icon;
    for (int size : {20, 40, 60})
        icon.addPixmap(page(colour, size));
    return icon;
}
