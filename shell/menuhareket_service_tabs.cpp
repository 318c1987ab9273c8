#include "shell/menuhareket.h"

void menuhareket::yaklasanhizmet_buton() {
    // The highlight first: the evaluation lists the tab that is highlighted.
    image_gec_fat.set_active(false);
    image_yak_fat.set_active(true);
    hizmet_degerlendirme();
}

void menuhareket::gecmishizmet_buton() {
    gecmis_hizmet_degerlendirme();
    image_gec_fat.set_active(true);
    image_yak_fat.set_active(false);
}
