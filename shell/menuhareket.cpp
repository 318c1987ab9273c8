#include "shell/menuhareket.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

menuhareket::menuhareket(ProcessContext& context, ui::Tree& screen, platform::Scheduler& scheduler)
    : context_(context), shared(context.shared), db(context.db), screen_(screen), scheduler_(scheduler),
      temelpanel(element(u"temelpanel")), versiyon(element(u"versiyon")),
      gununtarihi_text(element(u"gununtarihi_text")), yanpanel(element(u"yanpanel")), dil(element(u"dil")),
      nedenler(element(u"nedenler")), sbp_iletisim(element(u"sbp_iletisim")),
      d_kategoriler(element(u"d_kategoriler")), yaklasanislemsayisi(element(u"yaklasanislemsayisi")),
      gecmisislemsayisi(element(u"gecmisislemsayisi")), toplamdomainsayisi(element(u"toplamdomainsayisi")),
      toplamhostingsayisi(element(u"toplamhostingsayisi")), kayityok_uyarisi(element(u"kayityok_uyarisi")),
      veritabani_uyarisi(element(u"veritabani_uyarisi")), image_yak_fat(element(u"image_yak_fat")),
      image_gec_fat(element(u"image_gec_fat")), host_kayittarihi(element(u"host_kayittarihi")),
      host_bitistarihi(element(u"host_bitistarihi")), hgp_bastarih(element(u"hgp_bastarih")),
      hgp_bittarih(element(u"hgp_bittarih")) {
    bind(u"yaklasanhizmet_buton", &menuhareket::yaklasanhizmet_buton);
    bind(u"gecmishizmet_buton", &menuhareket::gecmishizmet_buton);
}

// A layout that lacks an element the controller needs is a programming error, found at the first build.
ui::Element& menuhareket::element(QStringView name) const {
    if (ui::Element* e = screen_.find(name))
        return *e;
    throw std::logic_error("The screen layout has no element " + name.toString().toStdString());
}

// Buttons are named after their handlers.
void menuhareket::bind(QStringView button, void (menuhareket::*handler)()) {
    element(button).on_click([this, handler] { (this->*handler)(); });
}

void menuhareket::show_count(ui::Element& label, int count) {
    label.set_text(u"("_s + QString::number(count) + u")"_s);
}
