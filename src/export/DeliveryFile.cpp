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

#include <QFile>
#include <QSaveFile>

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
        return QuotStr(value.isNull() ? QString() : value.toString());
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

bool SaveRST2CSV(DbRecordSet& result, const QString& path, bool append)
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
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw Failure(failure::PathFileAccess, file.errorString());
        if (file.write(bytes) != bytes.size() || !file.commit())
            throw Failure(failure::PathFileAccess, file.errorString());
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("SaveRST2CSV"));
        return false;
    }
}

bool fmDPX0509_cmdGenSendFile_Click(const Selection& selection, Notifier& notifier)
{
    BusyScope busy(notifier);
    try {
        if (!IsDir(selection.sendFileDir)) {
            notifier.dispElaMsg(QStringLiteral("配送檔目錄設定錯誤"));
            return false;
        }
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
        if (!SaveRST2CSV(*result, path)) {
            notifier.showMsg(QStringLiteral("配送檔轉出錯誤"));
            return false;
        }
        notifier.showMsg(QStringLiteral("已產生") + selection.orderDate + QStringLiteral("的配送檔"));
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_cmdGenSendFile_Click"));
        return false;
    }
}
