#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

/**
 * The benchmarks' database: a year of generated orders for 12 stores and 2,000 materials, made
 * once and kept (an SQLite file under $DPX_BENCH_DIR or /tmp/dpx-bench, a database "dpxbench"
 * on the PostgreSQL server that DPX_PG_* name). Opening one makes it DBConn with its dialect.
 */
namespace bench {

struct Target {
    QString name;   // "SQLite" or "PostgreSQL"
    QString connectionString;
};

/** The targets available here: SQLite always, PostgreSQL when DPX_PG_* are set. */
QList<Target> targets();
/** Makes \a target's database when it is missing, then opens it as DBConn. */
void open(const Target& target);
/** The newest day of the data: every store has orders on it, no delivery is saved yet. */
QDate lastDay();
/** The 12 store ids in list order. */
QStringList stores();
/** Milliseconds \a work takes. */
double millis(const std::function<void()>& work);
/** Sets up an installation-less run: offscreen UI whose boxes go to standard error. */
void initRun();

} // namespace bench
