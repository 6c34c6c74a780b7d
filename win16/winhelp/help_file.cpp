#include "win16/winhelp/help_file.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace win16::winhelp {
namespace {

constexpr auto kOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

QString plainText(const QString &html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString attribute(const QString &attributes, const QString &name) {
    const QRegularExpression re(
        QStringLiteral(R"re((?:^|\s)%1\s*=\s*"([^"]*)")re").arg(QRegularExpression::escape(name)),
        kOptions);
    const QRegularExpressionMatch m = re.match(attributes);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool fail(QString *error, const QString &reason) {
    if (error) *error = reason;
    return false;
}

// Fills one topic from a section's attributes and content.
bool readTopic(const QString &attributes, const QString &content, HelpTopic &topic,
               QString *error) {
    static const QRegularExpression heading(
        QStringLiteral(R"re(<h([1-6])\b[^>]*>(.*?)</h\1\s*>)re"), kOptions);
    static const QRegularExpression href(QStringLiteral(R"re(<a\b[^>]*?\bhref\s*=\s*"([^"]*)")re"),
                                         kOptions);
    static const QRegularExpression nested(QStringLiteral(R"re(<section\b)re"), kOptions);

    topic.id = attribute(attributes, QStringLiteral("id"));
    if (topic.id.isEmpty()) return fail(error, QStringLiteral("a topic has no id"));
    if (nested.match(content).hasMatch())
        return fail(error, QStringLiteral("topic \"%1\" holds another topic").arg(topic.id));

    const QRegularExpressionMatch h = heading.match(content);
    topic.heading = h.hasMatch() ? plainText(h.captured(2)) : QString();
    if (topic.heading.isEmpty())
        return fail(error, QStringLiteral("topic \"%1\" has no heading").arg(topic.id));
    topic.html = content.trimmed();

    const QStringList numbers =
        attribute(attributes, QStringLiteral("data-context"))
            .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    for (const QString &text : numbers) {
        bool ok = false;
        const uint32_t n = text.toUInt(&ok, 10);
        if (!ok)
            return fail(
                error,
                QStringLiteral("topic \"%1\" has the context number \"%2\"").arg(topic.id, text));
        topic.contexts.push_back(n);
    }

    for (auto it = href.globalMatch(content); it.hasNext();)
        topic.links << it.next().captured(1);
    return true;
}

} // namespace

std::optional<HelpFile> HelpFile::parse(const QString &html, QString *error) {
    static const QRegularExpression title(QStringLiteral(R"re(<title\b[^>]*>(.*?)</title\s*>)re"),
                                          kOptions);
    static const QRegularExpression style(QStringLiteral(R"re(<style\b[^>]*>(.*?)</style\s*>)re"),
                                          kOptions);
    static const QRegularExpression section(
        QStringLiteral(R"re(<section\b([^>]*)>(.*?)</section\s*>)re"), kOptions);

    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"), kOptions);

    const QString text = QString(html).remove(comment);
    HelpFile file;
    const QRegularExpressionMatch t = title.match(text);
    file.title_ = t.hasMatch() ? plainText(t.captured(1)) : QString();
    if (file.title_.isEmpty()) file.title_ = QStringLiteral("Help");
    const QRegularExpressionMatch s = style.match(text);
    if (s.hasMatch()) file.styleSheet_ = s.captured(1).trimmed();

    for (auto it = section.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        HelpTopic topic;
        if (!readTopic(m.captured(1), m.captured(2), topic, error)) return std::nullopt;
        const std::size_t index = file.topics_.size();
        if (file.byId_.contains(topic.id)) {
            fail(error, QStringLiteral("two topics are named \"%1\"").arg(topic.id));
            return std::nullopt;
        }
        file.byId_.insert(topic.id, index);
        for (uint32_t n : topic.contexts) {
            if (file.byContext_.contains(n)) {
                fail(error, QStringLiteral("two topics have the context number %1").arg(n));
                return std::nullopt;
            }
            file.byContext_.insert(n, index);
        }
        file.topics_.push_back(std::move(topic));
    }
    if (file.topics_.empty()) {
        fail(error, QStringLiteral("it holds no topics"));
        return std::nullopt;
    }
    return file;
}

const HelpTopic *HelpFile::byId(const QString &id) const {
    const auto it = byId_.constFind(id);
    return it == byId_.cend() ? nullptr : &topics_[*it];
}

const HelpTopic *HelpFile::byContext(uint32_t context) const {
    const auto it = byContext_.constFind(context);
    return it == byContext_.cend() ? nullptr : &topics_[*it];
}

const HelpTopic *HelpFile::linkTarget(const QString &href) const {
    if (!href.startsWith(QLatin1Char('#'))) return nullptr;
    return byId(href.mid(1));
}

} // namespace win16::winhelp
