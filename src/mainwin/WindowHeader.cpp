/*
 * Builds the navy header with three bold labels, left, centre and right, the centre one larger.
 * showProgram then sets the tooltips and replaces the placeholder date with the text it is given.
 */
#include "mainwin/WindowHeader.h"

#include "app/Utilities.h"
#include "app/globals.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

#ifndef DPX_VERSION
// Used when the build sets no version.
#define DPX_VERSION "1.0.0"
#endif

namespace
{
QString programFile()
{
#ifdef Q_OS_WIN
    const QString suffix = QStringLiteral(".exe");
#else
    // On other systems the program's file has no suffix.
    const QString suffix;
#endif
    return app::programFolder() + QLatin1Char('/') + app::programName() + suffix;
}
} // namespace

WindowHeader::WindowHeader(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("elaHead"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    QPalette navy = palette();
    navy.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    navy.setColor(QPalette::WindowText, Qt::white);
    setPalette(navy);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    // The date text is a placeholder until showProgram sets the day.
    const QString texts[3] = {QStringLiteral("DPX703"), QStringLiteral("總部配送作業"),
                              QStringLiteral("2000/00/00")};
    const Qt::Alignment aligns[3] = {Qt::AlignLeft, Qt::AlignCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
        m_lblHead[i] = new QLabel(texts[i], this);
        m_lblHead[i]->setObjectName(QStringLiteral("lblHead%1").arg(i));
        m_lblHead[i]->setAlignment(aligns[i] | Qt::AlignVCenter);
        QFont font = m_lblHead[i]->font();
        font.setBold(true);
        // The title is scaled by 1.6 and the sides by 1.15: a 9-point font gives 14.4 and 10.35
        // points.
        font.setPointSizeF(font.pointSizeF() * (i == 1 ? 1.6 : 1.15));
        m_lblHead[i]->setFont(font);
        row->addWidget(m_lblHead[i], 1);
    }
}

void WindowHeader::showProgram(const QString& today)
{
    const QFileInfo file(programFile());
    // The file-date tooltip is set only when the program's file is found; otherwise the label's
    // tooltip is left as it was.
    if (IsFile(file.filePath()))
        m_lblHead[0]->setToolTip(QStringLiteral("檔案日期:") +
                                 file.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    // The version shows in the title's tooltip with a V in front.
    m_lblHead[1]->setToolTip(QStringLiteral("V") + QStringLiteral(DPX_VERSION));
    m_lblHead[2]->setText(today);
}
