#pragma once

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
    QString sendFileDir; // as stored; "" when absent (the window shows the default folder)

    /** Everything as stored now, tampered values read as their absent state. */
    static RememberedOptions load();

    static void saveMatType(const QString& text);
    static void saveM1Printer(const QString& name);
    static void saveCheckSCQty(bool ticked);
    static void savePrintOrderNoAmt(bool ticked);
    static void saveSelectAll(bool ticked);
    static void savePrintDMatRemark(bool ticked);
    static void saveSendFileDir(const QString& folder);

    /** The delivery-file folder shown when none is remembered: "D:\FTPDIR\Update" on Windows,
        ~/FTPDIR/Update elsewhere. Shown only, never stored. */
    static QString defaultSendFileDir();
    /** \a folder, or the default when it is blank after trimming. */
    static QString sendFileDirOrDefault(const QString& folder);

    /** A "0"/"1" box value: ticked when the text is a non-zero number, clear otherwise. */
    static bool boxTicked(const QString& stored);
};
