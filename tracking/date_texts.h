#pragma once

#include <QString>

// A stored date "yyyy-MM-dd" as the hosting panels show it, "dd-MM-yyyy", and back, by moving the
// characters: a text of another shape is moved just the same and then found unreadable by whoever
// reads it as a date.
QString gosterilen_tarih(const QString& saklanan);
QString saklanan_tarih(const QString& gosterilen);
