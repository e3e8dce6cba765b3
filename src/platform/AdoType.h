#pragma once

#include <QMetaType>
#include <QString>

/**
 * The database client's field type codes, as the suite's programs compare them, and their
 * mapping from what each Qt driver reports: SQLite's declared column type, PostgreSQL's type
 * oid, ODBC's SQL type, or else the value's own type.
 */
namespace adotype
{

constexpr int Empty = 0;
constexpr int SmallInt = 2;
constexpr int Integer = 3;
constexpr int Single = 4;
constexpr int Double = 5;
constexpr int Currency = 6;
constexpr int Date = 7;
constexpr int BSTR = 8;
constexpr int Boolean = 11;
constexpr int Decimal = 14;
constexpr int TinyInt = 16;
constexpr int BigInt = 20;
constexpr int Guid = 72;
constexpr int Binary = 128;
constexpr int Char = 129;
constexpr int WChar = 130;
constexpr int Numeric = 131;
constexpr int DBDate = 133;
constexpr int DBTime = 134;
constexpr int DBTimeStamp = 135;
constexpr int VarChar = 200;
constexpr int LongVarChar = 201;
constexpr int VarWChar = 202;
constexpr int LongVarWChar = 203;
constexpr int VarBinary = 204;
constexpr int LongVarBinary = 205;

/** From an SQLite declared column type ("NVARCHAR(40)", "DATE", "NUMERIC(12,2)" ...); 0 when empty. */
int fromSqliteDeclared(const QString& declared);
/** From a PostgreSQL type oid; 0 when unknown. */
int fromPostgresOid(int oid);
/** From an ODBC SQL type (SQL_VARCHAR, SQL_TYPE_DATE ...); 0 when unknown. */
int fromOdbcSqlType(int sqlType);
/** From the Qt type of a value, when the driver tells nothing better. */
int fromMetaType(QMetaType type);

/** Date, database date or database time stamp: the codes the grid loaders show as dates. */
bool isDate(int code);
/** A text type of fixed length: its values come back blank-padded to the column's width. */
bool isFixedLengthText(int code);

} // namespace adotype
