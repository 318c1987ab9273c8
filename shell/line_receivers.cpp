#include "shell/line_receivers.h"

#include "shell/desktop_lines.h"
#include "shell/displayed_lines.h"
#include "shell/exchange_lines.h"
#include "shell/names_lines.h"
#include "shell/proof_lines.h"
#include "shell/refresh_lines.h"
#include "shell/undo_lines.h"
#include "shell/watch_lines.h"

using namespace Qt::StringLiterals;

namespace {

// Line 13 goes to the sixth label of the add-domain panel, the fifth of the hosting add panel and so
// on: the field captions of five panels follow one order.
std::vector<LineReceivers> build() {
    std::vector<LineReceivers> table = {
        {0, {u"tp_t1"_s}},
        {1, {u"tp_t2"_s}},
        {2, {u"tp_t3"_s}},
        {3, {u"tp_t4"_s}},
        {4, {u"tp_t5"_s}},
        {5, {u"tp_t6"_s}},
        {6, {u"dep_t1"_s, u"dsp_t1"_s}},
        {7, {u"dtp_t14"_s, u"dsp_t2"_s}},
        {8, {u"cde_t1"_s, u"dsp_t3"_s}},
        {refresh_lines::kStatusCaption, {u"dtp_t15"_s}},
    };
    // The provider of a domain is its registrar; a hosting account's has a line of its own.
    table.push_back({9, {u"dep_t2"_s, u"dtp_t2"_s}});
    table.push_back({displayed_lines::kHostingProvider, {u"hep_t2"_s, u"htp_t2"_s}});
    for (int k = 1; k < 3; ++k) {
        const QString n = QString::number(k + 2);
        table.push_back({9 + k, {u"dep_t"_s + n, u"hep_t"_s + n, u"dtp_t"_s + n, u"htp_t"_s + n}});
    }
    table.push_back({12, {u"dep_t5"_s, u"dtp_t5"_s, u"htp_t13"_s}});
    for (int k = 0; k < 5; ++k) {
        auto label = [k](const char16_t* group, int first) {
            return QString::fromUtf16(group) + QString::number(first + k);
        };
        table.push_back({13 + k,
                         {label(u"dep_t", 6), label(u"hep_t", 5), label(u"cde_t", 3), label(u"dtp_t", 6),
                          label(u"htp_t", 5)}});
    }
    const std::vector<LineReceivers> rest = {
        {18,
         {u"dep_t11"_s, u"hep_t10"_s, u"cde_t8"_s, u"dtp_t11"_s, u"htp_t10"_s, u"sbp_t5"_s, u"hp_t2"_s,
          u"dp_t2"_s, u"yp_t2"_s, u"scp_t3"_s}},
        {19, {u"dep_t12"_s, u"hep_t11"_s, u"cde_t9"_s, u"dp_t3"_s}},
        {20, {u"cde_t2"_s}},
        {21, {u"hep_t1"_s}},
        {22, {u"dtp_t1"_s}},
        {23, {u"dtp_t12"_s, u"htp_t11"_s}},
        {24, {u"dtp_t13"_s, u"htp_t12"_s}},
        {25, {u"htp_t1"_s}},
        {26, {u"sdp_t1"_s, u"sbp_t1"_s}},
        {27, {u"sdp_t3"_s, u"sbp_t2"_s}},
        {28, {u"sdp_t4"_s, u"sbp_t3"_s}},
        {29, {u"sbp_t4"_s}},
        {30, {u"scp_t4"_s, u"sbp_t6"_s}},
        {31, {u"hp_t1"_s}},
        {32, {u"hp_t3"_s}},
        {33, {u"sdp_t2"_s}},
        {35, {u"menu_t0"_s}},
        {36, {u"menu_t1"_s}},
        {37, {u"menu_t2"_s}},
        {38, {u"menu_t3"_s, u"yp_t1"_s}},
        {39, {u"menu_t4"_s}},
        {40, {u"menu_t5"_s}},
        {41, {u"menu_t6"_s}},
        {42, {u"dp_t1"_s}},
        {64, {u"scp_t1"_s}},
        {65, {u"scp_t2"_s}},
        {66, {u"cp_t1"_s}},
        {67, {u"cp_t2"_s}},
        {68, {u"cp_t3"_s}},
        {69, {u"up_tamam"_s}},
        {70, {u"t_islemdevam"_s}},
        {72, {u"hp_t4"_s}},
        {93, {u"menu_baslik"_s}},
        // Captions of our own on lines that the table above leaves free.
        {58, {u"secim_baslik"_s}},
        {59, {u"secim_domain_text"_s}},
        {60, {u"secim_hosting_text"_s}},
        {61, {u"secim_geri_text"_s, u"dsp_geri_text"_s, u"market_geri_text"_s}},
        {62, {u"market_baslik"_s}},
        {63, {u"sonuc_baslik"_s}},
        {71, {u"sonuc_tamam_text"_s}},
        // Titles of the panels that had none, and the captions of the about panel's contact buttons.
        {96, {u"dsp_baslik"_s}},
        {97, {u"dep_baslik"_s}},
        {98, {u"hep_baslik"_s}},
        {99, {u"dtp_baslik"_s}},
        {100, {u"htp_baslik"_s}},
        {101, {u"hp_t5"_s}},
        {102, {u"hp_t6"_s}},
        {103, {u"hp_t7"_s}},
        {104, {u"hp_t8"_s}},
        {107, {u"satista_metni"_s}},
        {108, {u"satista_degil_metni"_s}},
        // The exchange of records with files: its menu items and its import preview.
        {exchange_lines::kMenuExportCsv, {u"menu_t7"_s}},
        {exchange_lines::kMenuImportCsv, {u"menu_t8"_s}},
        {exchange_lines::kMenuExportCalendar, {u"menu_t9"_s}},
        {exchange_lines::kPreviewTitle, {u"cop_t1"_s}},
        {exchange_lines::kCancel, {u"cop_t2"_s}},
        {exchange_lines::kConfirm, {u"cop_t3"_s}},
        // Registries without dates and international names.
        {names_lines::kUndatedExplanation, {u"dep_tarihsiz"_s}},
        {names_lines::kPickExpiry, {u"dep_t13"_s}},
        {names_lines::kAsciiFormCaption, {u"dtp_t16"_s}},
        // Deleting with undo.
        {undo_lines::kUndo, {u"sga_t1"_s}},
        {undo_lines::kOfferStays, {u"ssp_t1"_s}},
        {undo_lines::kKeepRecord, {u"ssp_t2"_s}},
        {undo_lines::kDeleteAnyway, {u"ssp_t3"_s}},
        // The proof of control in the sale-details panel.
        {proof_lines::kRecordCaption, {u"sbp_t7"_s}},
        {proof_lines::kCopy, {u"sbp_t8"_s}},
        {proof_lines::kCheckNow, {u"sbp_t9"_s}},
        // Watching the registry.
        {watch_lines::kHistoryCaption, {u"dtp_t17"_s}},
        {watch_lines::kCertificateCaption, {u"dtp_t18"_s}},
        {watch_lines::kCertificateRemindersCaption, {u"dtp_t19"_s}},
        {watch_lines::kAnotherHostCaption, {u"dtp_t20"_s}},
        {watch_lines::kAddHost, {u"dtp_t21"_s}},
        // A contact address nothing on the desktop opens.
        {desktop_lines::kContactFallback, {u"iletisim_yedegi_metni"_s}},
        {desktop_lines::kContactCopy, {u"iletisim_kopyala_text"_s}},
    };
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

} // namespace

const std::vector<LineReceivers>& line_receivers() {
    static const std::vector<LineReceivers> table = build();
    return table;
}

const std::vector<LineReceivers>& description_receivers() {
    static const std::vector<LineReceivers> table = {
        // The language list sits under the panel's title and has no caption of its own.
        {42, {u"dil"_s}},
        {105, {u"hareketebasla"_s}},
        // The date buttons name the date they pick.
        {displayed_lines::kPickRegistrationDate,
         {u"kayittarihi_takvimi_ac"_s, u"hgp_kayittarihi_takvimi_ac"_s}},
        {233, {u"bitistarihi_takvimi_ac"_s, u"hgp_bitistarihi_takvimi_ac"_s}},
        {109, {u"gerihareket"_s}},
    };
    return table;
}
