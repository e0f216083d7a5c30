#pragma once

#include <QString>
#include <QWidget>

// The transfer progress alert of uploads and downloads (controls/TransferProgressAlert): a title, a
// message, a bar and its label. The server link keeps the widget, which goes once dismissed, and
// changes it through here.
class ProgressAlert {
public:
    virtual void setTitle(const QString& title) = 0;
    virtual void setMessage(const QString& message) = 0;
    // The label shows the text, the bar the fraction (0 to 1).
    virtual void setProgress(double fraction, const QString& text) = 0;
    virtual void dismiss() = 0;

    // The alert a widget is; nullptr for none.
    static ProgressAlert* of(QWidget* widget) { return dynamic_cast<ProgressAlert*>(widget); }

protected:
    ~ProgressAlert() = default;
};

// Makes the progress alerts; the alerts live in controls/.
class ProgressAlerts {
public:
    virtual ~ProgressAlerts() = default;
    // A new alert, presented over `host`; for a download the bar sits lower, under the file's name.
    virtual QWidget* show(const QString& title, const QString& message, bool download, QWidget* host) = 0;
};
