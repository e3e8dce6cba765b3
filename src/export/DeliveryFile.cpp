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

namespace {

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

QString valueText(const DbRecordSet& rs, int col)
{
    const int type = rs.fieldType(col);
    const QVariant value = rs.value(col);
    if (isText(type))
        return QuotText(value.isNull() ? QString() : value.toString());
    if (isDateTime(type)) {
        if (value.isNull() || value.toString().trimmed().isEmpty())
            return QStringLiteral("NULL");
        QDateTime when;
        if (!ReadDate(value, when))
            throw Failure(failure::TypeMismatch, failure::standardText(failure::TypeMismatch));
        return QLatin1Char('\'') + when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QLatin1Char('\'');
    }
    if (isNumber(type))
        return NumText(NumVal(value));
    return rs.text(col);
}

} // namespace

QString DeliveryFileSql(const QString& date)
{
    return QStringLiteral("Select StoreID , Orderdate , MatName , sum(Qty) as TQty , orderno from MatOrder ")
           + QStringLiteral(" Where OrderDate = ") + QuotStr(date) + QStringLiteral("   And Left(OrderNo,3) = 'DPX' ")
           + QStringLiteral(" group by StoreID , Orderdate , MatName , orderno");
}

bool SaveRST2CSV(DbRecordSet& result, const QString& path, bool append, QString* reason)
{
    if (result.eof())
        return false;
    try {
        const int first = result.fieldName(0).toUpper() == QLatin1String("RNO") ? 1 : 0;
        const QString crlf = QStringLiteral("\r\n");
        QStringList names;
        for (int c = first; c < result.fieldCount(); ++c)
            names << result.fieldName(c);
        QString text = names.join(QLatin1Char(',')) + crlf;
        for (; !result.eof(); result.moveNext()) {
            QStringList values;
            for (int c = first; c < result.fieldCount(); ++c)
                values << valueText(result, c);
            text += values.join(QLatin1Char(',')) + crlf;
        }

        QByteArray bytes;
        if (append) {
            QFile existing(path);
            if (existing.exists() && existing.open(QIODevice::ReadOnly))
                bytes = existing.readAll();
        }
        bytes += cp950::encode(text);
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
    if (IsDir(folder))
        return true;
    if (folder.trimmed().isEmpty()) {
        notifier.dispElaMsg(refusal);
        return false;
    }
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
        if (!usableFolder(selection.sendFileDir, notifier))
            return false;
        const QString date = DBDateSave(selection.orderDate);
        if (date.isEmpty()) {
            notifier.dispElaMsg(QStringLiteral("請輸入配送日期"));
            return false;
        }
        const QString path = AddPathSep(selection.sendFileDir, QStringLiteral("/")) + QStringLiteral("MATORDER.txt");
        auto result = DBConn().openRecordSet(DeliveryFileSql(date));
        if (result->eof()) {
            notifier.showMsg(QStringLiteral("沒有配送資料"));
            return false;
        }
        QString reason;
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
