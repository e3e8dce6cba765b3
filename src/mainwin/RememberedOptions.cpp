/*
 * Reads and writes the main window's remembered options as strings in the settings store, each
 * addressed by application, section and key. load reads every key at once and turns each text back
 * into its type, while each save function writes its one value straight away. Boxes use two
 * spellings: "Y"/"N" in the fixed section, read by exact comparison, and "1"/"0" in the program
 * section, read by boxTicked. Column widths and window geometry go through text forms that are
 * parsed strictly, so a malformed value comes back dropped or empty instead of being used.
 */
#include "mainwin/RememberedOptions.h"

#include "app/globals.h"
#include "mainwin/MatTypeText.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QRegularExpression>
#include <cstdlib>

namespace
{
// Keys, each with the section it lives in.
const QString kMatType = QStringLiteral("MatType");                     // program section
const QString kM1Printer = QStringLiteral("M1Printer");                 // fixed section
const QString kCheckSCQty = QStringLiteral("chkCheckSCQty");            // fixed section
const QString kPrintOrderNoAmt = QStringLiteral("chkPrintOrderNoAmt");  // program section
const QString kSelectAll = QStringLiteral("chkSelectAll");              // program section
const QString kPrintDMatRemark = QStringLiteral("chkPrintD_MatRemark"); // program section
const QString kSendFileDir = QStringLiteral("txtSendFileDir");          // program section
const QString kWindowGeometry = QStringLiteral("WindowGeometry");       // fixed section
const QString kWindowMaximized = QStringLiteral("WindowMaximized");     // fixed section
const QString kAllocateDipping = QStringLiteral("chkAllocateSafety");   // fixed section
const QString kColumnWidths = QStringLiteral("WorksheetColumnWidths");  // fixed section
// The worksheet column roles by the names the widths are stored under (WorksheetModel::ColumnRole).
const QStringList kRoleNames{QStringLiteral("MatNo"), QStringLiteral("MatName"), QStringLiteral("Unit"),
                             QStringLiteral("Total"), QStringLiteral("Ordered"), QStringLiteral("Delivery"),
                             QStringLiteral("Price"), QStringLiteral("Remark")};

// Each of these four helpers fixes the application and one section, so callers name only the key.
QString readProgram(const QString& key)
{
    return settings::get(RememberedOptions::application(), RememberedOptions::programSection(), key);
}

QString readFixed(const QString& key)
{
    return settings::get(RememberedOptions::application(), RememberedOptions::fixedSection(), key);
}

void saveProgram(const QString& key, const QString& value)
{
    settings::save(RememberedOptions::application(), RememberedOptions::programSection(), key, value);
}

void saveFixed(const QString& key, const QString& value)
{
    settings::save(RememberedOptions::application(), RememberedOptions::fixedSection(), key, value);
}

// The program-section boxes are written as "1"/"0"; boxTicked reads any non-zero number back as
// ticked.
QString boxText(bool ticked)
{
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

QString RememberedOptions::application()
{
    return QStringLiteral("DPX");
}

QString RememberedOptions::programSection()
{
    return app::programName();
}

QString RememberedOptions::fixedSection()
{
    return QStringLiteral("DPX703");
}

RememberedOptions RememberedOptions::load()
{
    RememberedOptions o;
    o.matType = MatTypeText::fromStored(readProgram(kMatType));
    o.m1Printer = readFixed(kM1Printer);
    // Only exactly "Y" ticks the box; any other text reads as clear.
    o.checkSCQty = readFixed(kCheckSCQty) == QStringLiteral("Y");
    o.printOrderNoAmt = boxTicked(readProgram(kPrintOrderNoAmt));
    o.selectAll = boxTicked(readProgram(kSelectAll));
    o.printDMatRemark = boxTicked(readProgram(kPrintDMatRemark));
    o.sendFileDir = readProgram(kSendFileDir);
    o.windowGeometry = geometryFromText(readFixed(kWindowGeometry));
    // Here the test is inverted: anything but exactly "N" reads as maximised, matching the field's
    // default of true.
    o.windowMaximized = readFixed(kWindowMaximized) != QStringLiteral("N");
    o.allocateDipping = readFixed(kAllocateDipping) == QStringLiteral("Y");
    // Widths read as their role indexes; columnWidthsFromText drops pairs it cannot use.
    o.columnWidths = columnWidthsFromText(readFixed(kColumnWidths));
    return o;
}

void RememberedOptions::saveMatType(const QString& text)
{
    saveProgram(kMatType, text);
}

void RememberedOptions::saveM1Printer(const QString& name)
{
    saveFixed(kM1Printer, name);
}

void RememberedOptions::saveCheckSCQty(bool ticked)
{
    saveFixed(kCheckSCQty, ticked ? QStringLiteral("Y") : QStringLiteral("N"));
}

void RememberedOptions::savePrintOrderNoAmt(bool ticked)
{
    saveProgram(kPrintOrderNoAmt, boxText(ticked));
}

void RememberedOptions::saveSelectAll(bool ticked)
{
    saveProgram(kSelectAll, boxText(ticked));
}

void RememberedOptions::savePrintDMatRemark(bool ticked)
{
    saveProgram(kPrintDMatRemark, boxText(ticked));
}

void RememberedOptions::saveSendFileDir(const QString& folder)
{
    saveProgram(kSendFileDir, folder);
}

void RememberedOptions::saveWindowPlacement(const QRect& normalGeometry, bool maximized)
{
    // The two keys are written one after the other, geometry first.
    saveFixed(kWindowGeometry, geometryText(normalGeometry));
    saveFixed(kWindowMaximized, maximized ? QStringLiteral("Y") : QStringLiteral("N"));
}

void RememberedOptions::saveAllocateDipping(bool ticked)
{
    saveFixed(kAllocateDipping, ticked ? QStringLiteral("Y") : QStringLiteral("N"));
}

void RememberedOptions::saveColumnWidths(const QHash<int, int>& widths)
{
    saveFixed(kColumnWidths, columnWidthsText(widths));
}

QHash<int, int> RememberedOptions::columnWidthsFromText(const QString& stored)
{
    QHash<int, int> widths;
    // SkipEmptyParts ignores doubled or trailing ";". "MatNo=120;Bogus=50;Price=9" gives {0: 120}:
    // Bogus is no role and 9 is below the 16-pixel minimum.
    for (const QString& pair : stored.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(QLatin1Char('='));
        bool ok = false;
        // value(1) yields "" for a pair without "=", so toInt fails and the pair is dropped.
        const int width = parts.value(1).trimmed().toInt(&ok);
        // The role is the name's position in kRoleNames, so that list's order must follow
        // WorksheetModel::ColumnRole; an unknown name gives -1.
        const int role = static_cast<int>(kRoleNames.indexOf(parts.value(0).trimmed()));
        // A width beyond any screen is a tampered one.
        if (parts.size() == 2 && ok && role >= 0 && width >= 16 && width <= 4000)
            widths.insert(role, width);
    }
    return widths;
}

QString RememberedOptions::columnWidthsText(const QHash<int, int>& widths)
{
    QStringList pairs;
    // Written in role order and only for roles in the list, so a hash key outside 0 to 7 is not
    // stored. {6: 80, 0: 120} gives "MatNo=120;Price=80".
    for (int role = 0; role < kRoleNames.size(); ++role)
        if (widths.contains(role))
            pairs << kRoleNames.at(role) + QLatin1Char('=') + QString::number(widths.value(role));
    return pairs.join(QLatin1Char(';'));
}

QString RememberedOptions::defaultSendFileDir()
{
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\FTPDIR\\Update");
#else
    // The installations keep the delivery files under D:\FTPDIR\Update; without drive letters the
    // same folder lives in the clerk's home folder.
    return QDir::homePath() + QStringLiteral("/FTPDIR/Update");
#endif
}

QString RememberedOptions::sendFileDirOrDefault(const QString& folder)
{
    // Blankness is tested on the trimmed text, but a non-blank folder comes back untrimmed.
    return folder.trimmed().isEmpty() ? defaultSendFileDir() : folder;
}

bool RememberedOptions::boxTicked(const QString& stored)
{
    bool ok = false;
    // "1", " -1 " and "0.5" read as ticked; "0", "" and "yes" read as clear.
    const double value = stored.trimmed().toDouble(&ok);
    return ok && value != 0.0;
}

QRect RememberedOptions::geometryFromText(const QString& stored)
{
    // Both sizes and both signed offsets are required, at most five digits each. "1024x768+10-20"
    // gives left 10, top -20, width 1024, height 768.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,5})x(\d{1,5})([+-]\d{1,5})([+-]\d{1,5})\s*$)"));
    const auto m = form.match(stored);
    if (!m.hasMatch())
        return QRect();
    const QRect geometry(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                         m.captured(2).toInt());
    // A zero size, as in "0x600+0+0", matches the pattern but is refused here.
    return geometry.width() > 0 && geometry.height() > 0 ? geometry : QRect();
}

QString RememberedOptions::geometryText(const QRect& geometry)
{
    const auto offset = [](int value) {
        // The sign is written in front of the absolute value, so a rectangle at (-8, -8) sized
        // 1936 by 1056 gives "1936x1056-8-8", which geometryFromText reads back.
        return (value < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(value));
    };
    return QStringLiteral("%1x%2").arg(geometry.width()).arg(geometry.height()) + offset(geometry.left()) +
           offset(geometry.top());
}
