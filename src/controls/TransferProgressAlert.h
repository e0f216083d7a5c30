/*
 * Joins the common alert panel to the ProgressAlert interface, so that code knowing only the
 * interface can drive the box.
 */
#pragma once

#include "controls/AlertPanel.h"
#include "pagelink/ProgressAlert.h"

class QLabel;
class QProgressBar;

// The common alert box with a progress bar and its label under the message.
class TransferProgressAlert : public AlertPanel, public ProgressAlert {
    Q_OBJECT
public:
    TransferProgressAlert(const QString& title, const QString& message, bool download);

    // The qualified name reaches the panel's own method; an unqualified call here would call this
    // override again without end.
    void setTitle(const QString& title) override { AlertPanel::setTitle(title); }
    void setMessage(const QString& message) override { AlertPanel::setMessage(message); }
    void setProgress(double fraction, const QString& text) override;
    void dismiss() override { AlertPanel::dismiss(); }

private:
    // Child of the holder widget, like the label, so Qt deletes both with it.
    QProgressBar* bar_;
    QLabel* label_;
};

class TransferProgressAlerts final : public ProgressAlerts {
public:
    QWidget* show(const QString& title, const QString& message, bool download, QWidget* host) override;
};
