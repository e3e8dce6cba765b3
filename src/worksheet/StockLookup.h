#pragma once

#include <QDateTime>
#include <QString>

/** Headquarters' stock figures of one material, as the stock hint and the stock check read them. */
struct StockFigures {
    double safetyStock = 0;  // MatList.Remark read as a number
    double lastCount = 0;    // newest matrpt count of store "DPX"
    QDateTime countDate;     // its date; invalid when never counted
};

/** Looks the figures of \a matName up on DBConn (two small queries); throws on a database failure. */
StockFigures LookupStock(const QString& matName);
