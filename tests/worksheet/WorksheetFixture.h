#pragma once

#include "support/MainDatabaseTest.h"
#include "worksheet/WorksheetModel.h"

/** The worksheet commands' tests: the main-database fixture and a worksheet model. */
class WorksheetTest : public MainDatabaseTest {
protected:
    /** Rows of MATORDER as "store|orderNo|mat|qty|price|matNo", ordered. */
    QStringList saved(const QString& where = QStringLiteral("left(OrderNo,3) = 'DPX'"));

    WorksheetModel sheet;
};
