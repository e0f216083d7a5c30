#pragma once

#include "input/SettingKeyboardScroll.h"
#include "platform/ZbarReaderView.h"
#include "settings/SettingScreen.h"

#include <QPointF>
#include <QPointer>

class QLineEdit;
class QPushButton;

// The terminal's identifiers: the SI, the UI and the UI prefix. Only the UI can change: its switch
// makes the field editable and shows a save button and a scan button, whose small camera panel
// (SettingUISIViewControllerCamera.cpp) puts the first barcode it reads into the field. While the
// keyboard shows, the field being edited stays above it and the buttons can be scrolled up to it.
class SettingUISIViewController : public SettingScreen,
                                  public SettingKeyboardScroll,
                                  public ZbarReaderViewDelegate {
    Q_OBJECT
public:
    static constexpr int uiFieldTag = 21104;
    static constexpr int cameraPanelTag = 212121;
    static constexpr int readerTag = 101010;
    static constexpr int buttonX = 10;
    static constexpr int buttonHeight = 44;
    static constexpr int scanButtonY = 280;
    static constexpr int saveButtonY = 360;
    static constexpr int panelTop = 64;
    static constexpr int cancelX = 10;
    // The torch button stands as far from the panel's right edge as at 240 on a 375-point phone.
    static constexpr int torchFromRight = 135;
    enum Section { siSection, uiSection };

    explicit SettingUISIViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void backAction() override;
    void screenRotation(float width, float height, int direction) override;
    void handleSingleTap();
    ScrollView* settingScrollView() override { return SettingScreen::settingScrollView(); }

    int numberOfSections() const override { return 2; }
    int numberOfRows(int section) const override { return section == siSection ? 1 : 2; }
    QWidget* cellForRow(GroupedTable* table, int section, int row) override;
    QString titleForHeader(int section) const override;

    void editUI(bool on);
    void saveUI();
    void scanUI();
    void scanButtonTapped();
    void colseCarema();
    void openLight(QPushButton* button);
    void closeLight(QPushButton* button);
    void openLightForIOS7();
    void closeLightForIOS7();
    void readerView(ZbarReaderView* view, const QList<ZbarSymbol>& symbols, const QImage& image) override;
    // A drag of the camera panel, in the panel's coordinates.
    void touchesBegan(QPointF inPanel);
    void touchesMoved(QPointF inPanel);

    QWidget* cameraPanel() const;
    ZbarReaderView* reader() const;

    QPointer<QLineEdit> uiValue;
    QPointer<QLineEdit> prefixValue;
    QPointer<QPushButton> saveBt;
    QPointer<QPushButton> openCaremaBt;
    bool isOpenCarema = false;
    QPointF beginPoint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(const char* titleKey, int y);
    // The buttons across the screen's width, and room to scroll down to the lower one, and on over
    // the keyboard's height.
    void layoutButtons(int width);
    void showEditing();
    void layOutCameraPanel();
    void keyboardChanged(int height) override;

    bool editing_ = false;
    // The keyboard's height while it shows: room to scroll the buttons up over it.
    int keyboardRoom_ = 0;
};
