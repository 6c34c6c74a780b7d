// The program's help file, checked against the program's context numbers:
// a topic for each, every link leading somewhere and every topic reached,
// copied beside the built program with the pictures it shows, and opened by
// the names the program uses.
#include "res/resource.h"
#include "src/kinds.h"
#include "src/subs.h"
#include "support/test_application.h"
#include "win16/windows.h"
#include "win16/winhelp/help_browser.h"
#include "win16/winhelp/help_engine.h"
#include "win16/winhelp/help_file.h"
#include "win16/winhelp/help_location.h"
#include "win16/winhelp/help_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <deque>
#include <set>
#include <string>

using namespace win16::winhelp;

namespace {

QString sourceHelpDir() {
    return QStringLiteral(RULIVANE_SOURCE_DIR "/res/help");
}

// Points the help engine at a directory while it lives.
class HelpDirOverride {
  public:
    explicit HelpDirOverride(const QString &dir) : saved_(setHelpDirectory(dir)) {}
    ~HelpDirOverride() { setHelpDirectory(saved_); }
    HelpDirOverride(const HelpDirOverride &) = delete;
    HelpDirOverride &operator=(const HelpDirOverride &) = delete;

  private:
    QString saved_;
};

// ------------------------------------------------------------------ the program's help file

QString readProgramHelp() {
    QFile in(sourceHelpDir() + "/rulivane.hlp");
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << in.fileName().toStdString();
    return QString::fromUtf8(in.readAll());
}

TEST(ProgramHelpFile, HasATopicForEveryContextNumberTheProgramUses) {
    QString error;
    const auto file = HelpFile::parse(readProgramHelp(), &error);
    ASSERT_TRUE(file) << error.toStdString();

    struct Case {
        uint32_t context;
        const char *heading;
    };
    const Case cases[] = {
        {101, "Print (File Menu)"},
        {102, "Print Setup (File Menu)"},
        {103, "Save Settings on Exit (File Menu)"},
        {104, "Exit (File Menu)"},
        {105, "Lin-Log (Type Menu)"},
        {106, "Polar (Type Menu)"},
        {108, "Parameters (Menu Bar)"},
        {110, "Export (File Menu)"},
        {901, "Rulivane Help Index"},
        {902, "Keyboard"},
        {903, "Commands"},
        {904, "Procedures"},
        {905, "Using Help"},
        {1901, "Index (Help Menu)"},
        {1902, "Keyboard (Help Menu)"},
        {1903, "Commands (Help Menu)"},
        {1904, "Procedures (Help Menu)"},
        {1905, "Using Help (Help Menu)"},
        {1999, "About (Help Menu)"},
    };
    for (const Case &c : cases) {
        const HelpTopic *topic = file->byContext(c.context);
        ASSERT_NE(topic, nullptr) << c.context;
        EXPECT_EQ(topic->heading.toStdString(), c.heading) << c.context;
    }
    // The Index the F1 key opens is the Contents topic.
    EXPECT_EQ(file->byContext(901), &file->contents());
}

// Each kind the Type menu offers (read from the engine's registry, so a new
// kind is checked with no test written for it) has its topic at its
// command's context: named by its title, with its picture and every field
// of its dialog by the name the dialog gives it.
TEST(ProgramHelpFile, EveryKindOfTheRegistryHasATopicWithItsPictureAndItsFields) {
    const auto file = HelpFile::parse(readProgramHelp());
    ASSERT_TRUE(file);
    ASSERT_GT(KindCount(), 0);
    for (int16_t i = 0; i < KindCount(); ++i) {
        const paper::Kind &kind = KindOf(i);
        SCOPED_TRACE(kind.name);
        const HelpTopic *topic = file->byContext(GetContextId(IDM_KIND + i));
        ASSERT_NE(topic, nullptr) << "no topic for context " << IDM_KIND + i;
        EXPECT_TRUE(topic->heading.startsWith(QString::fromStdString(kind.title)))
            << topic->heading.toStdString();
        EXPECT_TRUE(
            topic->html.contains(QString::fromStdString("src=\"kind-" + kind.name + ".png\"")))
            << "no picture";
        for (const paper::Option &field : KindFields(i))
            EXPECT_TRUE(topic->html.contains(
                QString::fromStdString("<b>" + paper::labelOf(field) + "</b>")))
                << "the field " << paper::labelOf(field) << " is not in the topic";
    }
}

TEST(ProgramHelpFile, EveryLinkLeadsToATopicAndEveryTopicCanBeReached) {
    const auto file = HelpFile::parse(readProgramHelp());
    ASSERT_TRUE(file);
    for (const HelpTopic &topic : file->topics())
        for (const QString &link : topic.links)
            EXPECT_NE(file->linkTarget(link), nullptr)
                << "topic " << topic.id.toStdString() << " links to " << link.toStdString();

    std::set<QString> reached{file->contents().id};
    std::deque<const HelpTopic *> queue{&file->contents()};
    while (!queue.empty()) {
        const HelpTopic *topic = queue.front();
        queue.pop_front();
        for (const QString &link : topic->links)
            if (const HelpTopic *target = file->linkTarget(link))
                if (reached.insert(target->id).second) queue.push_back(target);
    }
    for (const HelpTopic &topic : file->topics())
        EXPECT_TRUE(reached.count(topic.id)) << topic.id.toStdString() << " cannot be reached";
}

TEST(ProgramHelpFile, EveryMenuCommandHasItsContextAndTopic) {
    const auto file = HelpFile::parse(readProgramHelp());
    ASSERT_TRUE(file);
    struct Case {
        WPARAM command;
        DWORD context;
    };
    const Case cases[] = {
        {101, 101},  {102, 102}, {103, 103},  {104, 104},  {105, 105},  {106, 106},  {108, 108},
        {109, 109},  {110, 110}, {901, 1901}, {902, 1902}, {903, 1903}, {904, 1904}, {905, 1905},
        {999, 1999}, {0, 0},     {1, 0},      {100, 0},    {107, 0},    {111, 0},    {900, 0},
        {906, 0},    {998, 0},   {1000, 0},   {1901, 0},   {0xFFFF, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetContextId(c.command), c.context) << c.command;
        if (c.context) {
            EXPECT_NE(file->byContext(c.context), nullptr) << c.context;
        }
    }
    // Choosing a Help menu entry opens its own number.
    for (uint32_t n = 901; n <= 905; ++n)
        EXPECT_NE(file->byContext(n), nullptr) << n;
}

TEST(ProgramHelpFile, IsCopiedBesideTheBuiltProgram) {
    QFile built(QStringLiteral(RULIVANE_BINARY_DIR "/help/rulivane.hlp"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << built.fileName().toStdString();
    EXPECT_EQ(QString::fromUtf8(built.readAll()), readProgramHelp());
}

// The pictures the help's topics show are ruled by the build beside the
// help file; a topic naming one the build does not make shows a broken one.
TEST(ProgramHelpFile, EveryPictureIsRuledBesideTheBuiltHelpFile) {
    const QString help = readProgramHelp();
    const QRegularExpression img(QStringLiteral(R"re(<img\s[^>]*src="([^"]+)")re"));
    int pictures = 0;
    for (const QRegularExpressionMatch &m : img.globalMatch(help)) {
        ++pictures;
        const QString path = QStringLiteral(RULIVANE_BINARY_DIR "/help/") + m.captured(1);
        QImageReader reader(path);
        EXPECT_TRUE(reader.canRead()) << path.toStdString();
        EXPECT_FALSE(reader.size().isEmpty()) << path.toStdString();
    }
    EXPECT_GE(pictures, 12);
}

TEST(ProgramHelpFile, OpensInTheViewerByTheNamesTheProgramUses) {
    testApplication();
    const HelpDirOverride source(sourceHelpDir());
    HelpEngine &engine = HelpEngine::instance();
    ASSERT_TRUE(engine.showContext("RULIVANE.HLP", 1901).ok);
    EXPECT_EQ(engine.viewer()->browser()->document()->firstBlock().text(), "Index (Help Menu)");
    EXPECT_EQ(engine.viewer()->windowTitle(), "Rulivane Help - Index (Help Menu)");
    ASSERT_TRUE(engine.showContext("rulivane.hlp", 901).ok);
    EXPECT_EQ(engine.viewer()->browser()->document()->firstBlock().text(), "Rulivane Help Index");
    engine.quit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
