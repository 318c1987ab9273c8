#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Texts that many records repeat (registrars, dates), made once per read and shared by every record
// that holds them: a read of a large portfolio then makes a few thousand strings, not a few hundred
// thousand.
class SharedTexts {
public:
    QString get(std::string_view utf8) {
        if (auto it = texts_.find(utf8); it != texts_.end())
            return it->second;
        QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        // Texts that do not repeat would only fill the table.
        if (texts_.size() < kMaxShared)
            texts_.emplace(std::string(utf8), text);
        return text;
    }

private:
    static constexpr std::size_t kMaxShared = 8192;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts_;
};
