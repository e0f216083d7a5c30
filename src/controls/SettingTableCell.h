#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class SettingSwitch;

// The cells of the settings tables, built in code from their layouts: a row with an image, a label,
// a right-aligned value and a disclosure indicator ("CodeSettingTableCell"), and a row with a label
// and a text field ("SettingTableCellEdit"). Their parts carry the layouts' tags.
class SettingTableCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int imageTag = 1004;
    static constexpr int labelTag = 1002;
    static constexpr int valueTag = 1003;
    static constexpr int editLabelTag = 1000;
    static constexpr int editFieldTag = 1001;

    // An image (nothing for none), a label and, unless withValue is false, a value label.
    static SettingTableCell* codeSettingCell(const QString& image, const QString& text, bool withValue);
    static SettingTableCell* editCell(const QString& text, const QString& value);
    // A row of the value style ("BlueToothTableViewCell"): a title at the left, a detail at the right.
    static SettingTableCell* detailCell(const QString& text, const QString& detail);
    // A plain row with a check mark when checked.
    static SettingTableCell* checkCell(const QString& text, bool checked);
    bool isChecked() const { return checked_; }

    // The switch rows ("GPSTableCell"): a label and a switch.
    static constexpr int switchLabelTag = 21001;
    static constexpr int switchTag = 21002;
    static SettingTableCell* switchCell(const QString& text, bool on);
    // The identifier rows ("UIEditCell"): a label, a text field and, when asked for, a switch.
    static constexpr int uiLabelTag = 2001;
    static constexpr int uiFieldTag = 2002;
    static constexpr int uiSwitchTag = 2003;
    static SettingTableCell* uiEditCell(const QString& text, const QString& value, bool withSwitch);
    SettingSwitch* switchView() const { return switch_; }

    QLabel* imageView() const { return image_; }
    QLabel* textLabel() const { return label_; }
    QLabel* valueLabel() const { return value_; }
    QLineEdit* textField() const { return field_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit SettingTableCell(QWidget* parent = nullptr);
    void layoutCell();
    // Lays the switch at the right edge; answers the right edge left for the other parts.
    int layoutSwitch();

    QLabel* image_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* value_ = nullptr;
    QLabel* disclosure_ = nullptr;
    QLineEdit* field_ = nullptr;
    bool checked_ = false;
    SettingSwitch* switch_ = nullptr;
};
