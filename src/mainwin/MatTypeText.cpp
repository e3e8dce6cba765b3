#include "mainwin/MatTypeText.h"

#include "db/Literals.h"

bool MatTypeText::isSafe(const QString& text)
{
    if (text.isEmpty())
        return true;
    // A small state machine: outside a literal only a quote may start one, and after a literal
    // only a comma (followed by the next literal) or the end may follow.
    enum class State { ExpectLiteral, InLiteral, QuoteInLiteral } state = State::ExpectLiteral;
    for (const QChar c : text) {
        switch (state) {
        case State::ExpectLiteral:
            if (c != QLatin1Char('\''))
                return false;
            state = State::InLiteral;
            break;
        case State::InLiteral:
            if (c == QLatin1Char('\''))
                state = State::QuoteInLiteral;
            break;
        case State::QuoteInLiteral:
            if (c == QLatin1Char('\''))
                state = State::InLiteral; // a doubled quote inside the literal
            else if (c == QLatin1Char(','))
                state = State::ExpectLiteral;
            else
                return false;
            break;
        }
    }
    return state == State::QuoteInLiteral;
}

QString MatTypeText::fromStored(const QString& stored)
{
    return isSafe(stored) ? stored : QString();
}

QString MatTypeText::fromPick(const QStringList& chosenTypes, const QString& current)
{
    QString result;
    for (const QString& type : chosenTypes) {
        if (!type.isEmpty())
            result += QLatin1Char(',') + QuotStr(type);
    }
    return result.isEmpty() ? current : result.mid(1);
}
