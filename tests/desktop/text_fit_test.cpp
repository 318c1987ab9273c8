#include "clipped_text.h"
#include "desktop/market_row_delegate.h"
#include "desktop/row_layout.h"
#include "desktop/row_list_model.h"
#include "desktop/text_row_delegate.h"
#include "every_panel.h"
#include "market/categories.h"
#include "shell/localizations.h"
#include "shell/refresh_lines.h"
#include "test_record.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// A name of thirty characters, the longest a row shows whole in every language at the narrowest window.
const QString kLongName = u"kuzey-mobilya-dekorasyon.com.tr"_s.left(30);

std::vector<hizmetTablosu> portfolio() {
    hizmetTablosu offered = test_record(1, u"kuzey-mobilya.com.tr"_s, u"2025-05-02"_s);
    offered.satisdurumu = 1;
    hizmetTablosu registrar = test_record(1, u"boulangerie-dupont.fr"_s, u"2025-06-11"_s);
    registrar.register_ = u"PDR Ltd. d/b/a PublicDomainRegistry.com"_s;
    hizmetTablosu longest = test_record(1, kLongName, u"2025-07-01"_s);
    longest.register_ = u"Tucows Domains Inc."_s;
    return {test_record(1, u"example.com"_s, u"2025-03-30"_s), offered, registrar, longest,
            test_record(2, u"atlas-hosting"_s, u"2025-04-20"_s)};
}

QString style_class(const QWidget& widget) {
    return widget.property("class").toString();
}

// The lines a wrapping label breaks its text into, paragraph by paragraph.
std::vector<QStringList> wrapped_lines(const QLabel& label) {
    const int margin = label.margin();
    const int width = label.contentsRect().adjusted(margin, margin, -margin, -margin).width();
    std::vector<QStringList> paragraphs;
    for (const QString& paragraph : label.text().split(u'\n')) {
        QTextLayout layout(paragraph, label.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        paragraphs.push_back(lines);
    }
    return paragraphs;
}

// A line of one word left by a sentence that wraps; empty when every wrapped line holds more.
std::string stub_line(const QWidget& widget) {
    const auto* label = qobject_cast<const QLabel*>(&widget);
    if (!label || !label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
        Qt::mightBeRichText(label->text()))
        return {};
    for (const QStringList& lines : wrapped_lines(*label))
        if (lines.size() > 1)
            for (const QString& line : lines)
                if (!line.contains(u' ') && !line.contains(QChar(0x00a0)))
                    return line.toStdString();
    return {};
}

// A caption that comes so near either end of its button that it touches the rounding: a pill's ends
// are half its height round.
std::string touching_caption(const QWidget& widget) {
    const auto* label = qobject_cast<const QLabel*>(&widget);
    const auto* button = label ? qobject_cast<const QPushButton*>(label->parentWidget()) : nullptr;
    if (!button || label->text().isEmpty())
        return {};
    // A pill's face is its contents box (its style sheet's margin lies outside it, and it has no
    // padding); its ends are 20 pixels round. Other buttons have small corners and padding to spare.
    static const QStringList pills = {u"primary"_s, u"secondary"_s, u"danger"_s, u"add-button"_s};
    const bool pill = pills.contains(style_class(*button));
    const int clearance = pill ? 14 : 6;
    const QFontMetrics metrics(label->font());
    int text_width = 0;
    for (const QStringList& lines : wrapped_lines(*label))
        for (const QString& line : label->wordWrap() ? lines : QStringList{lines.join(u' ')})
            text_width = std::max(text_width, metrics.horizontalAdvance(line));
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect face = pill ? button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                            : button->rect();
    const QRect room = label->geometry();
    const int left = label->alignment() & Qt::AlignHCenter ? room.left() + (room.width() - text_width) / 2
                                                           : room.left() + label->margin();
    const int right = left + text_width;
    return std::min(left - face.left(), face.right() - right) < clearance ? label->text().toStdString()
                                                                          : std::string();
}

// A title that does not keep to one line.
std::string wrapped_title(const QWidget& widget) {
    const auto* label = qobject_cast<const QLabel*>(&widget);
    if (!label || (style_class(*label) != u"panel-title" && style_class(*label) != u"menu-title"))
        return {};
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) > label->contentsRect().width() + 1
               ? label->text().toStdString()
               : std::string();
}

// The first choice of a drop-down that it cuts when chosen; empty when it shows each whole. The
// choice made is kept.
std::string cut_choice(QWidget& widget) {
    auto* combo = qobject_cast<QComboBox*>(&widget);
    if (!combo)
        return {};
    const QSignalBlocker quiet(combo); // looked at, not chosen: the app hears nothing
    const int chosen = combo->currentIndex();
    std::string cut;
    for (int k = 0; k < combo->count() && cut.empty(); ++k) {
        combo->setCurrentIndex(k);
        cut = clipped_text(*combo);
    }
    combo->setCurrentIndex(chosen);
    return cut;
}

// The scrolled panel whose scrolled part a widget lies in; none when it lies in none (its scroll bars too).
QScrollArea* scrolled_panel_of(const QWidget& widget) {
    for (QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up); area && area->viewport()->isAncestorOf(&widget))
            return area;
    return nullptr;
}

// Whether a person sees the widget now: in a scrolled panel, only while it is scrolled into view.
bool in_view(const QWidget& widget) {
    const QScrollArea* area = scrolled_panel_of(widget);
    return !area || QRect(widget.mapTo(area->viewport(), QPoint(0, 0)), widget.size())
                        .intersects(area->viewport()->rect());
}

// A widget of a scrolled panel lies whole between its sides, where no scrolling needs to show it:
// the widget's name when it does not.
std::string beyond_the_sides(const QWidget& widget) {
    const QScrollArea* area = scrolled_panel_of(widget);
    if (!area)
        return {};
    const int left = widget.mapTo(area->viewport(), QPoint(0, 0)).x();
    return left < 0 || left + widget.width() > area->viewport()->width() ? widget.objectName().toStdString()
                                                                         : std::string();
}

// Calls `check` once for each visible widget of the window as a person scrolls every scrolled panel
// from its top to its end, a page at a time: each widget when it first comes into view.
void each_widget_in_view(QWidget& window, const std::function<void(QWidget&)>& check) {
    std::set<QWidget*> seen;
    const auto look = [&] {
        for (QWidget* widget : window.findChildren<QWidget*>())
            if (widget->isVisible() && !seen.contains(widget) && in_view(*widget)) {
                seen.insert(widget);
                check(*widget);
            }
    };
    look();
    for (QScrollArea* area : window.findChildren<QScrollArea*>()) {
        if (!area->isVisible())
            continue;
        QScrollBar* bar = area->verticalScrollBar();
        // Bounded: a page at a time, and never more pages than the panel has.
        for (int page = 1; bar->value() < bar->maximum() && page <= 100; ++page) {
            bar->setValue(bar->value() + std::max(1, bar->pageStep()));
            QCoreApplication::processEvents();
            look();
        }
        bar->setValue(0);
    }
    // What no scrolling brings into view, a person never reads.
    for (QWidget* widget : window.findChildren<QWidget*>())
        EXPECT_TRUE(!widget->isVisible() || seen.contains(widget))
            << widget->objectName().toStdString() << " never comes into view";
}

// No text of any panel, in any language, at the window's usual width and at its narrowest, is cut:
// labels and buttons give their texts the room they need or wrap them where the sentence breaks,
// leaving no line of one word; captions keep clear of their buttons' round ends and titles keep to
// one line. The rows of the list, with a domain on sale and one not on sale, show every caption
// whole, and a name of thirty characters whole.
TEST(TextFit, NothingIsCutInAnyLanguage) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        RenderedApp shown(portfolio(), dil);
        // At the window's usual width and at its narrowest.
        for (int width : {shown.window->width(), shown.window->minimumWidth()}) {
            shown.window->resize(width, shown.window->height());
            for_each_panel(shown, [&](const QString& panel) {
                each_widget_in_view(*shown.window, [&](QWidget& widget) {
                    const std::string where = language + " " + std::to_string(width) + " " +
                                              panel.toStdString() + " " + widget.objectName().toStdString();
                    EXPECT_EQ(beyond_the_sides(widget), std::string()) << where << " lies beyond its panel";
                    EXPECT_EQ(clipped_text(widget), std::string()) << where << " is cut";
                    EXPECT_EQ(cut_choice(widget), std::string()) << where << " cuts a choice";
                    EXPECT_EQ(stub_line(widget), std::string()) << where << " leaves a line of one word";
                    EXPECT_EQ(touching_caption(widget), std::string())
                        << where << " touches its button's ends";
                    EXPECT_EQ(wrapped_title(widget), std::string()) << where << " takes two lines";
                });
            });
            shown.app.press(u"gerihareket");
            shown.window->frame();
        }

        // The rows, likewise.
        for (int width : {shown.window->width(), shown.window->minimumWidth()}) {
            shown.window->resize(width, shown.window->height());
            shown.window->frame();
            QCoreApplication::processEvents();
            auto* list = shown.widget<QListView>(u"hizmetlistesi");
            auto* model = static_cast<RowListModel*>(list->model());
            ASSERT_EQ(model->rowCount(), 5);
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex index = model->index(r, 0);
                const ui::Element* row = model->row(index);
                const RowLayout laid = lay_out_row(*row, list->visualRect(index), list->font());
                const QString name = row->find(u"domain")->text();
                if (name.size() <= kLongName.size()) {
                    EXPECT_EQ(laid.title.text, name) << language << " width " << width;
                }
                EXPECT_FALSE(laid.interface_text_elided)
                    << language << " width " << width << " row " << r << ": "
                    << laid.expiry.text.toStdString() << " | " << laid.days_caption.text.toStdString()
                    << " | " << laid.sale_caption.text.toStdString();
                EXPECT_EQ(laid.sale_button.isEmpty(), !row->find(u"satisakoybuton")->active());
            }
        }
    }
}

// The drop-downs above the list show whichever choice is made whole, in the narrowest window, the
// usual one and the list pane of a wide one, and take no more lines than the pane needs.
TEST(TextFit, EveryChoiceAboveTheListShowsWhole) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        RenderedApp shown(portfolio(), dil);
        for (const int width : {360, 420, 900, 1400}) {
            shown.window->resize(width, 800);
            shown.app.rows()[0]->click(); // a wide window shows the record beside the list
            for (int i = 0; i < 2; ++i) {
                shown.window->frame();
                QCoreApplication::processEvents();
            }
            for (const char16_t* name : {u"kind_filter", u"within_filter", u"order_choice"}) {
                auto* combo = shown.widget<QComboBox>(QStringView(name));
                ASSERT_TRUE(combo && combo->isVisible());
                const int chosen = combo->currentIndex();
                for (int k = 0; k < combo->count(); ++k) {
                    combo->setCurrentIndex(k);
                    EXPECT_EQ(clipped_text(*combo), std::string())
                        << language << " " << width << " " << QString::fromUtf16(name).toStdString()
                        << " is cut";
                }
                combo->setCurrentIndex(chosen);
            }
            // On one line when there is room for it.
            int wanted = 0;
            for (const char16_t* name : {u"kind_filter", u"within_filter", u"order_choice"})
                wanted += shown.widget(QStringView(name))->sizeHint().width();
            const bool room = wanted <= shown.widget(u"browse_choices")->contentsRect().width();
            const bool one_line = shown.widget(u"kind_filter")->y() == shown.widget(u"order_choice")->y();
            EXPECT_EQ(one_line, room) << language << " " << width;
            if (language == "EN") {
                EXPECT_EQ(one_line, width >= 1400) << "English fits the widest list pane";
            }
            shown.app.press(u"domaindetay_geri_buton");
            shown.app.press(u"host_gun_paneli_geri_buton");
        }
    }
}

// The refresh's row marks (with a renewal's old and new dates, and beside the longest sale caption)
// and the detail panel's registry status at its longest show whole in every language at the window's
// narrowest. With VADE_PANEL_SHOTS set to a folder, the list and the panel are saved there.
TEST(TextFit, RefreshMarksAndRegistryStatusShowWholeInEveryLanguage) {
    const QString shots = qEnvironmentVariable("VADE_PANEL_SHOTS");
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        hizmetTablosu released = test_record(1, u"serbest-kalan-alan.com.tr"_s, u"2025-04-20"_s);
        released.satisdurumu = 1;
        RenderedApp shown({test_record(1, u"yenilenen-alan.com"_s, u"2026-03-20"_s),
                           test_record(1, u"yenilenmeyen.net"_s, u"2025-03-30"_s), released},
                          dil);
        SharedState& shared = shown.app.shared();
        const qint64 now = shown.app.clock.now().toSecsSinceEpoch();
        for (const hizmetTablosu& r : shared.hizmetler) {
            YenilemeDurumu& d = shared.yenileme[r.ID];
            d.ID = r.ID;
            d.dogrulandi = d.denendi = now;
            d.onceki_bittarih = r.domain.startsWith(u"yenilenen") ? u"2025-03-20"_s : QString();
            d.birakildi = r.satisdurumu == 1;
        }
        shown.app.app().screen().controller().hizmet_degerlendirme();
        // The renewed row says its caption and both dates, at the usual width and at the narrowest.
        for (int width : {shown.window->width(), shown.window->minimumWidth()}) {
            shown.window->resize(width, shown.window->height());
            shown.window->frame();
            QCoreApplication::processEvents();
            auto* list = shown.widget<QListView>(u"hizmetlistesi");
            auto* model = static_cast<RowListModel*>(list->model());
            ASSERT_EQ(model->rowCount(), 3);
            QStringList marks;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex index = model->index(r, 0);
                const RowLayout laid = lay_out_row(*model->row(index), list->visualRect(index), list->font());
                EXPECT_FALSE(laid.interface_text_elided)
                    << language << " " << width << " row " << r << ": " << laid.expiry.text.toStdString()
                    << " | " << laid.refresh_mark.text.toStdString() << " | "
                    << laid.sale_caption.text.toStdString();
                EXPECT_TRUE(laid.expiry.text.startsWith(shared.t_bitistarihi)) << language << " " << width;
                marks.append(laid.refresh_mark.text);
            }
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(marks.contains(shared.t_yenileme_isareti[k])) << language << " mark " << k;
        }
        if (!shots.isEmpty())
            shown.window->grab().save(shots + u"/refresh-rows-"_s + Localizations::code(dil) + u".png"_s);

        // The most the panel says at once (a phase excludes the others, a released or unchecked name
        // says only that), dates filled in.
        QStringList words;
        const auto& sozler = shown.app.app().screen().controller().durum_sozleri;
        for (int line :
             {refresh_lines::kRenewedFromTo, refresh_lines::kRedemption, refresh_lines::kRestoreUntil,
              refresh_lines::kReleasedOn, refresh_lines::kActive, refresh_lines::kTransferLocked,
              refresh_lines::kProtected, refresh_lines::kOnHold, refresh_lines::kCheckedOn})
            words.append(QString(sozler[line - refresh_lines::kActive])
                             .replace(u"%1"_s, u"2025-03-20"_s)
                             .replace(u"%2"_s, u"2026-03-20"_s));
        shown.app.element(u"domaindetaypaneli").set_active(true);
        shown.app.element(u"dgp_durum").set_text(words.join(u'\n'));
        shown.window->frame();
        QCoreApplication::processEvents();
        QWidget* status = shown.widget(u"dgp_durum");
        ASSERT_TRUE(status && status->isVisible());
        EXPECT_EQ(clipped_text(*status), std::string()) << language;
        if (!shots.isEmpty())
            shown.window->grab().save(shots + u"/refresh-status-"_s + Localizations::code(dil) + u".png"_s);
    }
}

// Every alert, in every language and at both widths, shows whole and wraps where its sentence breaks:
// no line of one word, whether the line ends at a break the text asks for or where the panel wraps it.
TEST(TextFit, EveryAlertShowsWholeWithoutALineOfOneWord) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        RenderedApp shown({}, dil);
        menuhareket& controller = shown.app.app().screen().controller();
        QStringList alerts(controller.uyari.begin() + 1, controller.uyari.end());
        alerts.append(controller.kayit_hatasi);
        for (const QString& text : controller.pazar_metni)
            alerts.append(text);
        alerts.append(controller.uyari[3] + shown.app.shared().t_sureuyarisi);
        alerts.append(controller.geri_alma_metinleri[undo_lines::kWithdrawalRefused - undo_lines::kFirst]);
        alerts.removeAll(QString());
        for (int width : {shown.window->width(), shown.window->minimumWidth()}) {
            shown.window->resize(width, shown.window->height());
            for (const QString& alert : alerts) {
                controller.uyari_goster(alert);
                shown.window->frame();
                // The panel lays itself out anew for each text: its height follows the lines.
                for (int pass = 0; pass < 3; ++pass)
                    QCoreApplication::processEvents();
                QWidget* message = shown.widget(u"kullaniciuyaripaneli_mesaj");
                ASSERT_TRUE(message && message->isVisible());
                const std::string where =
                    language + " " + std::to_string(width) + " \"" + alert.toStdString() + "\"";
                EXPECT_EQ(clipped_text(*message), std::string()) << where;
                EXPECT_EQ(stub_line(*message), std::string()) << where;
                shown.app.press(u"uyaripaneli_kapat");
            }
        }
    }
}

// The bar after a delete says what happened and offers the undo, whole, in every language and at both
// widths, for one record and for several.
TEST(TextFit, TheUndoBarShowsWholeInEveryLanguage) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        RenderedApp shown(portfolio(), dil);
        menuhareket& controller = shown.app.app().screen().controller();
        for (int width : {shown.window->width(), shown.window->minimumWidth()}) {
            shown.window->resize(width, shown.window->height());
            for (const std::size_t count : {std::size_t{1}, std::size_t{3}}) {
                // Records off the market: nothing waits for a withdrawal.
                std::vector<hizmetTablosu> records = shown.app.stored();
                std::erase_if(records, [](const hizmetTablosu& r) { return r.satisdurumu != 0; });
                records.resize(count);
                controller.kayitlari_sil(records);
                shown.window->frame();
                for (int pass = 0; pass < 3; ++pass)
                    QCoreApplication::processEvents();
                const std::string where =
                    language + " " + std::to_string(width) + " " + std::to_string(count);
                for (QStringView name : {u"silme_geri_al_metni", u"sga_t1"}) {
                    QWidget* label = shown.widget(name);
                    ASSERT_TRUE(label && label->isVisible()) << where;
                    EXPECT_EQ(clipped_text(*label), std::string()) << where;
                }
                shown.app.press(u"silme_geri_al_buton");
                shown.window->frame();
            }
        }
    }
}

// The results of a list of domains give both reasons whole in every language, at both widths.
TEST(TextFit, ALookupResultShowsItsReasonWhole) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        RenderedApp shown({}, dil);
        const DisplayedValues& gosterim = shown.app.shared().gosterim;
        shown.app.shared().domainsonuc = {{kLongName, gosterim.reason(EklenmemeSebebi::KayitYok)},
                                          {u"yakinda.net"_s, gosterim.reason(EklenmemeSebebi::SureYetersiz)}};
        shown.app.shared().domainsonuc_listele_emri = 1;
        shown.app.element(u"domainsonuclistele_paneli").set_active(true);
        for (int width : {shown.window->width(), shown.window->minimumWidth()}) {
            shown.window->resize(width, shown.window->height());
            shown.window->frame();
            QCoreApplication::processEvents();
            auto* list = shown.widget<QListView>(u"domainsonuclistesi");
            ASSERT_TRUE(list && list->isVisible()) << language;
            auto* model = static_cast<RowListModel*>(list->model());
            ASSERT_EQ(model->rowCount(), 2) << language;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex index = model->index(r, 0);
                const TextRowLayout laid =
                    lay_out_text_row(*model->row(index), list->visualRect(index), list->font());
                EXPECT_FALSE(laid.reason_elided)
                    << language << " " << width << ": " << laid.reason.toStdString();
            }
        }
    }
}

// The check itself: a caption too long for its row is reported, and a long domain name is not.
TEST(TextFit, ARowReportsACutCaptionButNotACutName) {
    ui::Tree tree;
    ui::Element& row = tree.root().add(ui::Kind::Button, u"hizmet_satiri"_s);
    row.add(ui::Kind::Image, u"imagey"_s);
    row.add(ui::Kind::Label, u"domain"_s)
        .set_text(u"a-very-long-name-that-no-row-can-hold-whole.example.com"_s);
    row.add(ui::Kind::Label, u"texttur"_s).set_text(u"Domain"_s);
    row.add(ui::Kind::Label, u"textbitistarihi"_s).set_text(u"Expiry date"_s);
    row.add(ui::Kind::Label, u"bitistarihi"_s).set_text(u"2025-03-30"_s);
    const QFont font(u"DejaVu Sans"_s, 10);
    const RowLayout wide = lay_out_row(row, QRect(0, 0, 420, RowLayout::kHeight), font);
    EXPECT_FALSE(wide.interface_text_elided);
    EXPECT_TRUE(wide.title.text.contains(u'…')) << "the name is cut in its middle";
    EXPECT_TRUE(wide.title.text.startsWith(u"a-very"_s) && wide.title.text.endsWith(u".com"_s));

    row.find(u"textbitistarihi")
        ->set_text(u"A caption far longer than any language needs for an expiry date"_s);
    EXPECT_TRUE(lay_out_row(row, QRect(0, 0, 420, RowLayout::kHeight), font).interface_text_elided);
}

// A market row gives its category and its notice lines of their own: in every language, at the
// usual width and at the narrowest, the longest category, a price of many digits grouped, the contact
// with its caption and the "no longer for sale" notice show whole.
TEST(TextFit, AMarketRowShowsItsCategoryPriceContactAndNoticeWhole) {
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        int longest = 1;
        const QFontMetrics metrics(QApplication::font());
        for (int no = 1; no < kKategoriSayisi; ++no)
            if (metrics.horizontalAdvance(kategori_adi(dil, no)) >
                metrics.horizontalAdvance(kategori_adi(dil, longest)))
                longest = no;
        RenderedApp shown({}, dil);
        shown.app.http.answer_always(
            u"liste_oku"_s,
            uR"([{"id":1,"domain":"bahce-mobilyalari","uzanti":"com.tr","kategori":"%1","fiyat":"125000000",)"
            uR"("iletisim":"satis@bahce-mobilyalari.com.tr","neden":"0"},)"
            uR"({"id":2,"domain":"eski","uzanti":"net","kategori":"%1","fiyat":"900","iletisim":"x","neden":"1"}])"_s
                .arg(longest));
        shown.app.app().screen().controller().menu_domainmarket_buton();
        for (int width : {shown.window->width(), shown.window->minimumWidth()}) {
            shown.window->resize(width, shown.window->height());
            for (int frame = 0; frame < 3; ++frame)
                shown.window->frame();
            QCoreApplication::processEvents();
            auto* list = shown.widget<QListView>(u"domainlistesi");
            ASSERT_TRUE(list && list->isVisible()) << language;
            auto* model = static_cast<RowListModel*>(list->model());
            ASSERT_EQ(model->rowCount(), 2) << language;
            for (int r = 0; r < 2; ++r) {
                const QModelIndex index = model->index(r, 0);
                const ui::Element& row = *model->row(index);
                const MarketRowLayout laid = lay_out_market_row(row, list->visualRect(index), list->font());
                const std::string where =
                    language + " " + std::to_string(width) + " row " + std::to_string(r);
                EXPECT_EQ(laid.category_text, kategori_adi(dil, longest)) << where;
                EXPECT_EQ(laid.price_text, row.find(u"fiyat")->text()) << where;
                EXPECT_EQ(laid.notice, r == 1) << where;
                // The contact comes isolated from its caption (U+2068 ... U+2069).
                EXPECT_EQ(laid.contact_text, r == 1 ? shown.app.shared().t_uyari.simplified()
                                                    : shown.app.shared().gosterim.captioned(
                                                          shown.app.shared().t_iletisim,
                                                          u"\u2068satis@bahce-mobilyalari.com.tr\u2069"_s))
                    << where;
            }
        }
    }
}

} // namespace

namespace {

// A file with a line of every kind of fault, more than the preview lists, read from the side menu.
TEST(TextFit, TheImportPreviewShowsItsCountsAndEveryReasonWhole) {
    const QByteArray file = "kind,name,registrar,created,expires,days_left,reminders,on_sale\r\n"
                            "domain,good.example,R,2020-01-01,2030-01-01,,3,0\r\n"
                            "server,a.com,R,2020-01-01,2030-01-01,,,0\r\n"
                            "domain,,R,2020-01-01,2030-01-01,,,0\r\n"
                            "domain,ab,,,,,,\r\n"
                            "domain,d.com,R,2020-02-30,2030-01-01,,,0\r\n"
                            "hosting,e.com,R,2020-01-01,,,,0\r\n"
                            "domain,f.com,R,2020-01-01,2030-01-01,,5,0\r\n"
                            "domain,g.com,R,2020-01-01,2030-01-01,,,yes\r\n"
                            "domain,h.com,R,2020-01-01,2030-01-01,,,0,x\r\n"
                            "domain,example.com,R,2020-01-01,2030-01-01,,,0\r\n"
                            "domain,\"i.com\r\n";
    const QString shots = qEnvironmentVariable("VADE_PANEL_SHOTS");
    for (int dil = 0; dil < Localizations::kLanguageCount; ++dil) {
        const std::string language = Localizations::code(dil).toStdString();
        RenderedApp shown(portfolio(), dil);
        const QString path = shown.app.data_folder() + u"/in.csv"_s;
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        shown.app.files.path = path;
        shown.window->resize(shown.window->minimumWidth(), shown.window->height());
        shown.app.press(u"hareketebasla");
        shown.app.press(u"menu_csv_ice_aktar_buton");
        shown.window->frame();
        QCoreApplication::processEvents();
        ASSERT_TRUE(shown.widget(u"cop_hatalar")->isVisible()) << language;
        for (QWidget* widget : shown.window->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            const std::string text = clipped_text(*widget);
            EXPECT_TRUE(text.empty())
                << language << " " << widget->objectName().toStdString() << ": \"" << text << "\"";
        }
        if (!shots.isEmpty())
            shown.window->grab().save(shots + u"/"_s + Localizations::code(dil) +
                                      u"_csv_preview_filled.png"_s);

        shown.app.press(u"csv_onayla_buton");
        // The records and reminders are stored a step a frame.
        for (int frame = 0; frame < 1000 && shown.app.app().screen().controller().aktarim_suruyor(); ++frame)
            shown.window->frame();
        shown.window->frame();
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown.widget(u"csv_onizleme_paneli")->isVisible());
        EXPECT_TRUE(shown.widget(u"kullaniciuyaripaneli")->isVisible());
        EXPECT_EQ(shown.app.row_count(), static_cast<int>(portfolio().size()) + 1) << language;
    }
}

} // namespace
