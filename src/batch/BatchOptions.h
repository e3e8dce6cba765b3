#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/**
 * The command line of a batch run: "--batch COMMAND [OPTIONS]". The options mirror the main
 * window's fields and boxes; the output options say where a command writes. Parsing is strict:
 * an unknown option, a missing or repeated value, or an option the command has no use for is
 * refused with a text that names it, before anything signs in.
 */
class BatchOptions
{
public:
    enum class Command { None, Help, SendFile, Summary, Category, Notes, Worksheet, Save, History };
    enum class NoteLayout { A4, Letter, M1, Return, Hqm };

    Command command = Command::None;
    NoteLayout layout = NoteLayout::A4;

    std::optional<QString> date; // as typed; orderDate() reads it. Absent: today, as the window starts
    QString shift;               // shift code
    QStringList types;           // material type codes as typed, without quotes
    bool excludeTypes = false;
    bool allStores = false;
    QStringList stores; // store IDs as typed
    bool landscape = false;
    bool printQty0 = false;
    bool noAmount = false;
    bool updatePrice = false;
    // save: what to do with lines someone else changed since the file was written
    bool overwrite = false;
    bool keepTheirs = false;
    // worksheet: fair-share allocation of short stock before writing, and whether it may share the safety
    // stock
    bool allocate = false;
    bool dipSafetyStock = false;
    std::optional<QString> heading; // absent: the parameter DPX703_HeadM1, as the window starts
    QString printer;

    // Output and input files, absolute (resolved against the folder the run started in).
    QString dir;
    QString pdf;
    QString csv;
    QString xls;
    QString xlsx;
    QString from;

    /** True when the process arguments ask for a batch run (the first argument is --batch). */
    static bool requested(const QStringList& arguments);
    static bool requested(int argc, char** argv);

    /**
     * Reads \a arguments (without the program name, starting with --batch). Relative file names
     * are made absolute against \a workingFolder. False with the reason in \a error.
     */
    bool parse(const QStringList& arguments, const QString& workingFolder, QString* error);

    /**
     * The order date the selection starts from, as the window's date field takes it: --date read by
     * TypedDate under the Calendar setting and handed on in its display form, so any spelling the
     * field accepts means the same day to every command. Today when --date is absent; a blank
     * --date is handed on as it is, for each command to say the date is missing as the window's do.
     * Calendar is read with the configuration, so this waits until the run has started up (parse
     * comes before that). False with TypedDate's reason, naming the option, in \a error.
     */
    bool orderDate(QString* display, QString* error) const;

    /** The --help text: the commands, the options and the exit statuses. */
    static QString usage();
};
