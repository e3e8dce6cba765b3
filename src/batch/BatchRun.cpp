#include "batch/BatchRun.h"

#include "app/ErrorLog.h"
#include "app/Selection.h"
#include "app/Startup.h"
#include "app/globals.h"
#include "batch/BatchCommands.h"
#include "batch/BatchConsole.h"
#include "batch/BatchNotifier.h"
#include "batch/BatchOptions.h"
#include "batch/BatchSelection.h"
#include "batch/BatchUi.h"
#include "db/Connection.h"
#include "db/DatabaseStages.h"
#include "db/Rights.h"
#include "platform/DbConnection.h"
#include "platform/FontFallback.h"
#include "worksheet/SaveLockTimeout.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace
{

/** Installs the batch UI services for the life of the object and puts the previous ones back. */
class UiScope
{
public:
    explicit UiScope(BatchConsole& console)
    {
        auto services = std::make_unique<BatchUi>(console);
        m_ui = services.get();
        m_previous = installUi(std::move(services));
    }
    ~UiScope() { installUi(std::move(m_previous)); }
    UiScope(const UiScope&) = delete;
    UiScope& operator=(const UiScope&) = delete;
    BatchUi& ui() { return *m_ui; }

private:
    BatchUi* m_ui = nullptr;
    std::unique_ptr<UiServices> m_previous;
};

/** Whether a failure was met since the watch began: a new error-log record or error-logger box. */
class FailureWatch
{
public:
    explicit FailureWatch(const BatchUi& ui) : m_ui(ui), m_boxes(ui.failureBoxes()), m_size(logSize()) {}
    bool failed() const { return m_ui.failureBoxes() > m_boxes || logSize() > m_size; }

private:
    static qint64 logSize()
    {
        const QFileInfo log(ErrPath);
        return !ErrPath.isEmpty() && log.exists() ? log.size() : 0;
    }
    const BatchUi& m_ui;
    int m_boxes;
    qint64 m_size;
};

StartupStages batchStages()
{
    StartupStages stages = databaseStartupStages();
    // No window: the rights are read and kept, there are no buttons to hide.
    stages.setRight = [](const QString& programName, QString& reason, QObject*) {
        return SetRight(programName, reason, nullptr);
    };
    return stages;
}

BatchExit runCommand(const BatchOptions& options, const Selection& selection, Notifier& notifier, BatchUi& ui,
                     BatchConsole& console)
{
    using C = BatchOptions::Command;
    switch (options.command) {
    case C::SendFile:
        return batchcommands::sendFile(selection, notifier);
    case C::Summary:
        return batchcommands::summary(false, options, selection, notifier, ui);
    case C::Category:
        return batchcommands::summary(true, options, selection, notifier, ui);
    case C::Notes:
        return batchcommands::notes(options.layout, options.pdf, selection, notifier);
    case C::Worksheet:
        return batchcommands::worksheet(
            options.csv, selection, notifier,
            options.allocate ? (options.dipSafetyStock ? batchcommands::Allocation::DippingIntoSafetyStock
                                                       : batchcommands::Allocation::KeepingSafetyStock)
                             : batchcommands::Allocation::None);
    case C::History:
        return batchcommands::history(options.csv, selection, notifier, console);
    case C::Save:
        return batchcommands::save(options.from, selection, notifier,
                                   options.overwrite    ? ConflictChoice::Overwrite
                                   : options.keepTheirs ? ConflictChoice::KeepTheirs
                                                        : ConflictChoice::Ask);
    case C::None:
    case C::Help:
        break;
    }
    return BatchExit::Refused;
}

int status(BatchExit exit)
{
    return static_cast<int>(exit);
}

} // namespace

int runBatch(const QStringList& arguments, BatchConsole& console)
{
    BatchOptions options;
    QString error;
    if (!options.parse(arguments, QDir::currentPath(), &error)) {
        console.error(QStringLiteral("DPX703: ") + error);
        return status(BatchExit::Refused);
    }
    if (options.command == BatchOptions::Command::Help) {
        console.out(BatchOptions::usage());
        return status(BatchExit::Done);
    }

    UiScope scope(console);
    BatchNotifier notifier(console);
    const QString previousFolder = QDir::currentPath();
    struct FolderBack {
        QString folder;
        ~FolderBack() { QDir::setCurrent(folder); }
    } folderBack{previousFolder};

    switch (MainBeside(batchStages())) {
    case StartupResult::Running:
        break;
    case StartupResult::Refused:
        return status(BatchExit::Refused);
    case StartupResult::SecondInstance:
    case StartupResult::NoConnection:
    case StartupResult::Failed:
        return status(BatchExit::Failed);
    }

    FailureWatch watch(scope.ui());
    // Another program holding an SQLite file keeps every statement of the job waiting, as long
    // as a save waits for another save, and the job says so.
    DbConnection::BusyWait busy(DBConn(), SaveLockTimeout::seconds() * 1000, [&notifier] {
        notifier.setStatus(QStringLiteral("等待其他程式釋放資料庫…"));
    });
    Selection selection;
    QString refusal;
    bool built = false;
    try {
        built = BatchSelection::build(options, selection, &refusal);
    } catch (...) {
        ErrLog(QStringLiteral("DPX703_Batch_Selection"));
        return status(BatchExit::Failed);
    }
    // A list loader logs its own failure and goes on with the rows it had read: a job never runs
    // on a store list or a pick cut short, nor refuses a choice such a list missed.
    if (watch.failed())
        return status(BatchExit::Failed);
    if (!built) {
        console.error(QStringLiteral("DPX703: ") + refusal);
        return status(BatchExit::Refused);
    }

    const BatchExit result = runCommand(options, selection, notifier, scope.ui(), console);
    // A save that may have been made is said as such, whatever its failure logged.
    if (result == BatchExit::OutcomeUnknown)
        return status(result);
    return status(watch.failed() ? BatchExit::Failed : result);
}

int batchMain(int argc, char** argv)
{
    routeDriverNoiseToTraceLog();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // A scheduled job has no display; the documents are laid out all the same.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    installFontFallbacks();
    BatchConsole console;
    return runBatch(arguments, console);
}
