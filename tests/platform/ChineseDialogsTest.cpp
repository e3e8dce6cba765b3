#include "platform/QtTranslations.h"
#include "ui/QtUiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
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

    QFileDialog dialog;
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
    QTimer::singleShot(0, [&captions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(services.messageBox(QStringLiteral("確定要離開嗎?"), QStringLiteral("總部配送作業"),
                                  UiServices::Icon::Information, UiServices::YesNo),
              UiServices::No);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}));
}
} // namespace
