#pragma once

#include <QString>
#include <functional>

class QObject;
class SingleInstance;

/**
 * The stages that start-up runs in its fixed order. The floors above this one supply them
 * (catalogue, connection, program settings, rights, main window), so start-up itself knows
 * none of them and a test can stand in for any.
 */
struct StartupStages {
    std::function<void()> initMsgDB;
    /** Opens the main connection; false when it could not and has told the user. */
    std::function<bool()> initConnection;
    std::function<void()> initDPX;
    /** Creates the main window (not shown yet) and keeps it where the window floor reads it (MainForm). */
    std::function<QObject*()> createMainWindow;
    /** The rights check; fills \a reason on a refusal. */
    std::function<bool(const QString& programName, QString& reason, QObject* mainForm)> setRight;
    std::function<QString(const QString& messageId)> localMsg;
    /** Places the main window at the bottom right of its screen (PlaceFormBottomRight). */
    std::function<void(QObject* mainForm)> placeMainWindow;
    std::function<void(QObject* mainForm)> showMainWindow;
    /**
     * A start that ends before the rights check (another copy runs, no connection, a failure)
     * still spends the menu program's hand-over, so that no later start signs in on it.
     */
    std::function<void()> spendHandOver;
};

enum class StartupResult {
    SecondInstance, // another copy runs: end silently
    NoConnection,   // the connection step told the user: end
    Refused,        // the rights check refused: box shown, end
    Failed,         // a failure was logged: end unless the window is showing
    Running         // the main window is shown
};

/** The whole start-up sequence; logs under "sub_Main". */
StartupResult Main(const StartupStages& stages, SingleInstance& instance);

/**
 * The same sequence without the single-instance check, for a run that works beside an open
 * window (batch mode): it signs in the same way but never holds the window's lock.
 */
StartupResult MainBeside(const StartupStages& stages);
