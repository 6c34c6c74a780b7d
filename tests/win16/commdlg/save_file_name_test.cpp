// GetSaveFileName: Qt's file dialog in the program's own loop, offering the
// record's filters by their descriptions, giving the full path chosen with
// the chosen filter's extension added to a bare name, asking before it
// replaces a file or takes a folder that is not there, and saying why it
// gave nothing (CommDlgExtendedError: 0 for Cancel).
#include "support/scratch_dir.h"
#include "support/test_application.h"
#include "support/ui_driver.h"
#include "support/watch_hooks.h"

#include "support/window_testing.h"
#include "win16/commdlg/save_file_name.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The filters come as pairs of description and pattern, each ending in NUL, and the literal's own
// terminator ends the list. nFilterIndex counts from 1: 1 is PDF, 2 is SVG, 3 is Any File.
const char kFilter[] = "PDF Document (*.pdf)\0*.pdf\0"
                       "SVG Picture (*.svg)\0*.svg\0"
                       "Any File (*.*)\0*.*\0";

QFileDialog *openSaveDialog() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == win16::commdlg::kSaveFileDialogName && w->isVisible())
            return qobject_cast<QFileDialog *>(w);
    return nullptr;
}

// What the dialog showed when it opened.
struct Shown {
    QString title, folder, name;
    QStringList types;
    int type = -1;
};

// Reads the name and type from the dialog's inner widgets, found by their object names. If a
// widget is not found, its field stays empty, or -1 for the type.
Shown shownBy(QFileDialog *dialog) {
    Shown shown{dialog->windowTitle(), QDir(dialog->directory()).absolutePath(), {}, {}, -1};
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        shown.name = name->text();
    if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < types->count(); ++i)
            shown.types << types->itemText(i);
        shown.type = types->currentIndex();
    }
    return shown;
}

// Types a name and presses Save, the file type first chosen when given.
void answer(QFileDialog *dialog, const QString &name, const QString &type = {}) {
    // Selects the type by its name as a Qt name filter, which may differ from the description
    // shown in the type list.
    if (!type.isEmpty()) dialog->selectNameFilter(type);
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    // QDialog's public accept is virtual, so the file dialog's own accept runs. It checks the
    // typed name just as pressing Save does.
    static_cast<QDialog *>(dialog)->accept();
}

struct Record {
    char file[256] = {};
    char title[64] = {};
    OPENFILENAME ofn;
    Record(const std::string &folder, DWORD flags) {
        // Zeroing first leaves the hook, the template and every field not set below empty. Each
        // refusal case then differs from a valid record by its one change alone.
        std::memset(&ofn, 0, sizeof ofn);
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = kFilter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = folder.c_str();
        ofn.lpstrTitle = "Export";
        ofn.lpstrDefExt = "pdf";
        ofn.Flags = flags;
    }
};

class SaveFileName : public testing::Test {
  protected:
    void SetUp() override {
        testApplication();
        win16::user::resetForTests();
    }
    // Clears the message-box hook, whose lambda refers to the finished test's locals, so a later
    // test does not call it.
    void TearDown() override { win16::user::setMessageBoxHook({}); }
    ScratchDir dir;
};

TEST_F(SaveFileName, GivesThePathChosenWithTheChosenTypesExtensionOnABareName) {
    struct Case {
        DWORD startType;
        QString typed, chosenType; // the type chosen in the dialog, if any
        const char *defExt;
        std::string name;
        DWORD type;
        bool different; // OFN_EXTENSIONDIFFERENT
    };
    // The name filter for SVG is the description followed by the pattern. The type list shows only
    // the description.
    const QString svg = QStringLiteral("SVG Picture (*.svg) (*.svg)");
    // Case 2 traces as follows. It starts at type 2, so the bare name "plan" gets the SVG
    // extension, nFilterIndex stays 2, and OFN_EXTENSIONDIFFERENT is set because svg is not
    // lpstrDefExt's pdf. "plan.txt" keeps its own extension but still differs from pdf. Index 9
    // opens at the first type and comes back as 1.
    const Case cases[] = {
        {1, "plan", {}, "pdf", "plan.pdf", 1, false},
        {2, "plan", {}, "pdf", "plan.svg", 2, true},
        {1, "plan", svg, "pdf", "plan.svg", 2, true},
        {1, "plan.txt", {}, "pdf", "plan.txt", 1, true},
        {3, "plan", {}, "pdf", "plan.pdf", 3, false}, // *.* names no extension: lpstrDefExt
        {1, "plan", {}, nullptr, "plan", 1, false},   // none wanted, none added
        {9, "plan", {}, "pdf", "plan.pdf", 1, false}, // an index beyond the list: the first
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name + " from type " + std::to_string(c.startType));
        Record r(dir.path(), OFN_HIDEREADONLY);
        r.ofn.nFilterIndex = c.startType;
        r.ofn.lpstrDefExt = c.defExt;
        Shown shown;
        ui::Steps steps;
        QFileDialog *dialog = nullptr;
        steps.waitFor([&] { return (dialog = openSaveDialog()) != nullptr; }, "the Save dialog")
            .then([&] {
                shown = shownBy(dialog);
                answer(dialog, c.typed, c.chosenType);
            });
        ASSERT_TRUE(GetSaveFileName(&r.ofn));
        EXPECT_FALSE(steps.timedOut());
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(shown.title, QStringLiteral("Export"));
        EXPECT_EQ(shown.folder, QDir(QString::fromStdString(dir.path())).absolutePath());
        EXPECT_EQ(shown.types,
                  (QStringList{"PDF Document (*.pdf)", "SVG Picture (*.svg)", "Any File (*.*)"}))
            << "the descriptions alone";
        // A start type beyond the three filters is shown as the first, index 0.
        EXPECT_EQ(shown.type, c.startType <= 3 ? int(c.startType) - 1 : 0);
        const std::string path = dir / c.name;
        EXPECT_EQ(std::string(r.file), path);
        EXPECT_EQ(std::string(r.title), c.name);
        EXPECT_EQ(r.ofn.nFilterIndex, c.type);
        // nFileOffset indexes the bare name within the full path. nFileExtension indexes the text
        // after the last dot, and for a name without a dot it points at an empty string.
        EXPECT_EQ(std::string(r.file + r.ofn.nFileOffset), c.name);
        const std::size_t dot = c.name.rfind('.');
        EXPECT_EQ(std::string(r.file + r.ofn.nFileExtension),
                  dot == std::string::npos ? "" : c.name.substr(dot + 1));
        EXPECT_EQ((r.ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.different);
    }
}

TEST_F(SaveFileName, CancelGivesNothingAndNoFault) {
    Record r(dir.path(), OFN_OVERWRITEPROMPT);
    // The file buffer also gives the name the dialog starts at; Cancel leaves it as it was.
    std::strcpy(r.file, "start.pdf");
    Shown shown;
    ui::Steps steps;
    QFileDialog *dialog = nullptr;
    steps.waitFor([&] { return (dialog = openSaveDialog()) != nullptr; }, "the Save dialog")
        .then([&] {
            shown = shownBy(dialog);
            dialog->reject();
        });
    EXPECT_FALSE(GetSaveFileName(&r.ofn));
    EXPECT_FALSE(steps.timedOut());
    EXPECT_EQ(shown.name, QStringLiteral("start.pdf")) << "it starts at the name given";
    // An extended error of 0 is what tells Cancel apart from a failure, since both return FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(r.file, "start.pdf");
}

// OFN_OVERWRITEPROMPT: a file that is there is replaced only after Yes; No
// opens the dialog again at that name. OFN_PATHMUSTEXIST: a folder that is
// not there is said, and the dialog opens again.
TEST_F(SaveFileName, AsksBeforeReplacingAFileAndRefusesAFolderThatIsNotThere) {
    writeBytes(dir / "old.pdf", "old");
    Record r(dir.path(), OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    std::vector<std::string> boxes;
    // The answers go in order. IDOK closes the missing-folder notice, IDNO refuses the first
    // replace prompt, and IDYES accepts the second. at() throws if a fourth box appears.
    std::vector<int16_t> answers{IDOK, IDNO, IDYES};
    win16::user::setMessageBoxHook([&](HWND box) {
        const win16::user::MessageBoxInfo *info = win16::user::messageBoxInfo(box);
        boxes.push_back(info ? info->caption + ": " + info->text : "?");
        const int16_t button = answers.at(boxes.size() - 1);
        ui::click(GetDlgItem(box, button));
    });
    std::vector<Shown> shown;
    ui::Steps steps;
    QFileDialog *dialog = nullptr;
    const QString missing = QString::fromStdString(dir / "missing/new.pdf");
    const QString old = QString::fromStdString(dir / "old.pdf");
    // There are three rounds, each queued before the call. The missing folder brings the notice
    // and the dialog again; old.pdf with No brings the dialog again at that name; old.pdf with Yes
    // is accepted. typed is captured by value because the steps run after this loop has ended.
    for (const QString &typed : {missing, old, old})
        steps.waitFor([&] { return (dialog = openSaveDialog()) != nullptr; }, "the Save dialog")
            .then([&, typed] {
                shown.push_back(shownBy(dialog));
                answer(dialog, typed);
            });
    ASSERT_TRUE(GetSaveFileName(&r.ofn));
    EXPECT_FALSE(steps.timedOut());
    EXPECT_EQ(std::string(r.file), dir / "old.pdf");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Export: " + dir.path() +
                            "/missing\nThis folder does not exist.\n"
                            "Check the name and try again.");
    EXPECT_EQ(boxes[1], "Export: " + dir / "old.pdf" +
                            " already exists.\n"
                            "Do you want to replace it?");
    EXPECT_EQ(boxes[2], boxes[1]);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].name, QStringLiteral("old.pdf")) << "after No it opens at that name";
    EXPECT_EQ(readBytes(dir / "old.pdf"), "old") << "the dialog itself writes nothing";
}

TEST_F(SaveFileName, SaysWhyItGaveNothing) {
    // The full path does not fit: the size it needs in the first two bytes.
    Record r(dir.path(), 0);
    // Eight bytes are too few for the full path. On that failure, the first two bytes of the
    // buffer hold the size needed, counting the terminating NUL.
    r.ofn.nMaxFile = 8;
    ui::Steps steps;
    QFileDialog *dialog = nullptr;
    steps.waitFor([&] { return (dialog = openSaveDialog()) != nullptr; }, "the Save dialog")
        .then([&] { answer(dialog, QStringLiteral("long-name.pdf")); });
    EXPECT_FALSE(GetSaveFileName(&r.ofn));
    EXPECT_FALSE(steps.timedOut());
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    WORD need = 0;
    // memcpy reads the WORD from the char buffer without assuming its alignment.
    std::memcpy(&need, r.file, sizeof need);
    EXPECT_EQ(need, (dir / "long-name.pdf").size() + 1);

    // Refused before any dialog is shown.
    struct Refusal {
        const char *what;
        std::function<void(OPENFILENAME &)> spoil;
        DWORD error;
    };
    // Each refusal spoils one field of an otherwise valid record. The check that no dialog is open
    // afterwards shows the refusal came before any dialog was shown.
    const Refusal refusals[] = {
        {"a record of the wrong size", [](OPENFILENAME &o) { o.lStructSize = 4; },
         CDERR_STRUCTSIZE},
        {"a hook", [](OPENFILENAME &o) { o.Flags |= OFN_ENABLEHOOK; }, CDERR_NOHOOK},
        {"a template", [](OPENFILENAME &o) { o.Flags |= OFN_ENABLETEMPLATE; }, CDERR_NOTEMPLATE},
        {"no buffer", [](OPENFILENAME &o) { o.lpstrFile = nullptr; }, FNERR_BUFFERTOOSMALL},
    };
    for (const Refusal &c : refusals) {
        SCOPED_TRACE(c.what);
        Record spoilt(dir.path(), 0);
        c.spoil(spoilt.ofn);
        EXPECT_FALSE(GetSaveFileName(&spoilt.ofn));
        EXPECT_EQ(CommDlgExtendedError(), c.error);
        EXPECT_EQ(openSaveDialog(), nullptr);
    }
    // A null record is reported as CDERR_STRUCTSIZE, the same as a wrong size.
    EXPECT_FALSE(GetSaveFileName(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
}

} // namespace
