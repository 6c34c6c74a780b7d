// What the program does while printing waits for something slow: a print
// server that stops answering (SIGSTOP) while the Print, Print Setup or
// Options dialog asks it, or a file that is read slowly. The window goes on
// repainting, each wait ends after the silence limit (not the print
// system's own minute) with a message, Cancel ends a job at once, and
// nothing is left behind.
#include "program/print_fixture.h"

#include "win16/commdlg/file_prompt.h"
#include "win16/commdlg/spooler.h"
#include "win16/profile/whole_file.h"
#include "win16/user/control.h"
#include "win16/user/dialog.h"
#include "support/watch_hooks.h"
#include "win16/user/window.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

using namespace printing;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The printing tests' window and fixture (print_fixture.h).
class PrintWaits : public printing::Printing {};

// ------------------------------------------------------------------ a silent print server

class SilentServer : public PrintWaits {
  protected:
    void SetUp() override {
        PrintWaits::SetUp();
        if (!server.start()) GTEST_SKIP() << "cannot run a CUPS server here: " << server.whyNot();
        server.useInThisProcess();
        ASSERT_TRUE(
            server.addPrinter("RulTest", "Rulivane Test", server.directory() + "/out/t.pdf", true))
            << server.log();
    }
    void TearDown() override {
        server.stop();
        CupsServer::useNoServer(scratch / "no-cups.sock");
        PrintWaits::TearDown();
    }

    CupsServer server;
    const win16::commdlg::ShortSilence silence{milliseconds(1000)};
};

// With the server stopped, each dialog that asks it comes (or tells why
// not) after the silence limit, well before the print system's own minute;
// the window repaints meanwhile, and afterwards the program takes its
// messages again.
TEST_F(SilentServer, EachDialogAnswersInTimeAndTheWindowRepaintsMeanwhile) {
    struct Case {
        const char *what;
        void (*command)();
        const char *dialog;   // the dialog that comes
        bool pauseInDialog;   // the server stops once the dialog is open
        const char *box;      // what the box says
        QStringList printers; // Print Setup's list, if checked
    } cases[] = {
        {"File > Print...", Print, "Print", false, "cannot be offered now", {}},
        {"File > Print Setup...",
         PrintSetup,
         "Print Setup",
         false,
         "cannot be offered now",
         {"PDF File on FILE:"}},
        // A queue without a driver of its own: its settings come from the
        // server (a driver's file on this machine would be read directly).
        {"Options... in Print Setup",
         PrintSetup,
         "Print Setup",
         true,
         "The settings of Rulivane Raw on RulRaw cannot be read",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pauseInDialog) {
            ASSERT_TRUE(server.run({"lpadmin", "-p", "RulRaw", "-E", "-v", "file:///dev/null", "-m",
                                    "raw", "-D", "Rulivane Raw"}) &&
                        server.run({"lpadmin", "-d", "RulRaw"}));
        }
        boxes.clear();
        paints = 0;
        Clock::time_point askedAt = Clock::now();
        paintsAtBox = -1;
        bool asked = false;
        // The window is made to repaint now and then.
        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, [&] { InvalidateRect(hwnd, nullptr, TRUE); });
        repaint.start(50);
        if (!c.pauseInDialog) server.pause();
        ui::Steps steps;
        HWND dlg = 0;
        QString printerText;
        QStringList listed;
        steps.waitFor(dialogShown(c.dialog, &dlg), c.dialog).then([&] {
            printerText = textOf(dlg, 1088);
            listed = entriesOf(dlg, 1136);
            if (c.pauseInDialog) {
                server.pause();
                paints = 0;
                askedAt = Clock::now();
                asked = true;
                ui::click(GetDlgItem(dlg, 1024));
            }
        });
        steps.then([&] { ui::click(GetDlgItem(dlg, IDCANCEL)); });
        run(c.command, steps);
        repaint.stop();
        server.resume();

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
        EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("did not answer for 1 second"), std::string::npos)
            << boxes[0].text;
        // After the silence limit, not after the print system's own minute.
        EXPECT_LT(boxedAt - askedAt, silence.limit() + std::chrono::seconds(20));
        EXPECT_GT(paintsAtBox, 2) << "the window did not repaint while the server was silent";
        if (!c.printers.isEmpty()) {
            EXPECT_EQ(listed, c.printers);
        }
        if (!c.pauseInDialog) {
            // Said plainly: not as if PDF File were the user's default.
            const QString expected = c.command == Print
                                         ? "Default Printer (print server silent: PDF File)"
                                         : "(print server silent: PDF File)";
            EXPECT_EQ(printerText.toStdString(), expected.toStdString());
        }
        EXPECT_FALSE(asked && dialogCaptioned("Rulivane Raw on RulRaw"));
        // Afterwards the program takes its input again.
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
        delivered = 0;
        PostMessage(hwnd, WM_USER, 0, 0);
        ui::pump();
        EXPECT_EQ(delivered, 1);
        EXPECT_TRUE(server.jobs().empty());
    }
}

// During a wait on the silent server the program is busy: the hourglass
// shows over its windows, and a key (Alt+H) and a click are each refused at
// once with a beep and reach no window later; a close request is held, and
// closes the window once the wait is over and the dialog that came is gone.
TEST_F(SilentServer, InputDuringAWaitIsRefusedWithABeepAndACloseIsHeld) {
    const auto beeps = [] {
        const auto &lines = win16::journal::entries();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string &l) { return l.rfind("MessageBeep", 0) == 0; });
    };
    inputMessages.clear();
    bool acted = false, existedAtBox = false;
    long beepsDuring = -1;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        if (acted || !cursor || cursor->shape() != Qt::WaitCursor) return;
        acted = true;
        // As the window system gives them to the program's window.
        QWindow *window = win16::user::widgetOf(hwnd)->windowHandle();
        const QPoint inside = win16::user::clientWidgetOf(hwnd)->geometry().center();
        for (auto [type, key, mods, text] :
             {std::tuple{QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, ""},
              {QEvent::KeyPress, Qt::Key_H, Qt::AltModifier, "h"},
              {QEvent::KeyRelease, Qt::Key_H, Qt::AltModifier, "h"},
              {QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, ""}}) {
            QKeyEvent event(type, key, mods, QString::fromLatin1(text));
            QCoreApplication::sendEvent(window, &event);
        }
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, inside, window->mapToGlobal(inside), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(window, &event);
        }
        QCoreApplication::postEvent(win16::user::widgetOf(hwnd), new QCloseEvent);
        beepsDuring = beeps();
    });
    user.start(20);
    win16::user::setMessageBoxHook([&](HWND box) {
        boxes.push_back(*win16::user::messageBoxInfo(box));
        existedAtBox = win16::user::windowExists(hwnd);
        ui::click(GetDlgItem(box, IDOK));
    });
    server.pause();
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog").then([&] {
        ui::click(GetDlgItem(dlg, IDCANCEL));
    });
    run(Print, steps);
    user.stop();
    server.resume();

    ASSERT_TRUE(acted) << "the program was never seen busy";
    EXPECT_EQ(beepsDuring, 2) << "the key and the click, each at once";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(existedAtBox) << "the close request acted during the wait";
    ui::pump();
    EXPECT_EQ(beeps(), 2) << "nothing of the input came later";
    EXPECT_TRUE(inputMessages.empty()) << "a refused key reached the window";
    EXPECT_FALSE(win16::user::windowExists(hwnd)) << "the held close request was lost";
}

// ------------------------------------------------------------------ a slowly read file

// A FIFO read a little at a time, through a pipe made as small as it goes.
class SlowReader {
  public:
    explicit SlowReader(const std::string &fifo) {
        thread_ = std::thread([this, fifo] {
            const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd < 0) return;
            ::fcntl(fd, F_SETPIPE_SZ, 4096);
            opened_ = true;
            char byte;
            while (!done_) {
                if (!held_ && ::read(fd, &byte, 1) > 0) ++read_;
                std::this_thread::sleep_for(milliseconds(20));
            }
            ::close(fd);
        });
        while (!opened_)
            std::this_thread::sleep_for(milliseconds(5));
    }
    // Whether anything has come through yet.
    bool reading() const { return read_ > 0; }
    // Reads nothing more, the pipe kept open: a writer waiting for it to
    // drain would wait for ever.
    void hold() { held_ = true; }
    ~SlowReader() {
        done_ = true;
        thread_.join();
    }

  private:
    std::thread thread_;
    std::atomic<bool> opened_ = false, done_ = false, held_ = false;
    std::atomic<long> read_ = 0;
};

// Printing to "PDF File" on a FIFO that is read slowly: the Printing
// dialog's Cancel ends the job at once, without waiting for the pipe (which
// is read no more from then on), and nothing is left behind.
TEST_F(PrintWaits, CancelEndsAPdfFileJobOnASlowPipeAtOnce) {
    // A dense paper: a document larger than the pipe holds.
    X_Major = Y_Major = 200;
    const std::string fifo = scratch / "slow.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SlowReader reader(fifo);
    bool cancelled = false;
    QTimer cancel;
    int ticks = 0;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        // The document is being written: Cancel, as the user does.
        if (hDlgPrint && reader.reading() && ++ticks == 5) {
            cancelled = true;
            reader.hold();
            ui::click(GetDlgItem(hDlgPrint, IDCANCEL));
        }
    });
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog")
        .then([&] { ui::click(GetDlgItem(dlg, IDOK)); })
        .waitFor(fileDialogShown, "the file name")
        .then([&] {
            cancel.start(20);
            answerFileDialog(QString::fromStdString(fifo));
        });
    run(Print, steps);
    cancel.stop();

    ASSERT_TRUE(cancelled) << "the job ended before it could be cancelled";
    EXPECT_EQ(win16::journal::entries().back(), "PrintJob PDF File \"Rulivane\" aborted");
    EXPECT_TRUE(boxes.size() == 1 && boxes[0].caption == "Save PDF File As")
        << "only the question whether to replace the FIFO";
    EXPECT_EQ(QDir(QString::fromStdString(scratch.path()))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"slow.pdf"}))
        << "something was left behind";
    EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
}

// Printing to "PDF File" on a FIFO whose reader never reads: the write is
// given up after the silence limit with a message naming the file, the job
// fails, and the window is enabled again.
TEST_F(PrintWaits, APdfFileJobOnAnUnreadFifoIsGivenUpAfterTheSilence) {
    const win16::commdlg::ShortSilence silence{milliseconds(500)};
    X_Major = Y_Major = 200; // a dense paper: a document larger than the pipe holds
    const std::string fifo = scratch / "unread.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // opened, never read
    ASSERT_GE(reader, 0);
    ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog")
        .then([&] { ui::click(GetDlgItem(dlg, IDOK)); })
        .waitFor(fileDialogShown, "the file name")
        .then([&] { answerFileDialog(QString::fromStdString(fifo)); });
    run(Print, steps);
    ::close(reader);

    EXPECT_EQ(win16::journal::entries().back(), "PrintJob PDF File \"Rulivane\" failed");
    ASSERT_EQ(boxes.size(), 2u) << "the question whether to replace the FIFO, then the failure";
    EXPECT_EQ(boxes[1].caption, win16::commdlg::kSpoolerCaption);
    EXPECT_NE(boxes[1].text.find("could not be written to " + fifo), std::string::npos)
        << boxes[1].text;
    EXPECT_NE(boxes[1].text.find("Nothing could be written to it for 0.5 seconds"),
              std::string::npos)
        << boxes[1].text;
    EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
}

// A write that is stopped leaves the target as it was: a regular file is
// not replaced and no temporary file stays; a FIFO no one reads gives up.
TEST(WholeFileStop, AStoppedWriteLeavesTheTargetAsItWas) {
    ScratchDir dir;
    const std::string file = dir / "kept.pdf";
    writeBytes(file, "old");
    std::stop_source stopped;
    stopped.request_stop();
    const std::string bytes(1 << 20, 'x');
    win16::profile::WriteResult result =
        win16::profile::writeWholeFile(file, bytes, {.stop = stopped.get_token()});
    EXPECT_EQ(result.error, ECANCELED);
    EXPECT_EQ(readBytes(file), "old");

    const std::string fifo = dir / "unread";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // opened, never read
    ASSERT_GE(reader, 0);
    std::stop_source later;
    std::thread stopper([&] {
        std::this_thread::sleep_for(milliseconds(200));
        later.request_stop();
    });
    // The unread pipe holds the write until it is stopped.
    result = win16::profile::writeWholeFile(fifo, bytes,
                                            {.writeToDevices = true, .stop = later.get_token()});
    stopper.join();
    ::close(reader);
    EXPECT_EQ(result.error, ECANCELED);
    EXPECT_EQ(QDir(QString::fromStdString(dir.path()))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"kept.pdf", "unread"}));
}

// ------------------------------------------------------------------ a long printer name

TEST_F(PrintWaits, ALongPrinterDescriptionIsCutShortWithTheWholeAsTooltip) {
    const QString longName = QStringLiteral("Departmental Colour Laser with Finisher, Stapler and "
                                            "Large Capacity Tray on the Third Floor");
    win16::commdlg::installPrinter(std::make_shared<TestPrinter>("Far", longName + " on Far"),
                                   true);
    ui::Steps steps;
    HWND dlg = 0;
    QString shown, tip;
    int width = 0, room = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog").then([&] {
        QWidget *text = widgetOf(dlg, 1088);
        shown = textOf(dlg, 1088);
        tip = text->toolTip();
        width = QFontMetrics(text->font()).horizontalAdvance(shown);
        room = text->contentsRect().width();
        ui::click(GetDlgItem(dlg, IDCANCEL));
    });
    run(Print, steps);
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("Default Printer (Dep")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("on Far)")) << shown.toStdString();
    EXPECT_LE(width, room);
    EXPECT_EQ(tip, "Default Printer (" + longName + " on Far)");
}

} // namespace
