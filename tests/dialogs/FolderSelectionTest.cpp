/*
 * Tests SelectDir and BrowseFolder against the recording UI. Its folderAnswers queue supplies the
 * chosen folders and its folderStarts records where each chooser opened.
 */
#include "dialogs/FolderSelection.h"
#include "support/RecordingUi.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
TEST(SelectDir, ChosenFolderFillsTheBoxCancelLeavesIt)
{
    ScopedRecordingUi ui;
    QLineEdit box;
    // With no answer queued the chooser counts as cancelled, so the box stays empty.
    SelectDir(nullptr, &box);
    EXPECT_TRUE(box.text().isEmpty());

    ui->folderAnswers << QStringLiteral("/srv/ftp/update");
    SelectDir(nullptr, &box);
    EXPECT_EQ(box.text(), QDir::toNativeSeparators(QStringLiteral("/srv/ftp/update")));

    // The queued answer was used up, so this call cancels and the box keeps the earlier folder.
    SelectDir(nullptr, &box);
    EXPECT_EQ(box.text(), QDir::toNativeSeparators(QStringLiteral("/srv/ftp/update")));
}

TEST(SelectDir, OpensOnTheFieldsFolderOrHomeNeverOnAFolderThatIsGone)
{
    ScopedRecordingUi ui;
    QTemporaryDir dir;
    QLineEdit box;
    for (const QString& field : {dir.path(), dir.path() + QStringLiteral("/vanished"), QString()}) {
        box.setText(field);
        SelectDir(nullptr, &box);
    }
    // An existing folder is kept as the start; a vanished or empty one falls back to home.
    EXPECT_EQ(ui->folderStarts, (QStringList{dir.path(), QDir::homePath(), QDir::homePath()}));
}

TEST(BrowseFolder, RootKeepsItsSeparator)
{
    ScopedRecordingUi ui;
    ui->folderAnswers << QStringLiteral("/");
    EXPECT_EQ(BrowseFolder(nullptr, QStringLiteral("t"), true),
              QDir::toNativeSeparators(QStringLiteral("/")));
    // The second call has no answer left and gives an empty text.
    EXPECT_EQ(BrowseFolder(nullptr, QStringLiteral("t"), true), QString());
}
} // namespace
