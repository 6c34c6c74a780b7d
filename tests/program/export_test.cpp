// File > Export..., run in the program: the Export dialog asked with the
// three file types, the file written by its name's extension, and what is
// not written said in a message box (the extensions taken; the file and
// why, with the stop icon), never taken for success.
#include "support/program_run.h"

#include "res/resource.h"
#include "support/scratch_dir.h"
#include "support/ui_driver.h"
#include "support/watch_hooks.h"
#include "win16/commdlg/save_file_name.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

QFileDialog *openExportDialog() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == win16::commdlg::kSaveFileDialogName && w->isVisible())
            return qobject_cast<QFileDialog *>(w);
    return nullptr;
}

TEST(Export, WritesByTheExtensionAndSaysWhatItDoesNotWrite) {
    ScratchDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe.pdf").c_str(), 0600), 0);
    struct Case {
        std::string name;
        std::string starts; // the file's first bytes; empty: none written
        std::string box;    // the message box's journal line begins so; empty: none
    };
    const Case cases[] = {
        {"plan.pdf", "%PDF-", ""},
        {"PLAN.SVG", "<?xml", ""},
        {"plan.png", "\x89PNG", ""},
        {"notes.txt", "",
         "MessageBox \"Export\" \"Rulivane exports PDF (.pdf), SVG (.svg) and PNG (.png) files"},
        {"pipe.pdf", "", "MessageBox \"Export\" \"Cannot export " + dir / "pipe.pdf" + ":\\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun program;
        // Yes to replacing the file that is there; OK to the rest.
        win16::user::setMessageBoxHook([](HWND box) {
            const win16::user::MessageBoxInfo *info = win16::user::messageBoxInfo(box);
            ui::click(GetDlgItem(box, info && (info->style & MB_YESNO) ? IDYES : IDOK));
        });
        QStringList types;
        QString title;
        QFileDialog *dialog = nullptr;
        program.then([] { ProgramRun::command(IDM_EXPORT); });
        program.waitFor([&] { return (dialog = openExportDialog()) != nullptr; },
                        "the Export dialog");
        program.then([&] {
            title = dialog->windowTitle();
            if (auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
                for (int i = 0; i < combo->count(); ++i)
                    types << combo->itemText(i);
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromStdString(dir / c.name));
            static_cast<QDialog *>(dialog)->accept();
        });
        program.waitFor([] { return openExportDialog() == nullptr; }, "the dialog closed");
        program.then([] { ProgramRun::command(IDM_EXIT); });
        EXPECT_EQ(program.run(), 0);
        EXPECT_EQ(title, QStringLiteral("Export"));
        EXPECT_EQ(types, (QStringList{"PDF Document (*.pdf)", "SVG Picture (*.svg)",
                                      "PNG Picture (*.png)"}));
        const bool pipe = c.name == "pipe.pdf";
        std::vector<std::string> boxes = ProgramRun::journal("MessageBox");
        // The FIFO is there: first the question whether to replace it.
        if (pipe && !boxes.empty() && boxes[0].find("already exists") != std::string::npos)
            boxes.erase(boxes.begin());
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].rfind(c.box, 0), 0u) << boxes[0];
            EXPECT_TRUE(boxes[0].ends_with(pipe ? "0x0010" : "0x0030")) << boxes[0];
        }
        if (pipe) continue; // read, it would wait for a writer
        const auto bytes = readBytes(dir / c.name);
        if (c.starts.empty()) {
            EXPECT_FALSE(bytes) << "nothing written";
        } else {
            ASSERT_TRUE(bytes);
            EXPECT_EQ(bytes->substr(0, c.starts.size()), c.starts);
        }
    }
    struct stat st {};
    ASSERT_EQ(stat((dir / "pipe.pdf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "what is not a regular file is never replaced";
}

} // namespace
