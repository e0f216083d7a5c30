#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The tag finder's bottom panel: the EPC being searched for and the Start and Stop buttons.
class ExpSmpBottomView : public QWidget {
public:
    explicit ExpSmpBottomView(QWidget* parent = nullptr);

    QPointer<QLineEdit> EPC_TextField;
    QPointer<QPushButton> Start_Btn;
    QPointer<QPushButton> Stop_Btn;
};
