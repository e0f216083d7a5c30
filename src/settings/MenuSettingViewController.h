#pragma once

#include "controls/BaseViewController.h"

#include <QPointer>

class AlertPanel;
class QLineEdit;

// A hand-laid connection screen over the window: address, port, group and the code page ("Language:"),
// with a toolbar of its own. A field takes effect when its editing ends with the return key; "Done"
// takes all four into Globe and config.plist and restarts the server link of the running page
// controller; "Back" closes the screen.
class MenuSettingViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int ipTag = 1;
    static constexpr int portTag = 2;
    static constexpr int giTag = 3;
    static constexpr int languageTag = 4;

    explicit MenuSettingViewController(QWidget* parent = nullptr);

    // Covers the window of `host` with the screen.
    void present(QWidget* host);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void inputEditDone(QLineEdit* field);
    void alertLanguages();
    void selectLanguage(const QString& title);
    void editDone();
    void backEvent();

    static const QStringList& languageTitles();

    QPointer<QLineEdit> ip_input;
    QPointer<QLineEdit> port_input;
    QPointer<QLineEdit> gi_input;
    QPointer<QLineEdit> language_input;
    QPointer<AlertPanel> languageAlert;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addField(int y, const QString& label, const QString& text, int tag);
    void addToolbar();
};
