/*
 * Exports one order date's delivery rows as a CP950 comma-separated file.
 * fmDPX0509_cmdGenSendFile_Click checks the folder through usableFolder, builds the query with
 * DeliveryFileSql, opens it and hands the record set to SaveRST2CSV. SaveRST2CSV makes one
 * ColumnWriter per column from its type code, writes the header and every row into one byte
 * buffer, then replaces the file with it in one step. Each ColumnWriter caches encoded values for
 * its own column, so the caches last only for one export.
 */
#include "export/DeliveryFile.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/Utilities.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/AdoType.h"
#include "platform/Codepage.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Column type codes are sorted by fixed code lists into text, date-time and number; formOf tries
// them in that order and sends any other code to Form::Other, written as the record set's own
// text.
bool isText(int code)
{
    return code == 8 || code == 129 || code == 130 || (code >= 200 && code <= 203);
}

bool isDateTime(int code)
{
    return code == 7 || (code >= 133 && code <= 135);
}

bool isNumber(int code)
{
    return (code >= 2 && code <= 6) || code == 14 || (code >= 16 && code <= 21) || code == 131;
}

enum class Form { Text, DateTime, Number, Other };

Form formOf(int code)
{
    if (isText(code))
        return Form::Text;
    if (isDateTime(code))
        return Form::DateTime;
    if (isNumber(code))
        return Form::Number;
    return Form::Other;
}

// A null or blank value becomes the unquoted word NULL. A value ReadDate cannot read throws a
// type-mismatch Failure, which SaveRST2CSV turns into its reason and false. Any other value
// becomes yyyy/MM/dd HH:mm:ss in single quotes.
QByteArray dateBytes(const QVariant& value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return QByteArrayLiteral("NULL");
    QDateTime when;
    if (!ReadDate(value, when))
        throw Failure(failure::TypeMismatch, failure::standardText(failure::TypeMismatch));
    return '\'' + when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toLatin1() + '\'';
}

// A day's file repeats the same few hundred stores, a few thousand names, one date and a handful
// of quantities hundreds of thousands of times: each distinct value of a column is formed and
// encoded once, then copied.
class ColumnWriter
{
public:
    // The form is fixed once from the column's type; append then only switches on it.
    explicit ColumnWriter(int type) : m_form(formOf(type)) {}

    // Adds one cell's bytes with no separator; the caller writes the commas and line ends.
    void append(const DbRecordSet& rs, int col, QByteArray& out)
    {
        switch (m_form) {
        case Form::Text:
            out += textBytes(rs.value(col));
            return;
        case Form::DateTime:
            out += cachedDate(rs.value(col));
            return;
        case Form::Number:
            out += numberBytes(rs.value(col));
            return;
        case Form::Other:
            out += cp950::encode(rs.text(col));
            return;
        }
    }

private:
    // Each distinct text is quoted by QuotText and encoded once. The returned reference points
    // into m_texts, and a later insert may move it; append copies it into out before the next
    // lookup.
    const QByteArray& textBytes(const QVariant& value)
    {
        const QString text = value.isNull() ? QString() : value.toString();
        auto known = m_texts.constFind(text);
        if (known == m_texts.constEnd())
            known = m_texts.insert(text, cp950::encode(QuotText(text)));
        return *known;
    }

    // Text is keyed by its exact spelling, so two spellings of one number are two entries that may
    // give the same bytes. Other values are keyed by their double.
    const QByteArray& numberBytes(const QVariant& value)
    {
        // A number that comes as text is read by the text's own rule; the same text gives the same number.
        if (value.typeId() == QMetaType::QString && !value.isNull()) {
            const QString text = value.toString();
            auto known = m_numberTexts.constFind(text);
            if (known == m_numberTexts.constEnd())
                known = m_numberTexts.insert(text, NumText(NumVal(value)).toLatin1());
            return *known;
        }
        const double number = NumVal(value);
        // NaN never equals itself: a cache would never find it again.
        if (std::isnan(number)) {
            m_scratch = NumText(number).toLatin1();
            return m_scratch;
        }
        auto known = m_numbers.constFind(number);
        if (known == m_numbers.constEnd())
            known = m_numbers.insert(number, NumText(number).toLatin1());
        return *known;
    }

    // The rows of a column seldom change their date: the last one is kept with its text. A time
    // of day reads the same where both the instant and the offset from UTC are the same.
    const QByteArray& cachedDate(const QVariant& value)
    {
        // The first call, or a value sameDate does not match, forms the bytes anew. If dateBytes
        // throws, m_lastDate and m_dateBytes keep the previous pair.
        if (!m_lastDate || !sameDate(*m_lastDate, value)) {
            m_dateBytes = dateBytes(value);
            m_lastDate = value;
        }
        return m_dateBytes;
    }

    // Values of different types or different nullness never match, while two nulls of one type do.
    // Invalid date-times and any type not listed never match, so those values are formed on every
    // row.
    static bool sameDate(const QVariant& a, const QVariant& b)
    {
        if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
            return false;
        if (a.isNull())
            return true;
        switch (a.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime x = a.toDateTime();
            const QDateTime y = b.toDateTime();
            return x.isValid() && y.isValid() && x == y && x.offsetFromUtc() == y.offsetFromUtc();
        }
        case QMetaType::QDate:
            return a.toDate() == b.toDate();
        case QMetaType::QString:
            return a.toString() == b.toString();
        case QMetaType::QByteArray:
            return a.toByteArray() == b.toByteArray();
        default:
            return false;
        }
    }

    Form m_form;
    // Quoted, encoded texts keyed by the text.
    QHash<QString, QByteArray> m_texts;
    // Number bytes keyed by the number's text as it came.
    QHash<QString, QByteArray> m_numberTexts;
    // Number bytes keyed by value.
    QHash<double, QByteArray> m_numbers;
    // The last date value formed; empty before the first row.
    std::optional<QVariant> m_lastDate;
    QByteArray m_dateBytes;
    // Holds a NaN's bytes only until the next call overwrites them.
    QByteArray m_scratch;
};

} // namespace

// Only orders whose number starts with DPX are taken, with quantities summed per store, date,
// material and order number.
QString DeliveryFileSql(const QString& date)
{
    return QStringLiteral(
               "Select StoreID , Orderdate , MatName , sum(Qty) as TQty , orderno from MatOrder ") +
           QStringLiteral(" Where OrderDate = ") + QuotStr(date) +
           QStringLiteral("   And Left(OrderNo,3) = 'DPX' ") +
           QStringLiteral(" group by StoreID , Orderdate , MatName , orderno");
}

bool SaveRST2CSV(DbRecordSet& result, const QString& path, bool append, QString* reason)
{
    // With no row left, nothing is written and reason is not touched.
    if (result.eof())
        return false;
    try {
        // A leading RNO column, in any letter case, is skipped in the header and every row;
        // columns[c - first] keeps each writer on its column.
        const int first = result.fieldName(0).toUpper() == QLatin1String("RNO") ? 1 : 0;
        QStringList names;
        std::vector<ColumnWriter> columns;
        for (int c = first; c < result.fieldCount(); ++c) {
            names << result.fieldName(c);
            columns.emplace_back(result.fieldType(c));
        }
        QByteArray bytes;
        // With append, the old file's bytes lead and a second header follows them. A file that
        // cannot be opened is taken as empty.
        if (append) {
            QFile existing(path);
            if (existing.exists() && existing.open(QIODevice::ReadOnly))
                bytes = existing.readAll();
        }
        bytes += cp950::encode(names.join(QLatin1Char(','))) + "\r\n";
        // Starts at the record set's current row and leaves it at eof.
        for (; !result.eof(); result.moveNext()) {
            for (int c = first; c < result.fieldCount(); ++c) {
                if (c > first)
                    bytes += ',';
                columns[c - first].append(result, c, bytes);
            }
            bytes += "\r\n";
        }
        // The stores' systems pick the file up on their own: it must never be seen half-written.
        replaceFile(path, bytes);
        return true;
    } catch (const Failure& failure) {
        if (reason)
            *reason = failure.message();
        ErrLog(QStringLiteral("SaveRST2CSV"));
        return false;
    } catch (...) {
        ErrLog(QStringLiteral("SaveRST2CSV"));
        return false;
    }
}

namespace {

// The folder of the delivery file, offered to be made when it does not exist; false after
// telling the clerk that it cannot be used.
bool usableFolder(const QString& folder, Notifier& notifier)
{
    const QString refusal = QStringLiteral("配送檔目錄設定錯誤");
    // An existing directory passes without a question.
    if (IsDir(folder))
        return true;
    // A blank setting is refused without offering to make it.
    if (folder.trimmed().isEmpty()) {
        notifier.dispElaMsg(refusal);
        return false;
    }
    // A path that exists but is not a directory is refused rather than offered.
    if (QFileInfo::exists(folder)) {
        notifier.dispElaMsg(refusal + QStringLiteral(": ") + folder + QStringLiteral(" 不是目錄"));
        return false;
    }
    const int answer = notifier.messageBox(QStringLiteral("配送檔目錄不存在:\r\n") + folder +
                                               QStringLiteral("\r\n要建立這個目錄嗎?"),
                                           UiServices::Icon::Question, UiServices::YesNo);
    if (answer != UiServices::Yes) {
        notifier.dispElaMsg(refusal + QStringLiteral(": ") + folder + QStringLiteral(" 不存在"));
        return false;
    }
    // mkpath also makes missing parent folders; IsDir is asked again to confirm the result.
    if (!QDir().mkpath(folder) || !IsDir(folder)) {
        notifier.dispElaMsg(refusal + QStringLiteral(": ") + folder + QStringLiteral(" 無法建立"));
        return false;
    }
    return true;
}

} // namespace

bool fmDPX0509_cmdGenSendFile_Click(const Selection& selection, Notifier& notifier)
{
    BusyScope busy(notifier);
    try {
        // The folder is checked before the date, so a bad folder is what the clerk hears first.
        if (!usableFolder(selection.sendFileDir, notifier))
            return false;
        const QString date = DBDateSave(selection.orderDate);
        // An empty result from DBDateSave is taken as no usable date entered.
        if (date.isEmpty()) {
            notifier.dispElaMsg(QStringLiteral("請輸入配送日期"));
            return false;
        }
        const QString path =
            AddPathSep(selection.sendFileDir, QStringLiteral("/")) + QStringLiteral("MATORDER.txt");
        auto result = DBConn().openRecordSet(DeliveryFileSql(date));
        // An empty result is told here, so a false from SaveRST2CSV below means the write failed.
        if (result->eof()) {
            notifier.showMsg(QStringLiteral("沒有配送資料"));
            return false;
        }
        QString reason;
        // append is false: the file is replaced, not extended.
        if (!SaveRST2CSV(*result, path, false, &reason)) {
            notifier.showMsg(QStringLiteral("配送檔轉出錯誤") +
                             (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
            return false;
        }
        // An earlier refusal in the status panel no longer holds.
        notifier.setStatus(QString());
        notifier.showMsg(QStringLiteral("已產生") + selection.orderDate + QStringLiteral("的配送檔\r\n") +
                         path);
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_cmdGenSendFile_Click"));
        return false;
    }
}
