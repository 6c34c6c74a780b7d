/*
 * Turns one help document into a HelpFile in a single pass of a streaming XML reader. Outside
 * sections it keeps only the first title and the first style element. Inside a section an
 * OpenTopic collects the heading text, links and bound counts, and at the section's end tag the
 * close step cuts the topic's HTML out of the raw text, checks it and files it in topics_ under
 * its id and context numbers. The first reason found stops the pass and the whole file is refused,
 * so a HelpFile that is returned has passed every check.
 */
#include "win16/winhelp/help_file.h"

#include "win16/winhelp/topic_bounds.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

namespace win16::winhelp {
namespace {

// The named character references of HTML (&times;, &deg;, ...), which an
// XML reader knows only when a DTD declares them: resolved as Qt's HTML
// reader resolves them. An unknown name stays an error of the file.
class HtmlEntities : public QXmlStreamEntityResolver {
  public:
    // Qt's HTML reader turns the reference into its character; when the text comes back unchanged,
    // Qt did not know the name, and the empty result is passed back to the XML reader.
    QString resolveUndeclaredEntity(const QString &name) override {
        const QString reference = QLatin1Char('&') + name + QLatin1Char(';');
        const QString text = QTextDocumentFragment::fromHtml(reference).toPlainText();
        return text == reference ? QString() : text;
    }
};

// Tags are matched without regard to case, so <SECTION> and <section> are the same element.
bool named(const QXmlStreamReader &xml, QStringView name) {
    return xml.name().compare(name, Qt::CaseInsensitive) == 0;
}

// True for h1 to h6 in either case; "hr", "h7" and "h10" are not headings.
bool isHeading(QStringView name) {
    return name.size() == 2 && name[0].toLower() == QLatin1Char('h') &&
           name[1] >= QLatin1Char('1') && name[1] <= QLatin1Char('6');
}

// A topic while its section is read.
struct OpenTopic {
    HelpTopic topic;
    // The reader's offset just after the section's start tag, so the slice leaves out that tag.
    qint64 contentStart = 0; // where the section's content starts in the text
    QString contexts;        // the data-context attribute as written
    // Counts the elements open inside the heading, so that text in a nested <b> or <span> still
    // joins the heading; headingDone keeps later headings out.
    int headingDepth = 0;    // > 0 while inside the first heading
    bool headingDone = false;
    TopicBounds bounds;
};

// The length of an element's attribute values together.
qsizetype attributeLength(const QXmlStreamReader &xml) {
    // Added to the topic's text total, so that long attribute values count against the bound as
    // well.
    qsizetype n = 0;
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        n += attribute.value().size();
    return n;
}

} // namespace

std::optional<HelpFile> HelpFile::parse(const QString &html, QString *error) {
    HelpFile file;
    QString reason;
    QXmlStreamReader xml(html);
    HtmlEntities entities;
    xml.setEntityResolver(&entities);
    std::optional<OpenTopic> open;

    // Closes the topic whose section's end tag starts at `end`; the reason
    // when it cannot be one, else empty.
    auto close = [&](qint64 end) -> QString {
        // Only the section's inner text is kept, trimmed; a heading made only of spaces is empty
        // after simplified() and is refused.
        HelpTopic &topic = open->topic;
        topic.html = html.mid(open->contentStart, end - open->contentStart).trimmed();
        topic.heading = topic.heading.simplified();
        if (topic.heading.isEmpty())
            return QStringLiteral("topic \"%1\" has no heading").arg(topic.id);
        // Context numbers may be separated by spaces or commas: "101, 102" gives 101 and 102.
        // Decimal only, so "0x10", "-1" or a number too big for 32 bits is refused.
        for (const QString &text : open->contexts.split(
                 QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            bool ok = false;
            const uint32_t n = text.toUInt(&ok, 10);
            if (!ok)
                return QStringLiteral("topic \"%1\" has the context number \"%2\"")
                    .arg(topic.id, text);
            topic.contexts.push_back(n);
        }
        // Taken before the push, this is the index the topic will have in topics_.
        const std::size_t index = file.topics_.size();
        if (file.byId_.contains(topic.id))
            return QStringLiteral("two topics are named \"%1\"").arg(topic.id);
        file.byId_.insert(topic.id, index);
        for (uint32_t n : topic.contexts) {
            // A context number that is already taken refuses the whole file, even when the same
            // topic lists it twice.
            if (file.byContext_.contains(n))
                return QStringLiteral("two topics have the context number %1").arg(n);
            file.byContext_.insert(n, index);
        }
        file.topics_.push_back(std::move(topic));
        open.reset();
        return {};
    };

    // The reason the open topic breaks a bound, naming it; empty if none.
    auto beyond = [&](const QString &why) {
        // Gives back an empty reason unchanged, so the result can be stored in reason directly.
        return why.isEmpty() ? why : QStringLiteral("topic \"%1\": %2").arg(open->topic.id, why);
    };

    // The loop ends at the first reason, at the end of the text, or at a reader error.
    while (reason.isEmpty() && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // readElementText consumes everything up to the end tag, so the inner elements of a
            // title or style never reach the branches below. Once a topic is open, these tags
            // count as ordinary content.
            if (!open && named(xml, u"title") && file.title_.isEmpty()) {
                file.title_ =
                    xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            } else if (!open && named(xml, u"style") && file.styleSheet_.isEmpty()) {
                file.styleSheet_ =
                    xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            } else if (named(xml, u"section")) {
                // Sections may not nest; the break leaves the switch, and the loop then stops on
                // the reason.
                if (open) {
                    reason = QStringLiteral("topic \"%1\" holds another topic").arg(open->topic.id);
                    break;
                }
                open.emplace();
                open->topic.id = xml.attributes().value(QStringLiteral("id")).toString();
                open->contexts = xml.attributes().value(QStringLiteral("data-context")).toString();
                open->contentStart = xml.characterOffset();
                // An empty id is refused at once, before any content is read.
                if (open->topic.id.isEmpty()) reason = QStringLiteral("a topic has no id");
            } else if (open) {
                // Each element in a topic is checked against the bounds before anything else;
                // elements outside every section are skipped.
                reason = beyond(open->bounds.start(xml.name(), attributeLength(xml)));
                if (!reason.isEmpty()) break;
                if (open->headingDepth > 0)
                    ++open->headingDepth;
                else if (!open->headingDone && isHeading(xml.name()))
                    open->headingDepth = 1;
                // Only <a> elements with an href add a link, kept as written; whether the link
                // leads anywhere is decided later by linkTarget.
                if (named(xml, u"a") && xml.attributes().hasAttribute(QStringLiteral("href")))
                    open->topic.links << xml.attributes().value(QStringLiteral("href")).toString();
            }
            break;
        case QXmlStreamReader::EndElement:
            // End tags outside a topic are ignored.
            if (!open) break;
            if (named(xml, u"section")) {
                // The reader reads ahead: the end tag is found in the text.
                reason = close(html.lastIndexOf(QLatin1String("</section"),
                                                xml.characterOffset() - 1, Qt::CaseInsensitive));
            } else {
                open->bounds.end(xml.name());
                // Leaving the outermost heading element marks the heading done.
                if (open->headingDepth > 0 && --open->headingDepth == 0) open->headingDone = true;
            }
            break;
        case QXmlStreamReader::Characters:
            if (!open) break;
            reason = beyond(open->bounds.text(xml.text().size()));
            // Text is counted against the bounds before it can join the heading.
            if (reason.isEmpty() && open->headingDepth > 0) open->topic.heading += xml.text();
            break;
        default:
            break;
        }
    }
    // A reader error counts only when no other reason stopped the pass.
    if (reason.isEmpty() && xml.hasError())
        reason = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    // Without a topic there would be no Contents topic, and contents() would have nothing to
    // return.
    if (reason.isEmpty() && file.topics_.empty()) reason = QStringLiteral("it holds no topics");
    if (!reason.isEmpty()) {
        if (error) *error = reason;
        return std::nullopt;
    }
    // A file without a title gets "Help" as its title.
    if (file.title_.isEmpty()) file.title_ = QStringLiteral("Help");
    return file;
}

const HelpTopic *HelpFile::byId(const QString &id) const {
    const auto it = byId_.constFind(id);
    // The pointer is into topics_ and is valid only while this HelpFile is alive and unchanged.
    return it == byId_.cend() ? nullptr : &topics_[*it];
}

const HelpTopic *HelpFile::byName(const QString &name) const {
    // The topics are searched in file order and the first match wins. "Print Setup" finds "Print
    // Setup (File Menu)" but not "Print Setup Options".
    for (const HelpTopic &topic : topics_)
        if (topic.heading.compare(name, Qt::CaseInsensitive) == 0 ||
            topic.heading.startsWith(name + QStringLiteral(" ("), Qt::CaseInsensitive))
            return &topic;
    return nullptr;
}

const HelpTopic *HelpFile::byContext(uint32_t context) const {
    const auto it = byContext_.constFind(context);
    return it == byContext_.cend() ? nullptr : &topics_[*it];
}

const HelpTopic *HelpFile::linkTarget(const QString &href) const {
    // "#print" leads to topic "print"; "other.html#print" and "http:..." lead to no topic.
    if (!href.startsWith(QLatin1Char('#'))) return nullptr;
    return byId(href.mid(1));
}

} // namespace win16::winhelp
