/*
 * Checks that Qt's built-in dialogs and the program's QtUiServices dialogs show Traditional
 * Chinese text once installQtTranslations has loaded the catalogues. A modal dialog blocks the
 * calling test, so each test queues a zero-delay timer before opening one. The timer fires inside
 * the dialog's own event loop and finds the dialog as the active modal widget. It then reads the
 * dialog's buttons or file list and closes it, so the call can return.
 */
#include "platform/QtTranslations.h"
#include "ui/QtUiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace
{
// True as soon as any character is in the Han script, so mixed text such as "是(&Y)" passes and an
// empty string fails.
bool isChinese(const QString& text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Han)
            return true;
    return false;
}

TEST(ChineseDialogs, QtsOwnButtonsAndDialogsSpeakTraditionalChinese)
{
    ASSERT_TRUE(installQtTranslations()) << "the zh_TW catalogues of qt6-translations-l10n";
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    for (QAbstractButton* b : buttons.buttons())
        EXPECT_TRUE(isChinese(b->text())) << b->text().toStdString();

    // Qt 6 asks the icon provider for the kinds of files, words the catalogue keeps as the dialog's.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
              QStringLiteral("資料夾"));

    QFileDialog dialog;
    // Forcing Qt's own widget dialog is what makes the child label named "lookInLabel" exist to be
    // found.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_TRUE(lookIn);
    EXPECT_TRUE(isChinese(lookIn->text())) << lookIn->text().toStdString();
}

TEST(ChineseDialogs, ProgramsMessageBoxesAnswerInChinese)
{
    QtUiServices services;
    QStringList captions;
    // messageBox blocks until it is answered, so the check has to run from a timer that fires
    // inside the box's event loop.
    QTimer::singleShot(0, [&captions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        // Clicking No ends the modal loop and is why messageBox is expected to return
        // UiServices::No.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(services.messageBox(QStringLiteral("確定要離開嗎?"), QStringLiteral("總部配送作業"),
                                  UiServices::Icon::Information, UiServices::YesNo),
              UiServices::No);
    // Sorting removes any dependence on the order in which the box lays out its buttons.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}));
}
TEST(ChineseDialogs, TheFileDialogsListKindsAndDatesInChinese)
{
    ASSERT_TRUE(installQtTranslations());
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Update")));
    QFile pdf(folder.filePath(QStringLiteral("配送統計.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    QtUiServices services;
    const struct {
        const char* dialog;
        QString name; // a row it lists
        QString kind;
    } cases[] = {
        {"folder", QStringLiteral("Update"), QStringLiteral("資料夾")},
        {"save", QStringLiteral("Update"), QStringLiteral("資料夾")},
        {"save", QStringLiteral("配送統計.pdf"), QStringLiteral("PDF 檔案")},
    };
    for (const auto& c : cases) {
        QStringList row;
        QString dateHeading;
        // A fresh timer is queued for each case just before its dialog opens; the lambda captures
        // row and dateHeading by reference and fills them.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_TRUE(list);
            const QAbstractItemModel* model = list->model();
            // The file system model reads the folder on a thread of its own.
            const auto found = [&] {
                for (int r = 0; r < model->rowCount(list->rootIndex()); ++r)
                    if (model->index(r, 0, list->rootIndex()).data().toString() == c.name)
                        return r;
                return -1;
            };
            // Waits until the entry has been listed; found() is called again below to get its row.
            QTest::qWaitFor([&] { return found() >= 0; });
            for (int col = 0; col < model->columnCount(list->rootIndex()); ++col)
                row << model->index(found(), col, list->rootIndex()).data().toString();
            dateHeading = model->headerData(3, Qt::Horizontal).toString();
            // Rejecting the dialog lets existingFolder or saveFileName return, so the checks below
            // can run.
            dialog->reject();
        });
        if (QByteArray(c.dialog) == "folder")
            services.existingFolder(QStringLiteral("配送檔產生目錄"), folder.path());
        else
            services.saveFileName(QStringLiteral("存檔PDF"), folder.filePath(QStringLiteral("x.pdf")),
                                  QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
        // The four columns read are name, size, kind and date modified, so the kind is at index 2
        // and the date at index 3.
        ASSERT_EQ(row.size(), 4) << c.dialog << " " << c.name.toStdString();
        EXPECT_EQ(row[2], c.kind) << c.dialog;
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral(R"(^\d{4}/\d\d/\d\d \d\d:\d\d$)")).match(row[3]).hasMatch())
            << row[3].toStdString();
        EXPECT_EQ(dateHeading, QStringLiteral("修改日期"));
    }
}
} // namespace
