#pragma once

#include <QString>
#include <QStringList>

/**
 * What the clerk chose on the main window at the moment a command runs. The window copies its
 * fields into this value and hands it to the command; tests and the batch mode build it directly.
 * Texts are kept exactly as the fields hold them (the material types are ready SQL literals).
 */
struct Selection {
    QString orderDate;    // txtOrderDate, display form
    QString shiftId;      // txtShiftID
    QString shiftName;    // txtShiftName
    QString matTypes;     // txtMatType: 'A','B' or "" for all types
    QStringList stores;   // SelectedStores, in list order
    QString m1Printer;    // txtM1Printer, "" = default printer
    QString listHeadM1;   // txtListHeadM1
    QString sendFileDir;  // txtSendFileDir

    bool landscape = false;        // chkLandscape
    bool notPrintMatType = false;  // chkNotPrintMatType
    bool printQty0 = false;        // chkPrintQty0
    bool printOrderNoAmt = false;  // chkPrintOrderNoAmt
    bool printDMatRemark = false;  // chkPrintD_MatRemark
    bool checkSCQty = false;       // chkCheckSCQty
    bool updatePrice = false;      // chkUpdatePrice

    // Window-level values read from the parameter table when the window opened.
    QString custApp;               // CustApp, upper-cased
    QString shiftMatRpt = QStringLiteral("N"); // ShiftMatRpt, upper-cased

    bool shiftMode() const { return shiftMatRpt == QStringLiteral("Y"); }
    /** The order number of the head-office delivery orders: "DPX", and the shift code in shift mode. */
    QString deliveryOrderNo() const;
};
