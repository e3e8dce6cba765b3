/*
 * Translates column types reported by SQLite declarations, PostgreSQL type oids, ODBC SQL type
 * codes and Qt meta types into one set of type codes, and tests codes for the date and
 * fixed-length text kinds. Each translator falls back differently: an empty SQLite declaration
 * gives Empty and an unrecognised one VarWChar, unknown PostgreSQL or ODBC numbers give Empty, and
 * unlisted meta types give VarWChar.
 */
#include "platform/AdoType.h"

int adotype::fromSqliteDeclared(const QString& declared)
{
    // Trimming and upper-casing lets " nvarchar(50) " match "NVARCHAR" and give VarWChar.
    const QString t = declared.trimmed().toUpper();
    if (t.isEmpty())
        return Empty;
    // Order matters: "DATETIME" before "DATE", "BIGINT" before "INT", "NVARCHAR" before "VARCHAR".
    if (t.startsWith(QLatin1String("DATETIME")) || t.startsWith(QLatin1String("TIMESTAMP")))
        return DBTimeStamp;
    if (t.startsWith(QLatin1String("DATE")))
        return DBDate;
    if (t.startsWith(QLatin1String("TIME")))
        return DBTime;
    if (t.startsWith(QLatin1String("BIGINT")))
        return BigInt;
    if (t.startsWith(QLatin1String("SMALLINT")))
        return SmallInt;
    if (t.startsWith(QLatin1String("TINYINT")))
        return TinyInt;
    // A contains test, so any declaration holding INT not caught above, such as "MEDIUMINT" or
    // "INTEGER", gives Integer.
    if (t.contains(QLatin1String("INT")))
        return Integer;
    if (t.startsWith(QLatin1String("NVARCHAR")) || t.startsWith(QLatin1String("NATIONAL VARCHAR")))
        return VarWChar;
    if (t.startsWith(QLatin1String("NCHAR")))
        return WChar;
    if (t.startsWith(QLatin1String("NTEXT")))
        return LongVarWChar;
    if (t.startsWith(QLatin1String("VARCHAR")))
        return VarChar;
    if (t.startsWith(QLatin1String("CHAR")))
        return Char;
    // Comes after the N-prefixed, VARCHAR and CHAR tests, so "NTEXT" stays LongVarWChar; any other
    // declaration containing TEXT or CLOB gives LongVarChar.
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        return LongVarChar;
    // REAL is tested before the FLOA/DOUB contains test; "DOUBLE PRECISION" gives Double.
    if (t.startsWith(QLatin1String("REAL")))
        return Single;
    if (t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return Double;
    // Matches any declaration holding MONEY, such as "SMALLMONEY".
    if (t.contains(QLatin1String("MONEY")))
        return Currency;
    if (t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")))
        return Numeric;
    // BIT must be the whole declaration, while BOOL only needs to start it.
    if (t.startsWith(QLatin1String("BOOL")) || t == QLatin1String("BIT"))
        return Boolean;
    if (t.contains(QLatin1String("BLOB")))
        return LongVarBinary;
    return VarWChar;
}

int adotype::fromPostgresOid(int oid)
{
    // Unlisted oids give Empty rather than a text type, unlike the SQLite path.
    switch (oid) {
    case 16:
        return Boolean;
    case 17:
        return LongVarBinary;
    case 18:
        return Char;
    case 20:
        return BigInt;
    case 21:
        return SmallInt;
    case 23:
        return Integer;
    case 25:
        return LongVarWChar;
    case 700:
        return Single;
    case 701:
        return Double;
    case 790:
        return Currency;
    case 1042:
        return WChar;
    case 1043:
        return VarWChar;
    case 1082:
        return DBDate;
    case 1083:
        return DBTime;
    case 1114:
    case 1184:
        return DBTimeStamp;
    case 1700:
        return Numeric;
    case 2950:
        return Guid;
    default:
        return Empty;
    }
}

int adotype::fromOdbcSqlType(int sqlType)
{
    // Each code is paired with its ODBC name in the trailing comments; unlisted codes give Empty.
    switch (sqlType) {
    case 1:
        return Char; // SQL_CHAR
    case 2:          // SQL_NUMERIC
    case 3:
        return Numeric; // SQL_DECIMAL
    case 4:
        return Integer; // SQL_INTEGER
    case 5:
        return SmallInt; // SQL_SMALLINT
    case 6:              // SQL_FLOAT
    case 8:
        return Double; // SQL_DOUBLE
    case 7:
        return Single; // SQL_REAL
    case 9:            // SQL_DATE
    case 91:
        return DBDate; // SQL_TYPE_DATE
    case 10:           // SQL_TIME
    case 92:
        return DBTime; // SQL_TYPE_TIME
    case 11:           // SQL_TIMESTAMP
    case 93:
        return DBTimeStamp; // SQL_TYPE_TIMESTAMP
    case 12:
        return VarChar; // SQL_VARCHAR
    case -1:
        return LongVarChar; // SQL_LONGVARCHAR
    case -2:
        return Binary; // SQL_BINARY
    case -3:
        return VarBinary; // SQL_VARBINARY
    case -4:
        return LongVarBinary; // SQL_LONGVARBINARY
    case -5:
        return BigInt; // SQL_BIGINT
    case -6:
        return TinyInt; // SQL_TINYINT
    case -7:
        return Boolean; // SQL_BIT
    case -8:
        return WChar; // SQL_WCHAR
    case -9:
        return VarWChar; // SQL_WVARCHAR
    case -10:
        return LongVarWChar; // SQL_WLONGVARCHAR
    case -11:
        return Guid; // SQL_GUID
    default:
        return Empty;
    }
}

int adotype::fromMetaType(QMetaType type)
{
    // Long and ULong map to BigInt, as does ULongLong, whatever their width; any type not listed,
    // strings included, gives VarWChar.
    switch (type.id()) {
    case QMetaType::Bool:
        return Boolean;
    case QMetaType::Short:
    case QMetaType::UShort:
        return SmallInt;
    case QMetaType::Int:
    case QMetaType::UInt:
        return Integer;
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return BigInt;
    case QMetaType::Float:
        return Single;
    case QMetaType::Double:
        return Double;
    case QMetaType::QDate:
        return DBDate;
    case QMetaType::QTime:
        return DBTime;
    case QMetaType::QDateTime:
        return DBTimeStamp;
    case QMetaType::QByteArray:
        return LongVarBinary;
    default:
        return VarWChar;
    }
}

bool adotype::isDate(int code)
{
    // DBTime is not counted as a date.
    return code == Date || code == DBDate || code == DBTimeStamp;
}

bool adotype::isFixedLengthText(int code)
{
    // Only Char and WChar give true; variable and long text kinds give false.
    return code == Char || code == WChar;
}
