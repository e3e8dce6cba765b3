#pragma once

#include "app/Notifier.h"
#include "app/Selection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

/**
 * The benchmarks' database: generated orders for a chain, made once per size and kept (an SQLite
 * file under $DPX_BENCH_DIR or /tmp/dpx-bench, a database "dpxbench…" on the PostgreSQL server
 * that DPX_PG_* name). Opening one makes it DBConn with its dialect. The size comes from the
 * command line of the bench program (see configure()).
 */
namespace bench {

struct Size {
    int stores = 12;
    int materials = 2000;
    int days = 365;
    bool dense = false; // every store orders every material on the timed day
    /** "12x2000" or "12x2000-dense": names the size's database. */
    QString tag() const;
};

/**
 * Reads the bench program's options:
 *   --dense         a full day: every store orders every material on the timed day
 *   --large         100 stores x 3,000 materials, 30 days, dense
 *   --huge          200 stores x 5,000 materials, 30 days, dense
 *   --target NAME   SQLite or PostgreSQL only (also DPX_BENCH_ONLY)
 *   --one KEY       times the step KEY once in this process and prints it: the cold run
 *   --plan          says what a run would time and generate, and stops before any of it
 * Returns -1 when the bench is to run, else the status to exit with (usage printed, plan told).
 * \a database: whether the bench reads a database (the plan names the targets and their data).
 */
int configure(int argc, char** argv, bool database = true);
/** The size configure() chose. */
const Size& size();
/** The step --one asked for: this process is its cold run. Empty in a bench's own run. */
QString oneStep();
/** The size options given, as a cold run's process is to get them. */
QStringList sizeOptions();
/**
 * Timed runs behind every warm figure: three, after one untimed run (DPX_BENCH_RUNS to change).
 */
int runs();

struct Target {
    QString name; // "SQLite" or "PostgreSQL" ("memory" for a bench without database)
    QString connectionString;
};

/** The targets available here: SQLite always, PostgreSQL when DPX_PG_* are set; --target narrows. */
QList<Target> targets();
/**
 * Makes \a target's database when it is missing, then opens it as DBConn. For PostgreSQL it
 * reads and prints the server's fsync and synchronous_commit (see durable()).
 */
void open(const Target& target);
/**
 * Whether figures on \a target include commits as a clerk's server makes them: false for a
 * PostgreSQL server with fsync or synchronous_commit off, whose figures are then marked.
 */
bool durable(const QString& target);
/** The newest day of the data: every store has orders on it, no delivery is saved yet. */
QDate lastDay();
/** The size's store ids in list order. */
QStringList stores();
/** The clerk's choice the benches time: the last day, every store, all material types. */
Selection daySelection();
/** Milliseconds \a work takes. */
double millis(const std::function<void()>& work);
/** Sets up an installation-less run: offscreen UI whose boxes go to standard error. */
void initRun();
/** One line of text about \a target's figures, marked when they are not durable. */
void say(const QString& target, const QString& text);

/** A notifier that passes the message window and status texts to standard error. */
class QuietNotifier : public Notifier {
public:
    void showMsg(const QString& text) override;
    void dispElaMsg(const QString& text, int beeps) override;
    void setStatus(const QString&) override {}
    int messageBox(const QString&, UiServices::Icon, UiServices::Buttons) override { return UiServices::Ok; }
    void sure(const QString&) override {}
    void progress(const QString&, int) override {}
    void setBusy(bool) override {}
};

} // namespace bench
