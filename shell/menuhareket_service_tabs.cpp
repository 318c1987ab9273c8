#include "shell/menuhareket.h"

void menuhareket::yaklasanhizmet_buton() {
    hizmet_degerlendirme();
    image_gec_fat.set_active(false);
    image_yak_fat.set_active(true);
}

void menuhareket::gecmishizmet_buton() {
    gecmis_hizmet_degerlendirme();
    image_gec_fat.set_active(true);
    image_yak_fat.set_active(false);
}
