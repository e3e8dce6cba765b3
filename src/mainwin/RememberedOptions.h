#pragma once

#include <QHash>
#include <QRect>
#include <QString>

/**
 * The main window's options remembered between runs in the per-user settings store, under the
 * application "DPX": some in the section named after the executable (a renamed program starts
 * without them), some in the fixed section "DPX703". Every section and key lives here.
 */
class RememberedOptions
{
public:
    static QString application();    // "DPX"
    static QString programSection(); // the executable's base name
    static QString fixedSection();   // "DPX703"

    QString matType; // already checked by MatTypeText::fromStored
    QString m1Printer;
    bool checkSCQty = false;
    bool printOrderNoAmt = false;
    bool selectAll = false;
    bool printDMatRemark = false;
    QString sendFileDir;          // as stored; "" when absent (the window shows the default folder)
    QRect windowGeometry;         // the window's normal (not maximised) frame; invalid when absent
    bool windowMaximized = true;  // the window opens maximised unless it was left otherwise
    bool allocateDipping = false; // 依庫存分配 may share the safety stock too
    QHash<int, int> columnWidths; // worksheet column widths the clerk chose, by WorksheetModel::ColumnRole

    /** Everything as stored now, tampered values read as their absent state. */
    static RememberedOptions load();

    static void saveMatType(const QString& text);
    static void saveM1Printer(const QString& name);
    static void saveCheckSCQty(bool ticked);
    static void savePrintOrderNoAmt(bool ticked);
    static void saveSelectAll(bool ticked);
    static void savePrintDMatRemark(bool ticked);
    static void saveSendFileDir(const QString& folder);
    static void saveAllocateDipping(bool ticked);
    static void saveColumnWidths(const QHash<int, int>& widths);
    /** Widths as stored: "ROLE=WIDTH" pairs joined by ";"; pairs that are no role or width are dropped. */
    static QHash<int, int> columnWidthsFromText(const QString& stored);
    static QString columnWidthsText(const QHash<int, int>& widths);
    /** The main window's normal geometry and whether it was maximised, as it was left. */
    static void saveWindowPlacement(const QRect& normalGeometry, bool maximized);

    /** The delivery-file folder shown when none is remembered: "D:\FTPDIR\Update" on Windows,
        ~/FTPDIR/Update elsewhere. Shown only, never stored. */
    static QString defaultSendFileDir();
    /** \a folder, or the default when it is blank after trimming. */
    static QString sendFileDirOrDefault(const QString& folder);

    /** A "0"/"1" box value: ticked when the text is a non-zero number, clear otherwise. */
    static bool boxTicked(const QString& stored);
    /** Geometry as stored: "WIDTHxHEIGHT+LEFT+TOP" (an X11 geometry; left and top may be
        negative, "-" then replaces "+"); an invalid rectangle for anything else. */
    static QRect geometryFromText(const QString& stored);
    static QString geometryText(const QRect& geometry);
};
