#pragma once

namespace yenileme {

// How long the refresh waits before its next request: never less than a second between two, a
// while when nothing is due, and longer and longer while the server says "hata" (its limits) or
// cannot be reached, back to a second after the first good answer.
class Tempo {
public:
    static constexpr double kAralik = 1.0;
    static constexpr double kBos = 30.0;
    static constexpr double kIlkGeriCekilme = 2.0;
    static constexpr double kEnUzun = 15 * 60.0;

    void cevaplandi() { bekleme_ = kAralik; }
    void sunucu_hatasi() {
        bekleme_ = bekleme_ < kIlkGeriCekilme || bekleme_ == kBos ? kIlkGeriCekilme : bekleme_ * 2;
        if (bekleme_ > kEnUzun)
            bekleme_ = kEnUzun;
    }
    void bos() { bekleme_ = kBos; }
    // Seconds to wait before the next request.
    double bekleme() const { return bekleme_; }

private:
    double bekleme_ = kAralik;
};

} // namespace yenileme
