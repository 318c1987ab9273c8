#pragma once

#include "ui/element.h"

#include <QString>

// What a screen reader says of a service row, from its named children: the name, the kind, the
// registrar, the expiry date and the days left, each with its caption, and for a domain row whose
// sale button shows, whether it is on sale (`on_sale` or `not_on_sale`). Parts without text are left
// out.
QString row_accessible_text(const ui::Element& row, const QString& on_sale, const QString& not_on_sale);

// The same, with the sale-state texts that the screen keeps beside `list`.
QString row_accessible_text(const ui::Element& list, const ui::Element& row);
