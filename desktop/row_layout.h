#pragma once

#include "ui/element.h"

#include <QFont>
#include <QRect>
#include <QString>

// Where each part of a service row goes and what it says, worked out from the row's named children
// for a row drawn in a given rectangle with the list's font. The delegate paints it; tests read it.
struct RowLayout {
    static constexpr int kHeight = 150;

    struct Text {
        QRect rect;
        QString text; // as drawn, after any eliding
        QFont font;
        int flags = 0;
    };

    QRect card;
    QRect badge;
    bool domain = false;
    int days_left = 0;
    Text badge_sign, title, subtitle, expiry, days, days_caption;
    // Empty when the row shows no sale button.
    QRect sale_button;
    Text sale_caption;
    bool offered = false;
    // What the last refresh found ("renewed", "not renewed yet", "released"), beside the sale button;
    // a released name's row is drawn faded.
    Text refresh_mark;
    bool faded = false;
    // A text of the interface (the kind, a caption, the date, the days, the sale button's caption) had to
    // be cut to fit. A long registrar name may be cut in the middle, and a domain name longer than its
    // line at the smallest title size; that is no fault.
    bool interface_text_elided = false;
};

RowLayout lay_out_row(const ui::Element& row, const QRect& rect, const QFont& font);
