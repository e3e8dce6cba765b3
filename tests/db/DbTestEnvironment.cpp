/*
 * Sets up per-test process state and takes it down again. The settings-folder environment variable
 * is pointed at a temporary folder, configuration is loaded, and the log files are decoded so
 * tests can check them.
 */
#include "DbTestEnvironment.h"

#include "app/Config.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/MsgCatalogue.h"
#include "platform/DbConnection.h"

DbTestEnvironment::DbTestEnvironment(const QString& ini)
    : m_previousSettings(qgetenv("DPX_SETTINGS_DIR")), m_installation(std::make_unique<Installation>())
{
    // The previous value was read in the initialiser list, before this line overwrites it.
    qputenv("DPX_SETTINGS_DIR", m_settings.path().toUtf8());
    if (!ini.isEmpty())
        m_installation->writeIni(ini);
    InitGlobal(QStringLiteral("IDPARAM.INI"));
    CloseMsgDB();
}

DbTestEnvironment::~DbTestEnvironment()
{
    CloseMsgDB();
    DBConnHolder().reset();
    // Whether the variable was unset or set to an empty value, it ends up unset.
    if (m_previousSettings.isEmpty())
        qunsetenv("DPX_SETTINGS_DIR");
    else
        qputenv("DPX_SETTINGS_DIR", m_previousSettings);
}

QString DbTestEnvironment::errorLog() const
{
    return readCp950(ErrPath);
}

QString DbTestEnvironment::traceLog() const
{
    return readCp950(LogPath);
}

int DbTestEnvironment::errorRecords() const
{
    // Counts how often the marker that opens each error record appears.
    return static_cast<int>(errorLog().count(QStringLiteral("**記錄時間 - ")));
}
