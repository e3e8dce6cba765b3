#pragma once

#include "app/Notifier.h"

#include <QStringList>

/** A Notifier that records every channel in the order things were said. */
class RecordingNotifier : public Notifier {
public:
    QStringList messages;   // message window texts
    QStringList statuses;   // DispElaMsg texts
    QString status;         // the status panel as it stands now
    QStringList boxes;      // message box texts
    QStringList sures;      // confirmation dialog texts
    QList<int> percents;
    int beeps = 0;
    int busyDepth = 0;
    int busyCalls = 0;
    int boxAnswer = UiServices::Ok;

    void showMsg(const QString& text) override { messages << text; }
    void dispElaMsg(const QString& text, int b = 2) override
    {
        statuses << text;
        status = text;
        beeps += b;
    }
    void setStatus(const QString& text) override { status = text; }
    int messageBox(const QString& text, UiServices::Icon, UiServices::Buttons) override
    {
        boxes << text;
        return boxAnswer;
    }
    void sure(const QString& text) override { sures << text; }
    void progress(const QString&, int percent) override { percents << percent; }
    void setBusy(bool busy) override
    {
        busyDepth += busy ? 1 : -1;
        ++busyCalls;
    }
};
