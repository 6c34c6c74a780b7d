// The printers the dialogs offer: the stand-in printers first, then the
// print server's queues, and the PDF file destination always and last; the
// default printer chosen in that order; and a print server that stops
// answering costs its queues, with the reason, not the list.
#include "support/cups_server.h"
#include "support/installed_printers.h"
#include "support/scratch_dir.h"
#include "support/test_printer.h"

#include "win16/commdlg/printers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <memory>
#include <stop_token>

namespace {

using win16::commdlg::pdfFilePrinter;
using win16::commdlg::PrinterList;
using win16::commdlg::readPrinters;

QStringList namesOf(const PrinterList &list) {
    QStringList names;
    for (const auto &printer : list.printers)
        names.append(printer->name());
    return names;
}

class PrinterListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        win16::commdlg::removeInstalledPrinters();
        CupsServer::useNoServer(scratch / "no-cups.sock");
    }
    void TearDown() override {
        win16::commdlg::removeInstalledPrinters();
        CupsServer::useNoServer(scratch / "no-cups.sock");
    }
    void install(const QString &name, bool asDefault) {
        win16::commdlg::installPrinter(std::make_shared<TestPrinter>(name), asDefault);
    }

    ScratchDir scratch;
};

TEST_F(PrinterListTest, WithoutAServerTheStandInsComeFirstAndThePdfFileLast) {
    const QString pdf = pdfFilePrinter()->name();
    struct Case {
        const char *what;
        QStringList installed;
        int defaultIndex; // of installed; -1: none named
        QStringList listed;
        QString defaultName;
    } cases[] = {
        {"nothing installed", {}, -1, {pdf}, pdf},
        {"one, not the default", {"Laser"}, -1, {"Laser", pdf}, pdf},
        {"two, the second the default", {"Laser", "Ink"}, 1, {"Laser", "Ink", pdf}, "Ink"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        win16::commdlg::removeInstalledPrinters();
        for (int i = 0; i < c.installed.size(); ++i)
            install(c.installed[i], i == c.defaultIndex);
        const PrinterList list = readPrinters(std::stop_token{});
        EXPECT_EQ(namesOf(list), c.listed);
        ASSERT_NE(list.defaultPrinter, nullptr);
        EXPECT_EQ(list.defaultPrinter->name(), c.defaultName);
        EXPECT_TRUE(list.problem.isEmpty()) << "no server running is no problem";
        EXPECT_EQ(list.find(pdf), pdfFilePrinter());
        EXPECT_EQ(list.find("Absent"), nullptr);
    }
}

TEST_F(PrinterListTest, TheServersQueuesFollowTheStandInsAndASilentServerCostsOnlyThem) {
    CupsServer server;
    if (!server.start()) GTEST_SKIP() << "cannot run a CUPS server here: " << server.whyNot();
    server.useInThisProcess();
    ASSERT_TRUE(
        server.addPrinter("RulTest", "Rulivane Test", server.directory() + "/out/t.pdf", true))
        << server.log();
    const QString pdf = pdfFilePrinter()->name();

    PrinterList list = readPrinters(std::stop_token{});
    EXPECT_EQ(namesOf(list), QStringList({"RulTest", pdf})) << list.problem.toStdString();
    ASSERT_NE(list.defaultPrinter, nullptr);
    EXPECT_EQ(list.defaultPrinter->name(), "RulTest") << "the server's default";

    install("Laser", true);
    list = readPrinters(std::stop_token{});
    EXPECT_EQ(namesOf(list), QStringList({"Laser", "RulTest", pdf}));
    EXPECT_EQ(list.defaultPrinter->name(), "Laser") << "an installed default goes first";

    // Silent: the list keeps the stand-ins and the PDF file, and says why
    // the queues are missing, once the (short) silence limit has passed.
    const win16::commdlg::ShortSilence silence{std::chrono::milliseconds(300)};
    server.pause();
    list = readPrinters(std::stop_token{});
    server.resume();
    EXPECT_EQ(namesOf(list), QStringList({"Laser", pdf}));
    EXPECT_TRUE(list.problem.startsWith("The printers of the print server cannot be offered now."))
        << list.problem.toStdString();

    // Answering again, the queues are back.
    list = readPrinters(std::stop_token{});
    EXPECT_EQ(namesOf(list), QStringList({"Laser", "RulTest", pdf})) << list.problem.toStdString();
    EXPECT_TRUE(list.problem.isEmpty());
}

} // namespace
