#include "desktop/measured_label.h"

#include <QHash>
#include <QMargins>

namespace {

// Everything QLabel's sizes follow from, with the width asked for (or what is asked).
struct Key {
    QString text;
    QFont font;
    int asked = 0; // a width for heightForWidth, else one of the kinds below
    int alignment = 0;
    int format = 0;
    int interaction = 0;
    int margin = 0;
    int indent = 0;
    int frame = 0;
    bool word_wrap = false;
    bool buddy = false;
    bool right_to_left = false;
    QMargins contents;
    QSize minimum;
    QSize maximum;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, k.text, k.font, k.asked, k.alignment, k.word_wrap, k.minimum.width(),
                      k.minimum.height(), k.contents.left(), k.contents.top());
}

constexpr int kSizeHint = -1'000'001;
constexpr int kMinimumSizeHint = -1'000'002;
// A language change brings a screen of new texts; the cache starts again rather than grow for ever.
constexpr qsizetype kMostSizes = 8192;

struct Measures {
    QHash<Key, QSize> sizes;
    long long measured = 0;
};

Measures& measures() {
    static Measures m; // the window's thread only, as every widget
    return m;
}

Key key_of(const QLabel& label, int asked) {
    return Key{label.text(),
               label.font(),
               asked,
               static_cast<int>(label.alignment()),
               static_cast<int>(label.textFormat()),
               static_cast<int>(label.textInteractionFlags()),
               label.margin(),
               label.indent(),
               label.frameWidth(),
               label.wordWrap(),
               label.buddy() != nullptr,
               label.layoutDirection() == Qt::RightToLeft,
               label.contentsMargins(),
               label.minimumSize(),
               label.maximumSize()};
}

template <class Measure> QSize cached(const QLabel& label, int asked, Measure measure) {
    // Polishing may give the label its font and margins from the style sheet: the key comes after it.
    label.ensurePolished();
    // A picture is no text to measure.
    if (!label.pixmap().isNull() || label.movie())
        return measure();
    Measures& m = measures();
    Key key = key_of(label, asked);
    if (auto it = m.sizes.constFind(key); it != m.sizes.cend())
        return *it;
    if (m.sizes.size() >= kMostSizes)
        m.sizes.clear();
    const QSize size = measure();
    ++m.measured;
    m.sizes.insert(std::move(key), size);
    return size;
}

} // namespace

QSize MeasuredLabel::sizeHint() const {
    return cached(*this, kSizeHint, [this] { return QLabel::sizeHint(); });
}

QSize MeasuredLabel::minimumSizeHint() const {
    return cached(*this, kMinimumSizeHint, [this] { return QLabel::minimumSizeHint(); });
}

int MeasuredLabel::heightForWidth(int width) const {
    return cached(*this, width, [this, width] { return QSize(0, QLabel::heightForWidth(width)); }).height();
}

long long MeasuredLabel::measured() {
    return measures().measured;
}
