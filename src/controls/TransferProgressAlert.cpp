/*
 * Builds an alert panel whose added content is a progress bar above a right-aligned label, and
 * supplies the factory that creates such a panel and presents it on a host widget. Progress
 * arrives as a fraction and is turned into whole steps of the bar, while its text is shown as
 * given.
 */
#include "controls/TransferProgressAlert.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int kBarRange = 1000;

} // namespace

TransferProgressAlert::TransferProgressAlert(const QString& title, const QString& message, bool download)
    : AlertPanel(title, message) {
    auto* holder = new QWidget();
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, download ? 8 : 0, 0, 8);
    bar_ = new QProgressBar(holder);
    bar_->setRange(0, kBarRange);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    label_ = new QLabel(holder);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(bar_);
    column->addWidget(label_);
    addContent(holder);
}

void TransferProgressAlert::setProgress(double fraction, const QString& text) {
    label_->setText(text);
    // Clamped before scaling, so 0.5 gives 500, 1.7 gives 1000 and -0.2 gives 0.
    bar_->setValue(int(qBound(0.0, fraction, 1.0) * kBarRange));
}

QWidget* TransferProgressAlerts::show(const QString& title, const QString& message, bool download,
                                      QWidget* host) {
    auto* alert = new TransferProgressAlert(title, message, download);
    alert->present(host);
    return alert;
}
