#include "rendered_app.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// How many pixels of the widget's right end carry the accent colour.
int accent_pixels_at_the_right_end(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    const int ratio = qRound(image.devicePixelRatio());
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.width() - 40 * ratio; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.blue() > c.red() + 80 && c.blue() > c.green() + 40 ? 1 : 0;
        }
    }
    return count;
}

class Dropdown : public ::testing::Test {
protected:
    void show(QStringView panel) {
        shown.app.element(panel).set_active(true);
        shown.window->frame();
        QCoreApplication::processEvents();
    }
    RenderedApp shown{{}, 1};
};

TEST_F(Dropdown, TheWithdrawalReasonsShowTheFirstReason) {
    show(u"satistancikaronay_paneli");
    auto* reasons = shown.widget<QComboBox>(u"nedenler");
    ASSERT_NE(reasons, nullptr);
    ASSERT_TRUE(reasons->isVisible());
    EXPECT_EQ(reasons->count(), 2);
    EXPECT_EQ(reasons->currentIndex(), 0);
    EXPECT_EQ(reasons->currentText(), u"Sold"_s);
}

// A drop-down draws its arrow at its right end; a text field of the same panel draws nothing there.
TEST_F(Dropdown, DrawsAnArrowThatATextFieldLacks) {
    show(u"satisbilgileripaneli");
    auto* categories = shown.widget<QComboBox>(u"d_kategoriler");
    auto* price = shown.widget<QLineEdit>(u"sbp_fiyat");
    ASSERT_NE(categories, nullptr);
    ASSERT_NE(price, nullptr);
    ASSERT_TRUE(categories->isVisible());
    // The panel starts in its price field, whose ring of focus would be drawn there too.
    categories->setFocus();
    EXPECT_GT(accent_pixels_at_the_right_end(*categories), 10);
    EXPECT_EQ(accent_pixels_at_the_right_end(*price), 0);
}

} // namespace
