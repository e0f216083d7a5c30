#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QListWidget;
class QPushButton;

// A picker at the bottom of the tag-locating screen: a tool bar with "Cancel" and "Done" over a
// one-column list of rows.
class LocatePickerPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelHeight = 200;
    static constexpr int toolBarHeight = 44;

    struct Actions {
        std::function<void()> cancel;
        std::function<void()> done;
        std::function<void(int row)> select;
    };

    LocatePickerPanel(int tag, Actions actions, QWidget* parent);

    int tag() const { return tag_; }
    void reloadAllComponents(const QStringList& titles);
    int selectedRow() const;
    void selectRow(int row);
    QStringList rowTitles() const;
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* doneButton() const { return done_; }
    QListWidget* picker() const { return picker_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int tag_;
    QWidget* toolBar_;
    QListWidget* picker_;
    QPushButton* cancel_;
    QPushButton* done_;
};
