#include "tools/rulivane-render/values.h"

#include <QColor>
#include <QString>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

std::optional<double> parseLength(std::string_view text) {
    struct Unit {
        const char *name;
        double points;
    };
    static const Unit units[] = {{"mm", 72 / 25.4}, {"cm", 720 / 25.4}, {"in", 72}, {"pt", 1}};
    for (const Unit &u : units) {
        const std::string_view name = u.name;
        if (text.size() <= name.size() || text.substr(text.size() - name.size()) != name) continue;
        const std::string number(text.substr(0, text.size() - name.size()));
        // Digits with at most one decimal point, nothing else.
        bool digit = false, point = false;
        for (std::size_t i = 0; i < number.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(number[i])))
                digit = true;
            else if (number[i] == '.' && !point)
                point = true;
            else if (number[i] != '-' || i != 0)
                return std::nullopt;
        }
        if (!digit) return std::nullopt;
        const double value = std::strtod(number.c_str(), nullptr) * u.points;
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<COLORREF> parseColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        if (text.size() != 7) return std::nullopt;
        for (char c : text.substr(1))
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    } else {
        for (char c : text)
            if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        if (QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
                .compare(QStringLiteral("transparent"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
    }
    const QColor color = QColor::fromString(
        QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).toLower());
    if (!color.isValid()) return std::nullopt;
    return static_cast<COLORREF>(color.red() | color.green() << 8 | color.blue() << 16);
}
