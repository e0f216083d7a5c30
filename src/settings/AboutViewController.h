#pragma once

#include "controls/BaseViewController.h"

#include <QPointer>

class QLabel;

// The terminal's SI and the client version, under the navigation bar's standard back button.
class AboutViewController : public BaseViewController {
    Q_OBJECT
public:
    // layout is "AboutViewController" or "AboutViewController1"; both are the same layout here.
    explicit AboutViewController(const QString& layout, QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    int supportedInterfaceOrientations() const override;

    QPointer<QLabel> version;
    QPointer<QLabel> si;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutLabels();
};
