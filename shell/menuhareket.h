#pragma once

#include "storage/market_records.h"
#include "platform/scheduler.h"
#include "shell/process_context.h"
#include "ui/tree.h"

#include <QString>

#include <array>

// The screen's controller. Its instance fields are the screen's elements, bound by name when the
// screen is built; the shared state lives in the process context and outlives the controller. Its
// members are defined in the folder of the subsystem each belongs to.
class menuhareket {
public:
    menuhareket(ProcessContext& context, ui::Tree& screen, platform::Scheduler& scheduler);
    menuhareket(const menuhareket&) = delete;
    menuhareket& operator=(const menuhareket&) = delete;

    // Runs once each time the screen has been built, before its first frame.
    void start_up();
    // Runs once per displayed frame.
    void frame();
    // Runs when the app quits.
    void on_quit();

    // How many upcoming evaluations have run on this screen (the front end waits for the first).
    int evaluations() const { return evaluations_; }

    // Start-up and storage.
    int DBdosya_kontrol() const;

    // Localization.
    void dil_degisimini_yap();

    // Evaluation of the service records.
    void hizmet_degerlendirme();
    void gecmis_hizmet_degerlendirme();
    void yaklasanhizmet_buton();
    void gecmishizmet_buton();

    // Market list and categories.
    void kategori_dropdown_doldur(int deger);
    QString kategori_bul(const QString& no) const;
    void server_domainlistesi_oku();
    platform::Task domainliste_oku();
    void liste_cevabi();

private:
    ui::Element& element(QStringView name) const;
    void bind(QStringView button, void (menuhareket::*handler)());
    void show_count(ui::Element& label, int count);
    void show_storage_failure(const QString& what);

    ProcessContext& context_;
    SharedState& shared;
    veritabani& db;
    ui::Tree& screen_;
    platform::Scheduler& scheduler_;
    int evaluations_ = 0;

public:
    // Instance fields: elements of this screen.
    ui::Element& temelpanel;
    ui::Element& versiyon;
    ui::Element& gununtarihi_text;
    ui::Element& yanpanel;
    ui::Element& dil;
    ui::Element& nedenler;
    ui::Element& sbp_iletisim;
    ui::Element& d_kategoriler;
    ui::Element& yaklasanislemsayisi;
    ui::Element& gecmisislemsayisi;
    ui::Element& toplamdomainsayisi;
    ui::Element& toplamhostingsayisi;
    ui::Element& kayityok_uyarisi;
    ui::Element& veritabani_uyarisi;
    ui::Element& image_yak_fat;
    ui::Element& image_gec_fat;
    ui::Element& host_kayittarihi;
    ui::Element& host_bitistarihi;
    ui::Element& hgp_bastarih;
    ui::Element& hgp_bittarih;

    bool mobilizin = false;
    domaintablosuClass serverdomainlistesi;

    // Stored texts of the current language: reminder texts and alert messages, by their number.
    std::array<QString, 10> not_text;
    std::array<QString, 21> uyari;
};
