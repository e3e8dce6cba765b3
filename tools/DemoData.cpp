// Builds the demonstration databases: the main database of a store chain (SQLite file or
// PostgreSQL), the suite's menu database with a demo user, and the message catalogue.

#include "DemoChain.h"

#include "db/SchemaFiles.h"
#include "platform/ConnectionString.h"
#include "platform/DbConnection.h"
#include "platform/Failure.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace
{
// Writes one UTF-8 line to standard output and flushes at once, so progress shows up while a long
// fill is still running, even when output is piped; main also passes it to fillMain as the
// progress callback.
void say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

/** A plain path means an SQLite file; anything with "=" is a connection string. */
QString connectionOf(const QString& target)
{
    // A target containing '=' is used unchanged, otherwise it becomes an SQLite data source; for
    // example "out/main.db" turns into "Provider=SQLite;Data Source=out/main.db".
    return target.contains(QLatin1Char('=')) ? target
                                             : QStringLiteral("Provider=SQLite;Data Source=") + target;
}

// Opens the target, wiping earlier content when fresh is set: an SQLite file is deleted and
// recreated empty, while other databases keep their files and lose only the listed tables.
std::unique_ptr<DbConnection> openFresh(const QString& target, bool fresh, const QStringList& tables)
{
    const QString connStr = connectionOf(target);
    const DbTarget where = DbTarget::from(connStr);
    if (where.qtDriver == QLatin1String("QSQLITE")) {
        if (fresh)
            QFile::remove(where.databaseName);
        QDir().mkpath(QFileInfo(where.databaseName).absolutePath());
        QFile file(where.databaseName);
        // An existing file is left as it is; only a missing one is created empty, and failing to
        // create it ends the run with failure 75.
        if (!file.exists() && !file.open(QIODevice::WriteOnly))
            throw Failure(75, QStringLiteral("Cannot create ") + where.databaseName);
    }
    auto connection = std::make_unique<DbConnection>();
    connection->setConnectionString(connStr);
    connection->setCommandTimeout(0);
    connection->open();
    // Drop failures are swallowed, so a table that cannot be dropped does not stop the run.
    if (fresh && where.qtDriver != QLatin1String("QSQLITE"))
        for (const QString& table : tables) {
            try {
                connection->execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
            } catch (const Failure&) {
            }
        }
    return connection;
}

// A print logo of one inch by a third of an inch (300 x 100 dots at 300 dpi), on a transparent
// ground so that it sits on the page as printed matter does.
void writeLogo(const QString& path)
{
    // At 300 dots per inch, 300 / 0.0254 m ≈ 11811 dots per metre, which makes the 300 x 100 image
    // one inch by a third of an inch when printed.
    constexpr int DotsPerMeter = 11811; // 300 dpi
    QImage logo(300, 100, QImage::Format_ARGB32);
    logo.setDotsPerMeterX(DotsPerMeter);
    logo.setDotsPerMeterY(DotsPerMeter);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor(0x20, 0x80, 0x30));
    QFont font = painter.font();
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(logo.rect(), Qt::AlignCenter, DemoChain::chainName());
    painter.end();
    // The logo's folder is created first, so a path into a folder that does not exist yet can
    // still be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    logo.save(path);
}
} // namespace

int main(int argc, char** argv)
{
    // With no platform or display named, the offscreen platform lets fonts and QPainter work on a
    // headless machine; this must happen before QGuiApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the demonstration databases of DPX703."));
    parser.addHelpOption();
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), "Main database as an SQLite file.", "file");
    const QCommandLineOption main(QStringLiteral("main"),
                                  "Main database as a connection string (PostgreSQL).", "connection");
    const QCommandLineOption menu(QStringLiteral("menu"), "Menu database: SQLite file or connection string.",
                                  "target");
    const QCommandLineOption catalogue(QStringLiteral("catalogue"),
                                       "Message catalogue file to write (SQLite).", "file");
    const QCommandLineOption logo(QStringLiteral("logo"), "Logo picture to write (PNG).", "file");
    const QCommandLineOption stores(QStringLiteral("stores"), "Number of stores (8).", "n", "8");
    const QCommandLineOption materials(QStringLiteral("materials"), "Number of materials (120).", "n", "120");
    const QCommandLineOption days(QStringLiteral("days"), "Days of store orders up to the last day (14).",
                                  "n", "14");
    const QCommandLineOption lastDay(QStringLiteral("last-day"), "Last order day, YYYY/MM/DD (today).",
                                     "date");
    const QCommandLineOption seed(QStringLiteral("seed"), "Random seed (703).", "n", "703");
    const QCommandLineOption apid(QStringLiteral("apid"), "Application id of the rights rows (DPX).", "id",
                                  "DPX");
    const QCommandLineOption shiftMode(QStringLiteral("shift-mode"), "Orders per shift (ShiftMatRpt = Y).");
    const QCommandLineOption fresh(QStringLiteral("fresh"), "Start from empty databases.");
    parser.addOptions({sqlite, main, menu, catalogue, logo, stores, materials, days, lastDay, seed, apid,
                       shiftMode, fresh});
    parser.process(application);

    try {
        // When both --main and --sqlite are given, --main wins; with neither, the target is empty
        // and the main database is skipped.
        const QString mainTarget = parser.isSet(main) ? parser.value(main) : parser.value(sqlite);
        if (!mainTarget.isEmpty()) {
            DemoChain::Scale scale;
            // toInt yields 0 for text that is not a number, so a bad count is caught by the check
            // below rather than passed through; a bad seed becomes 0 and is not checked.
            scale.stores = parser.value(stores).toInt();
            scale.materials = parser.value(materials).toInt();
            scale.days = parser.value(days).toInt();
            scale.seed = parser.value(seed).toUInt();
            scale.shiftMode = parser.isSet(shiftMode);
            if (parser.isSet(lastDay))
                scale.lastDay = QDate::fromString(parser.value(lastDay), QStringLiteral("yyyy/MM/dd"));
            if (!scale.lastDay.isValid() || scale.stores < 1 || scale.materials < 1 || scale.days < 1)
                throw Failure(5, QStringLiteral("invalid scale or date"));
            say(QStringLiteral("主資料庫: ") + ConnectionString::masked(connectionOf(mainTarget)));
            auto connection = openFresh(mainTarget, parser.isSet(fresh),
                                        {"MATORDER", "matrpt", "shift", "MatList", "Store", "xxPARAM"});
            schema::apply(*connection, QStringLiteral("main"));
            DemoChain(scale).fillMain(*connection, say);
        }
        if (parser.isSet(menu)) {
            say(QStringLiteral("主選單資料庫: ") +
                ConnectionString::masked(connectionOf(parser.value(menu))));
            auto connection = openFresh(parser.value(menu), parser.isSet(fresh), {"ID_Right", "ID_User"});
            schema::apply(*connection, QStringLiteral("menu"));
            DemoChain::fillMenu(*connection, parser.value(apid));
        }
        if (parser.isSet(catalogue)) {
            say(QStringLiteral("訊息檔: ") + parser.value(catalogue));
            // The catalogue is always rebuilt from empty, whether or not --fresh is given.
            auto connection = openFresh(parser.value(catalogue), true, {"Msg"});
            schema::apply(*connection, QStringLiteral("catalogue"));
            schema::fillCatalogue(*connection);
        }
        if (parser.isSet(logo))
            writeLogo(parser.value(logo));
        // With nothing to do, showHelp prints the usage and ends the process with status 2.
        if (mainTarget.isEmpty() && !parser.isSet(menu) && !parser.isSet(catalogue) && !parser.isSet(logo))
            parser.showHelp(2);
    } catch (const Failure& f) {
        // The failure text is masked the same way as the connection lines printed above, before it
        // goes to standard error; the run then exits with status 1.
        std::fprintf(stderr, "dpx-demo-data: %s\n",
                     ConnectionString::masked(f.message()).toUtf8().constData());
        return 1;
    }
    return 0;
}
