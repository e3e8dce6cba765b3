/*
 * Reads and writes rows of xxPARAM on the main connection. The SQL is built in the shared SqlText
 * with QuotStr literals. readParamValue throws when the read fails, getParamValue turns that into
 * false, SetParamValue updates and falls back to an insert, and InitDPX reads LogoFile through
 * getParamValue.
 */
#include "db/Params.h"

#include "app/Config.h"
#include "app/ErrorLog.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

std::optional<QString> readParamValue(const QString& paramID)
{
    SqlText = QStringLiteral("Select * ") + QStringLiteral(" from xxPARAM");
    // On PG_SQL both sides are upper-cased, so a stored "LogoFile" is found for "logofile".
    // Elsewhere the comparison is whatever the server's "=" does.
    if (DBType != QLatin1String("PG_SQL"))
        SqlText += QStringLiteral(" WHERE ParamID = ") + QuotStr(paramID);
    else
        SqlText += QStringLiteral(" WHERE upper(ParamID) = ") + QuotStr(paramID.toUpper());
    auto rs = DBConn().openRecordSet(SqlText);
    if (rs->eof())
        return std::nullopt;
    return rs->text(QStringLiteral("ParamValue"));
}

bool getParamValue(const QString& paramID, QString& value)
{
    try {
        const std::optional<QString> read = readParamValue(paramID);
        if (!read)
            return false;
        value = *read;
        // A row whose value is empty still writes "" into value but returns false.
        return !value.isEmpty();
    } catch (...) {
        ErrLogSilent(QStringLiteral("getParamValue"));
        return false;
    }
}

bool SetParamValue(const QString& paramID, const QString& value)
{
    try {
        SqlText = QStringLiteral("Update xxPARAM ") + QStringLiteral(" Set ParamValue = ") + QuotStr(value) +
                  QStringLiteral(" , UpdDate = ") + NowFunc + QStringLiteral(" WHERE ParamID = ") +
                  QuotStr(paramID);
        // No affected row is taken as no row yet. The insert sets FileDate where the update sets
        // UpdDate.
        if (DBConn().execute(SqlText) >= 1)
            return true;
        SqlText = QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue, FileDate) ") +
                  QStringLiteral(" VALUES ( ") + QuotStr(paramID) + QStringLiteral(" , ") + QuotStr(value) +
                  QStringLiteral(" , ") + NowFunc + QLatin1Char(')');
        return DBConn().execute(SqlText) >= 1;
    } catch (...) {
        ErrLog(QStringLiteral("SetParamValue"));
        return false;
    }
}

void InitDPX()
{
    try {
        QString value;
        // The value is appended to datFolder() as it stands, with no separator added; LogoFile is
        // left unchanged when there is no value.
        if (getParamValue(QStringLiteral("LogoFile"), value))
            LogoFile = app::datFolder() + value;
    } catch (...) {
        ErrLog(QStringLiteral("InitDPX"));
    }
}
