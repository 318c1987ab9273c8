#include "browse/collation_order.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <numeric>
#include <string>

namespace browse {

namespace {

// Where the collation puts each kind of character of a domain name: punctuation before digits before
// letters, and the hyphen before the full stop. A run of digits counts by its value: its length, then
// its digits. Letters are the same in each of the app's languages for these 26.
constexpr char kHyphen = 1;
constexpr char kFullStop = 2;
constexpr char kNumber = 3;
constexpr char kLetters = 10;
constexpr int kLongestNumber = 18;

// The byte key of a domain-like text; false for any other text (upper case, other characters, a
// number with a leading zero or too long), which only the collation orders.
bool plain_key(const QString& text, std::string& key) {
    key.clear();
    key.reserve(static_cast<std::size_t>(text.size()) + 4);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text[i].unicode();
        if (c >= u'a' && c <= u'z') {
            key.push_back(static_cast<char>(kLetters + (c - u'a')));
            ++i;
        } else if (c == u'-') {
            key.push_back(kHyphen);
            ++i;
        } else if (c == u'.') {
            key.push_back(kFullStop);
            ++i;
        } else if (c >= u'0' && c <= u'9') {
            qsizetype end = i;
            while (end < n && text[end] >= u'0' && text[end] <= u'9')
                ++end;
            const qsizetype digits = end - i;
            if (digits > kLongestNumber || (c == u'0' && digits > 1))
                return false;
            key.push_back(kNumber);
            key.push_back(static_cast<char>(digits));
            for (; i < end; ++i)
                key.push_back(static_cast<char>(text[i].unicode()));
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<int> collation_order(const std::vector<const QString*>& texts, const QLocale& locale) {
    std::vector<int> positions(texts.size());
    std::iota(positions.begin(), positions.end(), 0);

    std::vector<std::string> keys(texts.size());
    bool plain = true;
    for (std::size_t i = 0; plain && i < texts.size(); ++i)
        plain = plain_key(*texts[i], keys[i]);
    if (plain) {
        std::stable_sort(positions.begin(), positions.end(),
                         [&keys](int a, int b) { return keys[a] < keys[b]; });
        return positions;
    }

    // Each distinct text is keyed once, and the records are sorted by the rank of their text.
    QHash<QString, int> distinct;
    std::vector<int> text_of(texts.size());
    std::vector<const QString*> values;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto found = distinct.constFind(*texts[i]);
        if (found != distinct.cend()) {
            text_of[i] = *found;
            continue;
        }
        text_of[i] = static_cast<int>(values.size());
        distinct.insert(*texts[i], text_of[i]);
        values.push_back(texts[i]);
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<QCollatorSortKey> sort_keys;
    sort_keys.reserve(values.size());
    for (const QString* value : values)
        sort_keys.push_back(collator.sortKey(*value));
    std::vector<int> by_value(values.size());
    std::iota(by_value.begin(), by_value.end(), 0);
    std::stable_sort(by_value.begin(), by_value.end(),
                     [&sort_keys](int a, int b) { return sort_keys[a].compare(sort_keys[b]) < 0; });
    // Texts the collation finds equal ("Example" and "example") share a rank, so their records keep
    // their given order between them.
    std::vector<int> rank(values.size());
    for (std::size_t k = 0; k < by_value.size(); ++k)
        rank[by_value[k]] = k > 0 && sort_keys[by_value[k]].compare(sort_keys[by_value[k - 1]]) == 0
                                ? rank[by_value[k - 1]]
                                : static_cast<int>(k);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](int a, int b) { return rank[text_of[a]] < rank[text_of[b]]; });
    return positions;
}

} // namespace browse
