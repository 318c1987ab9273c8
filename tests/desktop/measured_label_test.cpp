/*
 * Checks MeasuredLabel against QLabel as the reference. Two labels get the same settings under one
 * styled parent, are asked for the same sizes, and the answers are compared as text. One test asks
 * twice with nothing changed, another alters one property at a time between askings. The last
 * compares no plain label but watches the static count MeasuredLabel::measured(), which must rise
 * for new text and stay still for a label like an earlier one.
 */
#include "desktop/measured_label.h"

#include <QLabel>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Both ends of what a layout can ask, zero and Qt's largest widget size, with ordinary widths
// between them.
const int kWidths[] = {0, 37, 120, 400, QWIDGETSIZE_MAX};

// The sizes a layout asks a label for.
struct Sizes {
    QSize hint, minimum;
    // One height for each entry of kWidths, in that order.
    std::vector<int> heights;
    bool operator==(const Sizes&) const = default;
};

Sizes sizes_of(const QLabel& label) {
    Sizes s{label.sizeHint(), label.minimumSizeHint(), {}};
    for (int width : kWidths)
        s.heights.push_back(label.heightForWidth(width));
    return s;
}

// Turns the sizes into one line so that a failed comparison can be read: a hint of 80x16, the same
// minimum and five heights of 16 give "80x16 min 80x16 heights 16 16 16 16 16".
std::string shown(const Sizes& s) {
    std::string out = std::to_string(s.hint.width()) + "x" + std::to_string(s.hint.height()) + " min " +
                      std::to_string(s.minimum.width()) + "x" + std::to_string(s.minimum.height()) +
                      " heights";
    for (int h : s.heights)
        out += " " + std::to_string(h);
    return out;
}

// A plain label and a measured one side by side, under the window's look, set up alike.
struct Pair {
    explicit Pair(const QString& style_sheet) {
        host.setStyleSheet(style_sheet);
        host.resize(420, 300);
    }
    // The change runs twice, once on each label, so it must work only from the label it is handed.
    void apply(const std::function<void(QLabel&)>& change) {
        change(plain);
        change(measured);
    }
    // Declared before the labels: they need it as their parent when built, and being destroyed
    // first they leave its child list before it deletes its remaining children.
    QWidget host;
    QLabel plain{&host};
    MeasuredLabel measured{&host};
};

const QString kLook =
    u"QLabel { font-size: 13px; } QLabel[class=\"big\"] { font-size: 20px; padding: 6px 9px; }"_s;

} // namespace

TEST(MeasuredLabel, GivesTheSizesQLabelGivesAndTheSameAgainFromItsCache) {
    const struct {
        const char* name;
        QString text;
        bool wrap;
        QString style_class;
    } cases[] = {
        {"one word", u"Domains"_s, false, {}},
        {"a wrapping sentence",
         u"The records are kept in the data folder and saved after every change."_s,
         true,
         {}},
        {"lines of their own", u"First line\nSecond, a longer line\nThird"_s, true, {}},
        {"rich text", u"Expires in <b>12</b> days"_s, true, {}},
        {"empty", QString(), true, {}},
        {"Cyrillic, styled big", u"Срок действия домена истекает через двенадцать дней"_s, true, u"big"_s},
        {"no-break space at the end", u"Turkish ends with a stub\u00a0line"_s, true, u"big"_s},
    };
    for (const auto& c : cases) {
        Pair pair(kLook);
        pair.apply([&c](QLabel& label) {
            label.setProperty("class", c.style_class);
            label.setWordWrap(c.wrap);
            label.setText(c.text);
        });
        const Sizes expected = sizes_of(pair.plain);
        EXPECT_EQ(shown(sizes_of(pair.measured)), shown(expected)) << c.name;
        // Nothing changed since the line above, so an answer kept from the first asking must match
        // QLabel too.
        EXPECT_EQ(shown(sizes_of(pair.measured)), shown(expected)) << c.name << ", asked again";
    }
}

// Whatever a size follows from, changed after the label was measured, is measured anew, never
// answered from what the label was before.
TEST(MeasuredLabel, AChangeOfWhatItsSizeFollowsIsMeasuredAnew) {
    Pair pair(kLook);
    pair.apply([](QLabel& label) {
        label.setWordWrap(true);
        label.setText(u"Renew the hosting account before the end of the month"_s);
    });
    // The changes pile up on one pair, so order matters: "no wrapping" is measured with the margin
    // and indent already set, and "wrapping again" restores wrapping for the cases after it.
    const struct {
        const char* name;
        std::function<void(QLabel&)> change;
    } changes[] = {
        {"text", [](QLabel& l) { l.setText(u"Renew the domain before it lapses and is released"_s); }},
        {"font", [](QLabel& l) { l.setFont(QFont(u"DejaVu Sans"_s, 15)); }},
        {"bold",
         [](QLabel& l) {
             QFont f = l.font();
             f.setBold(true);
             l.setFont(f);
         }},
        {"margin", [](QLabel& l) { l.setMargin(7); }},
        {"indent", [](QLabel& l) { l.setIndent(11); }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(3, 4, 12, 5); }},
        {"minimum width", [](QLabel& l) { l.setMinimumWidth(150); }},
        {"maximum width", [](QLabel& l) { l.setMaximumWidth(260); }},
        {"alignment", [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
        {"no wrapping", [](QLabel& l) { l.setWordWrap(false); }},
        {"wrapping again", [](QLabel& l) { l.setWordWrap(true); }},
        {"plain text format",
         [](QLabel& l) {
             // Both calls come before the next measuring; the tags, read as markup until then,
             // count as typed characters.
             l.setText(u"<i>kept</i> as typed"_s);
             l.setTextFormat(Qt::PlainText);
         }},
        {"style class",
         [](QLabel& l) {
             l.setProperty("class", u"big"_s);
             // A changed property does not make Qt choose style sheet rules again; without
             // polishing anew the "big" rule would not apply.
             l.style()->unpolish(&l);
             l.style()->polish(&l);
         }},
        {"right to left", [](QLabel& l) { l.setLayoutDirection(Qt::RightToLeft); }},
    };
    // Gives the first change an earlier measurement to outdate; each later change has the one from
    // the round before.
    sizes_of(pair.measured);
    for (const auto& c : changes) {
        pair.apply(c.change);
        EXPECT_EQ(shown(sizes_of(pair.measured)), shown(sizes_of(pair.plain)))
            << "after a change of " << c.name;
    }
}

// Labels alike (a screen built again, the same caption in another panel) share what was measured:
// only a text, font or setting not seen before is shaped.
TEST(MeasuredLabel, ALabelLikeOneMeasuredBeforeIsNotMeasuredAgain) {
    QWidget host;
    host.setStyleSheet(kLook);
    auto set_up = [](QLabel& label, const QString& text) {
        label.setProperty("class", u"big"_s);
        label.setWordWrap(true);
        label.setText(text);
    };
    const QString text = u"Your portfolio holds 3 domains and 1 hosting account; 2 expire this month"_s;
    MeasuredLabel first(&host);
    set_up(first, text);
    // Only differences count, as other tests in the process may have raised the total. The text
    // must be new to the process, or nothing would be measured here.
    long long measured = MeasuredLabel::measured();
    const Sizes sizes = sizes_of(first);
    EXPECT_GT(MeasuredLabel::measured(), measured);

    // Taken before the twin exists, so building, setting up and asking it must together add
    // nothing.
    measured = MeasuredLabel::measured();
    MeasuredLabel twin(&host);
    set_up(twin, text);
    EXPECT_EQ(shown(sizes_of(twin)), shown(sizes));
    EXPECT_EQ(MeasuredLabel::measured(), measured) << "the twin is measured already";

    twin.setText(text + u"."_s);
    // Called only for its effect on the count, still compared with the value from before the twin.
    sizes_of(twin);
    EXPECT_GT(MeasuredLabel::measured(), measured) << "a new text is measured";
}
