#include "desktop/market_row_delegate.h"
#include "desktop/row_list_model.h"
#include "rendered_app.h"

#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A seller's name in Hebrew before a phone number. Isolated, the contact is laid out as it was typed,
// whatever stands around it: the caption before it, the other parts of the row's accessible text.
const QString kContact = u"\u05D3\u05E0\u05D9 0555 123 45 67"_s;

TEST(ContactIsolation, AMarketRowShowsAndSaysTheContactApartFromItsSurroundings) {
    RenderedApp shown({}, 1);
    shown.app.http.answer_always(
        u"liste_oku"_s,
        uR"([{"id":1,"domain":"ornek","uzanti":"com","kategori":"7","fiyat":"1500","iletisim":"%1","neden":"0"}])"_s
            .arg(kContact));
    shown.app.app().screen().controller().menu_domainmarket_buton();
    for (int frame = 0; frame < 3; ++frame)
        shown.window->frame();
    QCoreApplication::processEvents();
    auto* list = shown.widget<QListView>(u"domainlistesi");
    ASSERT_TRUE(list && list->isVisible());
    auto* model = static_cast<RowListModel*>(list->model());
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex index = model->index(0, 0);
    const ui::Element& row = *model->row(index);

    const QString isolated = QChar(0x2068) + kContact + QChar(0x2069);
    const MarketRowLayout laid = lay_out_market_row(row, list->visualRect(index), list->font());
    EXPECT_TRUE(laid.contact_text.endsWith(isolated)) << laid.contact_text.toStdString();

    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(rows->tableInterface(), nullptr);
    QAccessibleInterface* cell = rows->tableInterface()->cellAt(0, 0);
    ASSERT_NE(cell, nullptr);
    const QString said = cell->text(QAccessible::Name);
    EXPECT_TRUE(said.contains(isolated)) << said.toStdString();
    EXPECT_EQ(said.indexOf(isolated) + isolated.size(), said.size())
        << "nothing follows the contact unisolated";

    // What is drawn is the caption, then the contact as typed, isolated.
    const QString caption = shown.app.shared().gosterim.captioned(shown.app.shared().t_iletisim, QString());
    EXPECT_EQ(laid.contact_text, caption + isolated);
}

} // namespace
