/*
 * Drives TypedDate::read through a table of typed texts under several Calendar forms and date
 * separators, which it takes from the globals Calendar and DateSep. Each case checks the display
 * form and ok(), and that a refusal's message names the trimmed text. Where the form shows a day,
 * the displayed date is saved with DBDateSave and read back with ReadDate to the same day. The
 * last checks pin the empty-input prompt and the refusal wording, which ends with today's date.
 */
#include "db/TypedDate.h"
#include "DbTestEnvironment.h"
#include "app/globals.h"
#include "db/Literals.h"

#include <gtest/gtest.h>

namespace
{
// What the clerk types into the order date, under each Calendar form: the day read (shown back in
// the display form, which every command reads back) or a refusal that names the text.
TEST(TypedDate, ReadsWhatTheCalendarCouldHavePickedAndNothingElse)
{
    DbTestEnvironment env;
    const struct {
        const char* calendar;
        const char* sep;
        const char* typed;
        const char* shown; // "" when refused
    } cases[] = {
        {"YYYY/MM/DD", "/", "2021/03/05", "2021/03/05"},
        {"YYYY/MM/DD", "/", " 2021/3/5 ", "2021/03/05"},
        {"YYYY/MM/DD", "/", "2021-03-05", "2021/03/05"},
        {"YYYY/MM/DD", "/", "20210305", "2021/03/05"},
        {"YYYY/MM/DD", "/", "２０２１／０３／０５", "2021/03/05"}, // full-width, from a Chinese input method
        {"YYYY/MM/DD", "/", "2024/02/29", "2024/02/29"},
        {"YYYY/MM/DD", "/", "2021/02/30", ""},
        {"YYYY/MM/DD", "/", "2021/13/01", ""},
        {"YYYY/MM/DD", "/", "21/03/05", ""},
        {"YYYY/MM/DD", "/", "1100305", ""},
        {"YYYY/MM/DD", "/", "", ""},
        {"YYYY/MM/DD", "/", "   ", ""},
        {"YYYY/MM/DD", "/", "tomorrow", ""},
        {"YYYY/MM/DD", "/", "2021/03/05/01", ""},
        {"YYYY/MM/DD", "-", "2021-3-5", "2021-03-05"},
        {"CCMMDD", "/", "1100305", "1100305"},
        {"CCMMDD", "/", "110/3/5", "1100305"},
        {"CCMMDD", "/", "980105", "980105"},
        {"CCMMDD", "/", "1100230", ""},
        {"CCMMDD", "/", "0000305", ""},
        {"CC/MM/DD", "/", "110/03/05", "110/03/05"},
        {"CC/MM/DD", "/", "1100305", "110/03/05"},
        {"CC/MM/DD", "/", "93/5/17", "93/05/17"},
        // The ROC count starts at year 1 (1912): no year 0, however signed.
        {"CC/MM/DD", "/", "1/01/01", "01/01/01"},
        {"CC/MM/DD", "/", "-0/01/01", ""},
        {"CC/MM/DD", "/", "+0/01/01", ""},
        {"CC/MM/DD", "/", "0/01/01", ""},
        {"CC/MM/DD", "/", "-1/01/01", ""},
        {"CC/MM/DD", "/", "－０／０１／０１", ""},
        {"CC/MM/DD", "-", "-0-01-01", ""},
        {"CCMMDD", "/", "-00101", ""},
        {"YY/MM/DD", "/", "21/03/05", "21/03/05"},
        {"YYMMDD", "/", "210305", "210305"},
        {"YYMMDD", "/", "2021/03/05", ""},
        {"YYYY/MM", "/", "2021/3", "2021/03"},
        {"YYYY/MM", "/", "2021/03/05", ""},
        {"DD.MM.YYYY", "/", "05.03.2021", "05.03.2021"},
        {"DD.MM.YYYY", "/", "30.02.2021", ""},
    };
    // In the CCMMDD form, "1100305" is ROC year 110, that is 2021, March 5; "980105" keeps the
    // two-digit year 98 and stays six digits.
    for (const auto& c : cases) {
        // Set before each read, since read and display take the form and separator from these
        // globals.
        Calendar = QString::fromLatin1(c.calendar);
        DateSep = QString::fromLatin1(c.sep);
        const QString typed = QString::fromUtf8(c.typed);
        const TypedDate date = TypedDate::read(typed);
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(date.display(), shown) << c.calendar << " [" << c.typed << "]";
        EXPECT_EQ(date.ok(), !shown.isEmpty()) << c.calendar << " [" << c.typed << "]";
        // The round trip runs only where calendarShowsDay holds, so a saved display must land on
        // the very day read produced.
        if (date.ok() && TypedDate::calendarShowsDay()) {
            QDateTime stored;
            EXPECT_TRUE(ReadDate(DBDateSave(date.display()), stored) && stored.date() == date.date())
                << c.calendar << " [" << c.typed << "] reads back";
        }
        if (!date.ok()) {
            EXPECT_FALSE(date.message().isEmpty());
            // Blank or all-space input has no text to name, so only the message's presence is
            // checked.
            if (!typed.trimmed().isEmpty())
                EXPECT_TRUE(date.message().contains(typed.trimmed())) << date.message().toStdString();
        }
    }
    // Reset to the default form, because the refusal wording checked below quotes the form.
    Calendar = QStringLiteral("YYYY/MM/DD");
    DateSep = QStringLiteral("/");
    EXPECT_EQ(TypedDate::read(QString()).message(), QStringLiteral("請輸入訂貨日期"));
    // The example date comes from the clock, so the expected text is built with DBDateDisp rather
    // than written out.
    EXPECT_EQ(TypedDate::read(QStringLiteral("2021/02/30")).message(),
              QStringLiteral("「2021/02/30」不是正確的日期，請依 YYYY/MM/DD 的格式輸入，例如 ") +
                  DBDateDisp(QDate::currentDate()));
}
} // namespace
