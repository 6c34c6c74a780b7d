// The help engine: reading help files, finding them by name in the program's
// help directory, the viewer window, WinHelp and its reports (the program's
// own help file: tests/program/help_file_test.cpp).
#include "support/journal_log.h"
#include "support/window_testing.h"
#include "win16/windows.h"
#include "win16/winhelp/help_browser.h"
#include "win16/winhelp/help_engine.h"
#include "win16/winhelp/help_file.h"
#include "win16/winhelp/help_location.h"
#include "win16/winhelp/help_viewer.h"
#include "win16/winhelp/topic_bounds.h"

#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <thread>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <deque>
#include <set>
#include <string>
#include <vector>

using namespace win16::winhelp;

namespace {

// The program's QApplication for the whole run, on Qt's offscreen platform
// unless the environment names another. It goes before the program's own
// exit: Qt's input devices, made when the first key event is, must outlive it.
class QtEnvironment : public ::testing::Environment {
  public:
    // Makes the application only once; a run that already has one keeps it.
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        // The offscreen platform needs no display; a platform named in the environment is left
        // alone.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // The viewer is closed and the window system reset, deferred deletions run, and only then is
    // the application destroyed, so no widget outlives it.
    void TearDown() override {
        HelpEngine::instance().quit();
        win16::user::resetForTests();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
    }

  private:
    // QApplication keeps the argc and argv it is given, so they live in members as long as app_.
    // The name's 12 characters and terminator fill all 13 bytes.
    int argc_ = 1;
    char name_[13] = "winhelp_test";
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] ::testing::Environment *const kQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment); // owned by GoogleTest

// Replaces the file's contents with the bytes; QFile closes it when `out` goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    out.write(bytes);
}

// Points the help engine at a directory (none: the program's own) while it
// lives.
class HelpDirOverride {
  public:
    // setHelpDirectory hands back the directory it replaces, and the destructor puts that one
    // back. As the class cannot be copied, it is put back exactly once.
    explicit HelpDirOverride(const QString &dir) : saved_(win16::winhelp::setHelpDirectory(dir)) {}
    ~HelpDirOverride() { win16::winhelp::setHelpDirectory(saved_); }
    HelpDirOverride(const HelpDirOverride &) = delete;
    HelpDirOverride &operator=(const HelpDirOverride &) = delete;

  private:
    QString saved_;
};

// A small help file: three topics, one holding two context numbers.
const char kSmallHelp[] = R"(<!DOCTYPE html>
<!-- <section id="not-a-topic"> inside a comment is ignored -->
<html><head><title>Test Help</title><style>h1 { color: navy; }</style></head><body>
<section id="index" data-context="1 901">
<h1>Index of &amp; Test</h1>
<p>See <a href="#print">printing</a> and <a href="#setup">set-up</a>.</p>
</section>
<section id="print" data-context="101">
<h1>Print</h1><p>Back to the <a href="#index">index</a>.</p>
</section>
<section id="setup" data-context="102">
<h2>Print Setup</h2><p>Nothing more.</p>
</section>
</body></html>
)";

// ------------------------------------------------------------------ reading a help file

TEST(HelpFile, ReadsTopicsHeadingsContextsAndLinks) {
    QString error;
    // On failure parse gives no file and writes the reason into error.
    const auto file = HelpFile::parse(QString::fromUtf8(kSmallHelp), &error);
    ASSERT_TRUE(file) << error.toStdString();

    EXPECT_EQ(file->title(), "Test Help");
    // The style sheet is the text of the head's style element; the title is its title element.
    EXPECT_EQ(file->styleSheet(), "h1 { color: navy; }");
    ASSERT_EQ(file->topics().size(), 3u);
    // contents is the first topic in the file.
    EXPECT_EQ(file->contents().id, "index");
    EXPECT_EQ(file->contents().heading, "Index of & Test");
    EXPECT_EQ(file->byId("setup")->heading, "Print Setup");

    // A topic with two context numbers is found by either. 0 and an unused number find none, and
    // an id seen only inside a comment is no topic.
    EXPECT_EQ(file->byContext(1), file->byId("index"));
    EXPECT_EQ(file->byContext(901), file->byId("index"));
    EXPECT_EQ(file->byContext(101), file->byId("print"));
    EXPECT_EQ(file->byContext(102), file->byId("setup"));
    EXPECT_EQ(file->byContext(0), nullptr);
    EXPECT_EQ(file->byContext(103), nullptr);
    EXPECT_EQ(file->byId("not-a-topic"), nullptr);

    // Links are listed in document order. linkTarget follows only '#' and a known topic id: a bare
    // id, an unknown id or a fragment on an absolute address gives null.
    EXPECT_EQ(file->contents().links, (QStringList{"#print", "#setup"}));
    EXPECT_EQ(file->linkTarget("#print"), file->byId("print"));
    EXPECT_EQ(file->linkTarget("#nowhere"), nullptr);
    EXPECT_EQ(file->linkTarget("print"), nullptr);
    EXPECT_EQ(file->linkTarget("https://example.org/#print"), nullptr);
}

TEST(HelpFile, RefusesMalformedFilesAndSaysWhy) {
    struct Case {
        const char *what, *html, *reason;
    };
    const Case cases[] = {
        {"no topics", "<html><body><h1>Nothing</h1></body></html>", "no topics"},
        {"topic without id", "<section><h1>A</h1></section>", "no id"},
        {"topic without heading", "<section id=\"a\"><p>text</p></section>",
         "\"a\" has no heading"},
        {"empty heading", "<section id=\"a\"><h1> </h1></section>", "\"a\" has no heading"},
        {"same id twice",
         "<body><section id=\"a\"><h1>A</h1></section><section id=\"a\"><h1>B</h1></section>"
         "</body>",
         "two topics are named \"a\""},
        {"same context twice",
         "<body><section id=\"a\" data-context=\"5 7\"><h1>A</h1></section>"
         "<section id=\"b\" data-context=\"7\"><h1>B</h1></section></body>",
         "two topics have the context number 7"},
        {"context not a number", "<section id=\"a\" data-context=\"10 1x\"><h1>A</h1></section>",
         "context number \"1x\""},
        {"nested topics",
         "<section id=\"a\"><h1>A</h1><section id=\"b\"><h1>B</h1></section></section>",
         "\"a\" holds another topic"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(HelpFile::parse(QString::fromUtf8(c.html), &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason)))
            << c.what << ": " << error.toStdString();
    }
}

QString repeated(const QString &text, qsizetype n) {
    QString out;
    // Reserving the full length once avoids regrowth on each append; an n of 0 gives an empty
    // string.
    out.reserve(text.size() * n);
    for (qsizetype i = 0; i < n; ++i)
        out += text;
    return out;
}

// A help file of one topic "t" whose heading is followed by `body`.
QString oneTopic(const QString &body) {
    // The topic's id "t" is what every bounds error below must name first.
    return QStringLiteral("<html><body><section id=\"t\" data-context=\"1\"><h1>T</h1>") + body +
           QStringLiteral("</section></body></html>");
}

// What a topic may hold is bounded, so that no topic takes long to lay out:
// its nesting, its elements, each paragraph and its text in all. Up to each
// bound a topic is read; one beyond it refuses the file, naming the topic
// and the bound. Text outside the topics is never shown and is not bound.
TEST(HelpFile, TopicsBeyondTheirBoundsAreRefusedAndSaySo) {
    // n opening tags, one character and n closing tags: a chain exactly n deep around x.
    auto nested = [](const QString &open, const QString &close, int n) {
        return repeated(open, n) + QStringLiteral("x") + repeated(close, n);
    };
    // Five characters a word. 3500 words in one paragraph, bold and link included, make 17500
    // characters, over 16384. 1500 words in each of three blocks, 7500 apiece, are read, so each
    // list item counts as a paragraph of its own.
    const QString words = QStringLiteral("word ");
    // `body` in n tables, one inside the other.
    auto inTables = [](int n, const QString &body) {
        return repeated("<table><tr><td>", n) + body + repeated("</td></tr></table>", n);
    };
    // 1 table, 99 rows and 891 cells make 991 elements of its own, each counted twice once it sits
    // in another table.
    const QString table =
        "<table>" + repeated("<tr>" + repeated("<td>c</td>", 9) + "</tr>", 99) + "</table>";
    struct Case {
        const char *what;
        QString body;
        const char *reason; // empty: read
    };
    // The cases sit on both sides of each bound. 32 nested elements are read, 33 not; tables nest
    // 3 deep, not 4; a paragraph may hold 16384 characters, not 16385. 16 paragraphs of 16383 make
    // 262128, but 17 of 16384 make 278528 against 262144.
    const Case cases[] = {
        {"32 deep", nested("<div>", "</div>", kMaxTopicDepth), ""},
        {"33 deep", nested("<div>", "</div>", kMaxTopicDepth + 1), "nested more than 32 deep"},
        {"tables 3 deep", nested("<table><tr><td>", "</td></tr></table>", kMaxTableDepth), ""},
        {"tables 4 deep", nested("<table><tr><td>", "</td></tr></table>", kMaxTableDepth + 1),
         "its tables are nested more than 3 deep"},
        {"tables side by side", repeated("<table><tr><td>t</td></tr></table>", 100), ""},
        {"2000 elements", repeated("<p>p</p>", kMaxTopicElements - 1), ""},
        {"2001 list items", "<ul>" + repeated("<li>i</li>", kMaxTopicElements) + "</ul>",
         "more than 2000 elements"},
        {"a paragraph at the bound", "<p>" + QString(kMaxParagraph, u'x') + "</p>", ""},
        {"a paragraph beyond it", "<p>" + QString(kMaxParagraph + 1, u'x') + "</p>",
         "a paragraph of it holds more than 16384 characters"},
        {"a paragraph through bold and a link",
         "<p>" + repeated(words, 1000) + "<b>" + repeated(words, 1000) + "<a href=\"#t\">" +
             repeated(words, 1500) + "</a></b></p>",
         "a paragraph of it"},
        {"as much in paragraphs and items",
         "<p>" + repeated(words, 1500) + "</p><ul><li>" + repeated(words, 1500) + "</li><li>" +
             repeated(words, 1500) + "</li></ul>",
         ""},
        {"text up to the bound", repeated("<p>" + QString(kMaxParagraph - 1, u'x') + "</p>", 16),
         ""},
        {"text beyond it", repeated("<p>" + QString(kMaxParagraph, u'x') + "</p>", 17),
         "it holds more than 262144 characters"},
        {"a vast attribute", "<p title=\"" + QString(kMaxTopicText, u'x') + "\">p</p>",
         "it holds more than 262144 characters"},
        // A table lays out what it holds twice: its text and elements count so.
        {"an eighth of the text three tables deep",
         inTables(3, repeated("<p>" + QString(kMaxParagraph - 1, u'x') + "</p>", 2)), ""},
        {"more of it", inTables(3, repeated("<p>" + QString(kMaxParagraph - 1, u'x') + "</p>", 3)),
         "it holds more than 262144 characters, each counted twice for every table it is in"},
        {"a table of 99 rows of 9 cells", inTables(0, table), ""},
        {"the same table in a table", inTables(1, table),
         "more than 2000 elements, each counted twice for every table it is in"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const auto file = HelpFile::parse(oneTopic(c.body), &error);
        EXPECT_EQ(bool(file), !*c.reason) << error.toStdString();
        if (*c.reason) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("topic \"t\": "))) << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        }
    }
    // Outside the topics nothing is bound.
    const QString outside = QStringLiteral("<html><body>") + nested("<div>", "</div>", 1000) +
                            QString(100000, u'x') +
                            QStringLiteral("<section id=\"t\"><h1>T</h1></section></body></html>");
    EXPECT_TRUE(HelpFile::parse(outside));
}

// The file is read as XML: the character names of HTML are known, a
// topic's content is its text as written, and a file that is not well
// formed is refused with the line where it goes wrong.
TEST(HelpFile, ReadsAsXmlWithHtmlCharacterNamesAndNamesTheLineOfAnError) {
    QString error;
    const auto file = HelpFile::parse(
        QString::fromUtf8("<html><head><title>Größe &amp; Maß</title></head><body>\n"
                          "<section id=\"a\" data-context=\"3\">\n"
                          "<h1>6 &times; 6<br/> at 10&deg;</h1><p>Grüße <a href=\"#a\">a</a></p>\n"
                          "</section></body></html>"),
        &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(file->title(), QString::fromUtf8("Größe & Maß"));
    // Character names are replaced in the heading and the line break adds nothing, leaving "6 × 6
    // at 10°". The topic's html keeps the names as written.
    EXPECT_EQ(file->contents().heading, QString::fromUtf8("6 × 6 at 10°"));
    EXPECT_EQ(file->contents().html.toStdString(),
              std::string("<h1>6 &times; 6<br/> at 10&deg;</h1><p>Grüße <a "
                          "href=\"#a\">a</a></p>"));
    EXPECT_EQ(file->contents().links, QStringList{"#a"});

    struct Case {
        const char *what, *html, *reason;
    };
    const Case cases[] = {
        {"tags that do not match", "<body>\n<section id=\"a\">\n<h1>A</h1><p>open\n</section>",
         "line 4:"},
        {"an unknown character name", "<body>\n\n<section id=\"a\"><h1>&nosuch;</h1></section>",
         "line 3:"},
        {"an element left open", "<section id=\"a\"><h1>A</h1></section", "line 1:"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(HelpFile::parse(QString::fromUtf8(c.html), &error)) << c.what;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.reason)))
            << c.what << ": " << error.toStdString();
    }
}

// ------------------------------------------------------------------ finding a help file

TEST(HelpLocation, KeepsOnlyTheFileNameAndRefusesClimbing) {
    struct Case {
        const char *requested;
        const char *name; // "" = refused
    };
    // Only the part after the last slash, backslash or drive colon is kept. Any name holding "..",
    // and ".", nothing or a name ending in a separator, is refused with an empty result.
    const Case cases[] = {
        {"rulivane.hlp", "rulivane.hlp"},
        {"RULIVANE.HLP", "RULIVANE.HLP"},
        {"C:\\WINDOWS\\HELP\\RULIVANE.HLP", "RULIVANE.HLP"},
        {"C:RULIVANE.HLP", "RULIVANE.HLP"},
        {"/usr/share/doc/rulivane.hlp", "rulivane.hlp"},
        {"help/rulivane.hlp", "rulivane.hlp"},
        {"../rulivane.hlp", ""},
        {"..\\..\\rulivane.hlp", ""},
        {"help/../../rulivane.hlp", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
        {"help/", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(helpFileName(c.requested).toStdString(), c.name) << c.requested;
    EXPECT_TRUE(helpFileName(nullptr).isEmpty());
}

TEST(HelpLocation, FindsTheNameInTheGivenDirectoriesOnlyWithoutRegardToCase) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath("first") && dir.mkpath("second/sub") && dir.mkpath("third"));
    writeFile(dir.filePath("second/Rulivane.Hlp"), "x");
    writeFile(dir.filePath("second/sub/other.hlp"), "x");
    writeFile(dir.filePath("other.hlp"), "x"); // above the help directories
    writeFile(dir.filePath("third/rulivane.hlp"), "x");
    writeFile(dir.filePath("third/RULIVANE.HLP"), "x");

    const QStringList dirs{dir.filePath("first"), dir.filePath("second"), dir.filePath("third")};
    // Directories are searched in order, and the first with a match in any case wins: second's
    // Rulivane.Hlp answers both spellings, and third is never reached.
    EXPECT_EQ(findHelpFile("rulivane.hlp", dirs), dir.filePath("second/Rulivane.Hlp"));
    EXPECT_EQ(findHelpFile("RULIVANE.HLP", dirs), dir.filePath("second/Rulivane.Hlp"));
    // other.hlp lies only above the given directories and in a subdirectory of one, and neither is
    // searched.
    EXPECT_EQ(findHelpFile("other.hlp", dirs), "");
    EXPECT_EQ(findHelpFile("", dirs), "");
    // Of two spellings in one directory, the exact one.
    const QStringList third{dir.filePath("third")};
    EXPECT_EQ(findHelpFile("RULIVANE.HLP", third), dir.filePath("third/RULIVANE.HLP"));
    EXPECT_EQ(findHelpFile("rulivane.hlp", third), dir.filePath("third/rulivane.hlp"));
}

TEST(HelpLocation, DirectoriesAreBesideTheProgramUnlessOverridden) {
    {
        // With no override there are two directories: help beside the program, and a help
        // directory under the program's parent.
        const HelpDirOverride none{QString()};
        const QStringList dirs = helpDirectories();
        const QString program = QCoreApplication::applicationDirPath();
        ASSERT_EQ(dirs.size(), 2);
        EXPECT_EQ(dirs[0], program + "/help");
        EXPECT_TRUE(dirs[1].startsWith(QFileInfo(program).dir().path() + "/"))
            << dirs[1].toStdString();
        EXPECT_TRUE(dirs[1].endsWith("/help")) << dirs[1].toStdString();
    }
    const HelpDirOverride some("/some/where/");
    // The override's trailing slash is dropped, and it becomes the only directory.
    EXPECT_EQ(helpDirectories(), QStringList{"/some/where"});
}

// ------------------------------------------------------------------ the engine and its viewer

class HelpEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Spelled Rulivane.hlp on disk while the tests ask in other cases, so every lookup goes
        // through the case-blind search.
        writeFile(dir_.filePath("Rulivane.hlp"), kSmallHelp);
        writeFile(dir_.filePath("empty.hlp"), "<html><body><p>no topics</p></body></html>");
    }
    void TearDown() override {
        // Closing the viewer and running its deferred deletion here leaves no viewer for the next
        // test.
        engine().quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static HelpEngine &engine() { return HelpEngine::instance(); }
    static QString shownHeading(const HelpViewer *viewer) {
        // The heading is the first block of the shown document.
        return viewer->browser()->document()->firstBlock().text();
    }
    static QToolButton *button(const HelpViewer *viewer, const char *name) {
        // Looked up by object name; a missing button fails the test, and null is returned.
        auto *b = viewer->findChild<QToolButton *>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    // Declared before helpDir_, so the directory exists when the override is made, and the
    // override restores the old directory before this one is removed.
    QTemporaryDir dir_;
    HelpDirOverride helpDir_{dir_.path()};
};

TEST_F(HelpEngineTest, OpensAViewerOfItsOwnAtTheTopicOfTheContextNumber) {
    const HelpResult result = engine().showContext("RULIVANE.HLP", 101);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    HelpViewer *viewer = engine().viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->currentTopicId(), "print");
    EXPECT_EQ(shownHeading(viewer), "Print");
    // The title joins the file's title and the topic's heading with " - ".
    EXPECT_EQ(viewer->windowTitle(), "Test Help - Print");
    // path is the file found on disk, in its own spelling.
    EXPECT_EQ(viewer->path(), dir_.filePath("Rulivane.hlp"));
}

TEST_F(HelpEngineTest, FileNamesWithADirectoryAreLookedUpInTheHelpDirectory) {
    // A directory part, a drive letter and any mix of case all reduce to the one file in the help
    // directory.
    for (const char *name : {"rulivane.hlp", "C:\\WINDOWS\\RULIVANE.HLP", "/tmp/RuLiVaNe.HlP"}) {
        const HelpResult result = engine().showContext(name, 901);
        EXPECT_TRUE(result.ok) << name << ": " << result.message.toStdString();
        ASSERT_NE(engine().viewer(), nullptr) << name;
        EXPECT_EQ(engine().viewer()->path(), dir_.filePath("Rulivane.hlp")) << name;
    }
}

TEST_F(HelpEngineTest, ASecondCallMovesTheOpenViewerAndBackReturns) {
    ASSERT_TRUE(engine().showContext("rulivane.hlp", 101).ok);
    // QPointer turns null if the viewer is deleted, so comparing it shows the same viewer was
    // reused.
    QPointer<HelpViewer> first = engine().viewer();
    ASSERT_TRUE(engine().showContext("rulivane.hlp", 102).ok);
    EXPECT_EQ(engine().viewer(), first.data());
    EXPECT_EQ(first->currentTopicId(), "setup");
    EXPECT_EQ(shownHeading(first), "Print Setup");
    EXPECT_EQ(first->windowTitle(), "Test Help - Print Setup");

    // Back and forward follow a history: after 101 then 102, only back is enabled.
    QToolButton *back = button(first, "back");
    QToolButton *forward = button(first, "forward");
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    back->click();
    EXPECT_EQ(first->currentTopicId(), "print");
    EXPECT_EQ(shownHeading(first), "Print");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(first->currentTopicId(), "setup");

    // A new topic after going back drops the topics ahead.
    back->click();
    button(first, "contents")->click();
    EXPECT_EQ(first->currentTopicId(), "index");
    EXPECT_EQ(shownHeading(first), "Index of & Test");
    // Forward is disabled because the setup topic ahead was dropped; back now leads to print, the
    // topic left from.
    EXPECT_FALSE(forward->isEnabled());
    back->click();
    EXPECT_EQ(first->currentTopicId(), "print");
}

TEST_F(HelpEngineTest, LinksLeadToTheirTopicsByMouseAndKeyboard) {
    ASSERT_TRUE(engine().showContext("rulivane.hlp", 901).ok);
    HelpViewer *viewer = engine().viewer();
    QTextBrowser *browser = viewer->browser();

    // The signal is emitted directly, as a click would. A link to an unknown topic or to an
    // outside address leaves setup showing.
    emit browser->anchorClicked(QUrl("#setup"));
    EXPECT_EQ(viewer->currentTopicId(), "setup");
    emit browser->anchorClicked(QUrl("#nowhere")); // leads nowhere: stays
    emit browser->anchorClicked(QUrl("https://example.org/"));
    EXPECT_EQ(viewer->currentTopicId(), "setup");

    button(viewer, "contents")->click();
    // Tab selects the first link of the topic, Enter follows it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Tab selects the first link of the index topic, which leads to print.
    QCoreApplication::sendEvent(browser, &tab);
    QCoreApplication::sendEvent(browser, &enter);
    EXPECT_EQ(viewer->currentTopicId(), "print");
}

TEST_F(HelpEngineTest, TextSizeCanBeChangedWithinBounds) {
    ASSERT_TRUE(engine().showContext("rulivane.hlp", 101).ok);
    HelpViewer *viewer = engine().viewer();
    const qreal normal = viewer->browser()->font().pointSizeF();
    button(viewer, "larger")->click();
    EXPECT_GT(viewer->browser()->font().pointSizeF(), normal);
    // A hundred steps out stop at a floor no more than six points below normal, and zoomReset
    // returns exactly to normal.
    for (int i = 0; i < 100; ++i)
        viewer->zoomOut();
    const qreal smallest = viewer->browser()->font().pointSizeF();
    EXPECT_LT(smallest, normal);
    EXPECT_GE(smallest, normal - 6);
    viewer->zoomReset();
    EXPECT_EQ(viewer->browser()->font().pointSizeF(), normal);
}

TEST_F(HelpEngineTest, AMissingFileIsReportedByNameAndOpensNothing) {
    const HelpResult result = engine().showContext("C:\\HELP\\MISSING.HLP", 101);
    EXPECT_FALSE(result.ok);
    // The message names the file as given and the directory searched.
    EXPECT_TRUE(result.message.contains("MISSING.HLP")) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(dir_.path())) << result.message.toStdString();
    EXPECT_EQ(engine().viewer(), nullptr);
}

TEST_F(HelpEngineTest, AFileOutsideTheHelpDirectoryIsNotOpened) {
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath("outside.hlp"), kSmallHelp);
    const QString wd = QDir::currentPath();
    // Working in the directory that holds outside.hlp shows the current directory is not searched.
    // The full path is reduced to its name, which the help directory lacks, and climbing is
    // refused with the name as given.
    QDir::setCurrent(elsewhere.path());
    const HelpResult byName = engine().showContext("outside.hlp", 101);
    const HelpResult byPath =
        engine().showContext(elsewhere.filePath("outside.hlp").toUtf8().constData(), 101);
    const HelpResult climbing = engine().showContext("../outside.hlp", 101);
    // Restored before elsewhere is removed at the end of the test.
    QDir::setCurrent(wd);
    EXPECT_FALSE(byName.ok);
    EXPECT_FALSE(byPath.ok);
    EXPECT_FALSE(climbing.ok);
    EXPECT_TRUE(climbing.message.contains("../outside.hlp")) << climbing.message.toStdString();
    EXPECT_EQ(engine().viewer(), nullptr);
}

TEST_F(HelpEngineTest, AContextWithoutATopicIsReportedByNumberAndLeavesTheViewer) {
    HelpResult result = engine().showContext("rulivane.hlp", 4711);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains("4711")) << result.message.toStdString();
    // The file is named as spelled on disk, not as asked for.
    EXPECT_TRUE(result.message.contains("Rulivane.hlp")) << result.message.toStdString();
    EXPECT_EQ(engine().viewer(), nullptr);

    ASSERT_TRUE(engine().showContext("rulivane.hlp", 102).ok);
    // A failed context with a viewer open leaves the viewer at its topic.
    result = engine().showContext("rulivane.hlp", 0);
    EXPECT_FALSE(result.ok);
    ASSERT_NE(engine().viewer(), nullptr);
    EXPECT_EQ(engine().viewer()->currentTopicId(), "setup");
}

TEST_F(HelpEngineTest, AFileWithoutTopicsIsReportedByName) {
    // Asked for in capitals, reported as spelled on disk, with the parser's reason.
    const HelpResult result = engine().showContext("EMPTY.HLP", 1);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains("empty.hlp")) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains("no topics")) << result.message.toStdString();
}

// What is no help file, too large a one, or one that is not well formed
// gives the engine's message; nothing is read without end and nothing waits.
TEST_F(HelpEngineTest, WhatCannotBeAHelpFileIsReportedByName) {
    // The link leads to a device without end, and a FIFO's reader would wait for a writer. The 50
    // MB file is made by resizing a new file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir_.filePath("zero.hlp")));
    ASSERT_EQ(::mkfifo(dir_.filePath("fifo.hlp").toLocal8Bit().constData(), 0600), 0);
    {
        QFile big(dir_.filePath("big.hlp"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(50) << 20));
    }
    writeFile(dir_.filePath("broken.hlp"), "<html><body>\n<section id=\"a\"><h1>A</h1>\n<p>"
                                           "\n</section></body></html>");
    struct Case {
        const char *name;
        const char *said; // besides the file's name
    } cases[] = {
        {"broken.hlp", "line 4:"},
        {"zero.hlp", "not a regular file"},
        {"fifo.hlp", ""},
        {"big.hlp", "50 MB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HelpResult result = engine().showContext(c.name, 101);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(QLatin1String(c.name))) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QLatin1String(c.said))) << result.message.toStdString();
        EXPECT_EQ(engine().viewer(), nullptr);
    }
}

// The hostile help files of the past, each said at once in the engine's
// message, with nothing shown: 100,000 nested elements, 2,000 nested tables,
// one paragraph of 15 MB.
TEST_F(HelpEngineTest, TopicsTooCostlyToLayOutAreReportedAtOnce) {
    struct Case {
        const char *name;
        QString body;
        const char *said;
    };
    // 3 << 20 words of five characters make 15728640 characters, the 15 MB paragraph.
    const Case cases[] = {
        {"divs.hlp", repeated("<div>", 100000) + "x" + repeated("</div>", 100000),
         "nested more than 32 deep"},
        {"tables.hlp",
         repeated("<table><tr><td>", 2000) + "x" + repeated("</td></tr></table>", 2000),
         "its tables are nested more than 3 deep"},
        {"paragraph.hlp", "<p>" + repeated(QStringLiteral("word "), 3 << 20) + "</p>",
         "a paragraph of it holds more than"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir_.filePath(c.name), oneTopic(c.body).toUtf8());
        const HelpResult result = engine().showContext(c.name, 1);
        EXPECT_FALSE(result.ok);
        // Each message gives the parser's reason after the "cannot be used" wording and the
        // topic's id.
        EXPECT_TRUE(result.message.contains(QStringLiteral("cannot be used: topic \"t\": ")))
            << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QLatin1String(c.said))) << result.message.toStdString();
        EXPECT_EQ(engine().viewer(), nullptr);
    }
}

// The names of the files in `dir` opened since the watch began.
std::set<std::string> openedSince(int watch) {
    // Both watches feed the one descriptor, so names from either directory are gathered together.
    std::set<std::string> names;
    // Aligned for inotify_event so that each event can be read in place.
    alignas(inotify_event) char buffer[16384];
    // The descriptor is non-blocking, so read returns -1 once no events are left rather than
    // waiting.
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            // An event with no name is about a watched directory itself and is skipped.
            if (event->len > 0) names.insert(event->name);
            // Each event is its fixed header followed by len bytes of name.
            p += sizeof(inotify_event) + event->len;
        }
    }
    return names;
}

// Pictures come only from regular files inside the help file's folder, each
// read and decoded within a bound. Anything else is the missing picture,
// and no file outside the folder, nor a FIFO inside it, is ever opened: not
// by the viewer, and not by Qt in its place.
TEST_F(HelpEngineTest, PicturesOnlyFromTheHelpFilesFolder) {
    QTemporaryDir elsewhere;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir_.filePath("pic.png")));
    ASSERT_TRUE(image.save(elsewhere.filePath("outside.png")));
    writeFile(elsewhere.filePath("style.css"), "p { color: red; }");
    // link.png lies inside the folder but leads outside it.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("outside.png"), dir_.filePath("link.png")));
    ASSERT_EQ(::mkfifo(dir_.filePath("fifo.png").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.png")));
    {
        QFile big(dir_.filePath("big.png"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(17) << 20));
    }
    // 5000 by 5000 pixels compress to a small file but make 25 million pixels once decoded.
    QImage vast(5000, 5000, QImage::Format_Mono); // small as a file, not when decoded
    vast.fill(0);
    ASSERT_TRUE(vast.save(dir_.filePath("vast.png")));
    // Pictures within the bound of one, but not all three within the topic's.
    QImage large(4000, 4000, QImage::Format_Mono);
    large.fill(0);
    for (const char *name : {"large1.png", "large2.png", "large3.png"})
        ASSERT_TRUE(large.save(dir_.filePath(name)));
    // text.png has a picture's extension but no picture inside; pic.svg is a picture of a kind the
    // test expects refused.
    writeFile(dir_.filePath("text.png"), "not a picture");
    writeFile(dir_.filePath("pic.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" "
                                        "height=\"3\"><rect width=\"4\" height=\"3\"/></svg>");
    // Both temporary directories are made under Qt's temporary path, so from the help directory
    // this leads up and into elsewhere.
    const QString up = QStringLiteral("../") + QDir(elsewhere.path()).dirName();

    struct Case {
        QString src;
        bool loaded;
        // Loaded pictures are expected at 4 by 3 unless a case says otherwise.
        QSize size = QSize(4, 3);
    } cases[] = {
        {QStringLiteral("pic.png"), true},
        {QStringLiteral("large1.png"), true, QSize(4000, 4000)},
        {QStringLiteral("large2.png"), true, QSize(4000, 4000)},
        {QStringLiteral("large3.png"), false},
        {QUrl::fromLocalFile(dir_.filePath("pic.png")).toString(), true},
        {QUrl::fromLocalFile(elsewhere.filePath("outside.png")).toString(), false},
        {elsewhere.filePath("outside.png"), false},
        {up + QStringLiteral("/outside.png"), false},
        {QStringLiteral("link.png"), false},
        {QStringLiteral("fifo.png"), false},
        {QStringLiteral("folder.png"), false},
        {QStringLiteral("big.png"), false},
        {QStringLiteral("vast.png"), false},
        {QStringLiteral("text.png"), false},
        {QStringLiteral("pic.svg"), false},
        {QStringLiteral("missing.png"), false},
        {QStringLiteral("http://example.invalid/pic.png"), false},
    };
    QByteArray topic = "<html><head><title>Pictures</title></head><body>"
                       "<section id=\"pics\" data-context=\"1\"><h1>Pictures</h1>";
    // One img per case, in case order, so the third large picture is the one that passes the
    // topic's bound.
    for (const Case &c : cases)
        topic += "<p><img src=\"" + c.src.toUtf8() + "\"/></p>";
    // Other ways for a topic to name a file.
    topic += "<link rel=\"stylesheet\" href=\"" + up.toUtf8() +
             "/style.css\"/>"
             "<table background=\"" +
             up.toUtf8() +
             "/outside.png\"><tr><td>t</td></tr></table>"
             "<p style=\"background-image: url(" +
             up.toUtf8() + "/outside.png)\">p</p>";
    writeFile(dir_.filePath("pics.hlp"), topic + "</section></body></html>");

    // Whoever opens the FIFO finds it at its end at once, rather than
    // waiting for ever, and the test sees it opened.
    const QByteArray fifo = dir_.filePath("fifo.png").toLocal8Bit();
    std::atomic<bool> done{false}, fifoOpened{false};
    // The writer's open waits until someone opens the FIFO for reading. If that happens before
    // done is set, the opener was the viewer or Qt.
    std::thread writer([&] {
        const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
        if (!done) fifoOpened = true;
        if (fd >= 0) ::close(fd);
    });

    // Watching starts after every file was written, so the test's own writes are not counted as
    // opens.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, elsewhere.path().toLocal8Bit().constData(), IN_OPEN), 0);
    ASSERT_GE(::inotify_add_watch(watch, dir_.path().toLocal8Bit().constData(), IN_OPEN), 0);

    // Shown, laid out and painted: the FIFO among the pictures holds nothing up.
    ASSERT_TRUE(engine().showContext("pics.hlp", 1).ok);
    HelpViewer *viewer = engine().viewer();
    ASSERT_NE(viewer, nullptr);
    // Asking for the size lays out the document and grabbing paints it, so every picture is
    // requested before the opens are read.
    viewer->browser()->document()->size();
    viewer->grab();
    const std::set<std::string> opened = openedSince(watch);
    ::close(watch);
    done = true;
    ::close(::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)); // lets the writer go
    writer.join();
    EXPECT_FALSE(fifoOpened);
    for (const char *never : {"outside.png", "style.css", "fifo.png", "folder.png"})
        EXPECT_EQ(opened.count(never), 0u) << never << " was opened";
    // The set keeps each name once, so a count of 1 means pic.png was opened at least once, though
    // two cases name it.
    EXPECT_EQ(opened.count("pic.png"), 1u);

    const QImage missing = HelpBrowser::missingPicture();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.src.toStdString());
        const QImage shown = viewer->browser()
                                 ->document()
                                 ->resource(QTextDocument::ImageResource, QUrl(c.src))
                                 .value<QImage>();
        if (c.loaded) {
            EXPECT_EQ(shown.size(), c.size);
            if (c.size == QSize(4, 3)) {
                EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
            }
        } else {
            // Every refused picture, whatever the reason, is the one missing picture.
            EXPECT_TRUE(shown == missing) << "shown " << shown.width() << "x" << shown.height();
        }
    }
}

TEST_F(HelpEngineTest, QuitClosesTheViewerAndIsHarmlessWithoutOne) {
    engine().quit(); // never opened
    EXPECT_EQ(engine().viewer(), nullptr);

    ASSERT_TRUE(engine().showContext("rulivane.hlp", 101).ok);
    QPointer<HelpViewer> viewer = engine().viewer();
    engine().quit();
    EXPECT_EQ(engine().viewer(), nullptr);
    ASSERT_FALSE(viewer.isNull());
    // quit hides the viewer at once but deletes it later; the viewer is gone only after deferred
    // deletions run.
    EXPECT_FALSE(viewer->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    engine().quit(); // twice

    // Help opens again afterwards, in a new viewer.
    ASSERT_TRUE(engine().showContext("rulivane.hlp", 102).ok);
    EXPECT_EQ(engine().viewer()->currentTopicId(), "setup");
}

TEST_F(HelpEngineTest, AViewerClosedByTheUserIsReplacedByTheNextCall) {
    ASSERT_TRUE(engine().showContext("rulivane.hlp", 101).ok);
    QPointer<HelpViewer> viewer = engine().viewer();
    // A close by the user ends with the viewer deleted and forgotten by the engine.
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    EXPECT_EQ(engine().viewer(), nullptr);
    ASSERT_TRUE(engine().showContext("rulivane.hlp", 102).ok);
    EXPECT_EQ(engine().viewer()->currentTopicId(), "setup");
}

// ------------------------------------------------------------------ WinHelp

// WinHelp over the engine: the journal of calls, and the message box that
// reports what is missing (answered with OK as soon as it shows).
class WinHelpTest : public HelpEngineTest {
  protected:
    void SetUp() override {
        HelpEngineTest::SetUp();
        // Cleared before enabling, so only this test's calls are journalled.
        win16::journal::clear();
        win16::journal::enable(true);
        // Each box's information is copied while the box is up, then an OK command is posted so
        // the box closes and WinHelp can return.
        win16::user::setMessageBoxHook([this](HWND box) {
            if (const win16::user::MessageBoxInfo *info = win16::user::messageBoxInfo(box))
                boxes_.push_back(*info);
            PostMessage(box, WM_COMMAND, IDOK, 0);
        });
    }
    void TearDown() override {
        // The hook is removed before the base class quits the engine, so later tests do not run
        // it.
        win16::user::setMessageBoxHook(nullptr);
        win16::journal::enable(false);
        win16::journal::clear();
        HelpEngineTest::TearDown();
    }

    std::vector<win16::user::MessageBoxInfo> boxes_;
};

TEST_F(WinHelpTest, ContextAndQuitAreJournalledAndWorkTheViewer) {
    // Quit with no viewer still succeeds and is journalled.
    EXPECT_EQ(WinHelp(0, "RULIVANE.HLP", HELP_QUIT, 0), TRUE); // never opened
    EXPECT_EQ(WinHelp(0, "rulivane.hlp", HELP_CONTEXT, 901), TRUE);
    ASSERT_NE(engine().viewer(), nullptr);
    EXPECT_EQ(engine().viewer()->currentTopicId(), "index");
    EXPECT_EQ(WinHelp(0, "RULIVANE.HLP", HELP_CONTEXT, 101), TRUE);
    EXPECT_EQ(engine().viewer()->currentTopicId(), "print");
    EXPECT_EQ(WinHelp(0, "RULIVANE.HLP", HELP_QUIT, 0), TRUE);
    EXPECT_EQ(engine().viewer(), nullptr);

    EXPECT_TRUE(boxes_.empty());
    // Each call is journalled with the file name as passed, the command's name and its number.
    const std::vector<std::string> expected{
        "WinHelp RULIVANE.HLP HELP_QUIT 0",
        "WinHelp rulivane.hlp HELP_CONTEXT 901",
        "WinHelp RULIVANE.HLP HELP_CONTEXT 101",
        "WinHelp RULIVANE.HLP HELP_QUIT 0",
    };
    EXPECT_EQ(win16::journal::entries(), expected);
}

TEST_F(WinHelpTest, WhatIsMissingIsReportedInAMessageBox) {
    struct Case {
        const char *file;
        DWORD context;
        const char *named; // what the box must name
    };
    const Case cases[] = {
        {"C:\\HELP\\MISSING.HLP", 101, "MISSING.HLP"},
        {"../rulivane.hlp", 101, "../rulivane.hlp"},
        {"empty.hlp", 1, "empty.hlp"},
        {"RULIVANE.HLP", 4711, "context number 4711"},
    };
    for (const Case &c : cases) {
        boxes_.clear();
        win16::journal::clear();
        EXPECT_EQ(WinHelp(0, c.file, HELP_CONTEXT, c.context), FALSE) << c.file;
        ASSERT_EQ(boxes_.size(), 1u) << c.file;
        // Every failure gives the same box: caption Help, an OK button and the exclamation icon.
        EXPECT_EQ(boxes_[0].caption, "Help");
        EXPECT_EQ(boxes_[0].style, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_NE(boxes_[0].text.find(c.named), std::string::npos) << boxes_[0].text;
        EXPECT_EQ(engine().viewer(), nullptr) << c.file;

        const auto &journal = win16::journal::entries();
        ASSERT_EQ(journal.size(), 2u) << c.file;
        EXPECT_EQ(journal[0],
                  "WinHelp " + std::string(c.file) + " HELP_CONTEXT " + std::to_string(c.context));
        // rfind at 0 checks that the second entry starts with the MessageBox prefix, after the
        // WinHelp entry.
        EXPECT_EQ(journal[1].rfind("MessageBox \"Help\" ", 0), 0u) << journal[1];
        EXPECT_NE(journal[1].find(c.named), std::string::npos) << journal[1];
    }
}

} // namespace
