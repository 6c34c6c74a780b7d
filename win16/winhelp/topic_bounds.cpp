/*
 * Keeps the running counts for one topic while it is read: element depth, table depth, a weighted
 * element count, the length of the current paragraph, and the total weighted text. start and end
 * must be paired with each element's tags, and text is called for each run of characters. Every
 * check gives back a phrase for the user, or an empty string when the topic is still within its
 * bounds.
 */
#include "win16/winhelp/topic_bounds.h"

#include <algorithm>
#include <array>

namespace win16::winhelp {
namespace {

bool isTable(QStringView element) {
    return element.compare(u"table", Qt::CaseInsensitive) == 0;
}

} // namespace

bool TopicBounds::inLine(QStringView element) {
    static constexpr std::array<QStringView, 29> kInLine = {
        u"a",   u"abbr", u"acronym", u"b",     u"big",  u"br",     u"cite",   u"code",
        u"dfn", u"em",   u"font",    u"i",     u"img",  u"kbd",    u"mark",   u"nobr",
        u"q",   u"s",    u"samp",    u"small", u"span", u"strike", u"strong", u"sub",
        u"sup", u"tt",   u"u",       u"var",   u"wbr"};
    // Names are matched without regard to case; an inline element neither starts nor ends a
    // paragraph.
    return std::any_of(kInLine.begin(), kInLine.end(), [&](QStringView name) {
        return element.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString TopicBounds::start(QStringView element, qsizetype attributes) {
    // The depth is raised before the check, so every start must be matched by an end.
    if (++depth_ > kMaxTopicDepth)
        return QStringLiteral("its elements are nested more than %1 deep").arg(kMaxTopicDepth);
    if ((elements_ += weight()) > kMaxTopicElements)
        return QStringLiteral("it holds more than %1 elements, each counted twice for every "
                              "table it is in")
            .arg(kMaxTopicElements);
    if (isTable(element) && ++tables_ > kMaxTableDepth)
        return QStringLiteral("its tables are nested more than %1 deep").arg(kMaxTableDepth);
    // A block element starts a new paragraph, so paragraph_ counts only the text between block
    // elements.
    if (!inLine(element)) paragraph_ = 0;
    total_ += attributes * weight();
    // Attribute text is added to the total, so the text checks are run again with no new
    // characters.
    return text(0);
}

void TopicBounds::end(QStringView element) {
    // Mirrors start: the depth falls and a table closes, while a block element again starts a new
    // paragraph.
    --depth_;
    if (isTable(element)) --tables_;
    if (!inLine(element)) paragraph_ = 0;
}

QString TopicBounds::text(qsizetype characters) {
    paragraph_ += characters;
    total_ += characters * weight();
    // The paragraph bound is checked before the total, so a topic that breaks both is reported for
    // its paragraph.
    if (paragraph_ > kMaxParagraph)
        return QStringLiteral("a paragraph of it holds more than %1 characters").arg(kMaxParagraph);
    if (total_ > kMaxTopicText)
        return QStringLiteral("it holds more than %1 characters, each counted twice for every "
                              "table it is in")
            .arg(kMaxTopicText);
    return {};
}

} // namespace win16::winhelp
