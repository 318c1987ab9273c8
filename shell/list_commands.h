#pragma once

// The frame step every list view shares: a build command removes the rows of the last build (when
// there were any) and builds them anew; a removal command removes them. Each command is reset in the
// step that acts on it, so one raised twice acts once.
template <class Build, class Remove>
void run_list_commands(int& listele_emri, int& listesil_emri, int& ilkelemansayisi, int count, Build build,
                       Remove remove) {
    if (listele_emri == 1) {
        if (ilkelemansayisi != 0)
            remove();
        ilkelemansayisi = count;
        build();
        listele_emri = 0;
    }
    if (listesil_emri == 1) {
        remove();
        listesil_emri = 0;
    }
}
