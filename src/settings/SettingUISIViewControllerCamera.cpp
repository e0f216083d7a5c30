// SettingUISIViewController: the camera panel that reads a UI from a barcode.
#include "settings/SettingUISIViewController.h"

#include "controls/GroupedTable.h"
#include "controls/ReaderPanelButtons.h"
#include "core/Globe.h"
#include "platform/CameraFrameSource.h"
#include "platform/TapOrDrag.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The panel asks the camera for the format nearest a quarter-window picture.
const QSize readerFrameSize(640, 480);

// The panel lies across the window under the bar, a quarter of the window high.
QRect panelFrame(const Globe& globe) {
    return QRect(0, SettingUISIViewController::panelTop, globe.screenWidth, globe.screenHight / 4);
}

} // namespace

void SettingUISIViewController::scanUI() {
    scanButtonTapped();
}

QWidget* SettingUISIViewController::cameraPanel() const {
    return GroupedTable::viewWithTag(const_cast<SettingUISIViewController*>(this), cameraPanelTag);
}

ZbarReaderView* SettingUISIViewController::reader() const {
    return qobject_cast<ZbarReaderView*>(GroupedTable::viewWithTag(cameraPanel(), readerTag));
}

void SettingUISIViewController::scanButtonTapped() {
    if (isOpenCarema)
        return;
    Globe* globe = Globe::getInstall();
    auto* panel = new QWidget(this);
    panel->setGeometry(panelFrame(*globe));
    // The camera's ground until the first frame, and beside a picture of another shape.
    QPalette ground = panel->palette();
    ground.setColor(QPalette::Window, Qt::black);
    panel->setPalette(ground);
    panel->setAutoFillBackground(true);
    globe->zbarHight = float(panel->height());
    QPushButton* cancel = ReaderPanelButtons::add(panel, QStringLiteral("Cancel"), cancelX);
    connect(cancel, &QPushButton::clicked, this, &SettingUISIViewController::colseCarema);
    ReaderPanelButtons::addTorch(
        panel, panel->width() - torchFromRight, [this](QPushButton* torch) { openLight(torch); },
        [this](QPushButton* torch) { closeLight(torch); });

    auto* view = new ZbarReaderView(CameraFrameSource::open(readerFrameSize), panel);
    view->setProperty("tag", readerTag);
    view->setGeometry(panel->rect());
    view->setReaderDelegate(this);
    view->start();
    view->setTorchMode(false);
    view->lower();
    isOpenCarema = true;
    panel->setProperty("tag", cameraPanelTag);
    // The panel follows a drag that starts anywhere on it, also on its buttons.
    TapOrDrag::setFollowsFinger(panel, true);
    panel->installEventFilter(this);
    panel->show();
    panel->raise();
}

// A new screen size: the panel takes its place for the window again, its picture and buttons with it.
void SettingUISIViewController::layOutCameraPanel() {
    QWidget* panel = cameraPanel();
    if (!panel)
        return;
    const QSize oldSize = panel->size();
    panel->setGeometry(panelFrame(*Globe::getInstall()));
    Globe::getInstall()->zbarHight = float(panel->height());
    if (ZbarReaderView* view = reader())
        view->setGeometry(panel->rect());
    ReaderPanelButtons::followPanel(panel, oldSize);
}

void SettingUISIViewController::openLight(QPushButton* button) {
    button->setText(QStringLiteral("OFF"));
    openLightForIOS7();
}

void SettingUISIViewController::closeLight(QPushButton* button) {
    button->setText(QStringLiteral("ON"));
    closeLightForIOS7();
}

void SettingUISIViewController::openLightForIOS7() {
    if (ZbarReaderView* view = reader())
        view->setTorchMode(true);
}

void SettingUISIViewController::closeLightForIOS7() {
    if (ZbarReaderView* view = reader())
        view->setTorchMode(false);
}

// The first symbol replaces the field's text; the panel closes after any read.
void SettingUISIViewController::readerView(ZbarReaderView* view, const QList<ZbarSymbol>& symbols,
                                           const QImage& /*image*/) {
    if (!symbols.isEmpty() && uiValue)
        uiValue->setText(symbols.first().data);
    view->stop();
    view->start();
    colseCarema();
}

void SettingUISIViewController::colseCarema() {
    isOpenCarema = false;
    QWidget* panel = cameraPanel();
    if (!panel)
        return;
    if (ZbarReaderView* view = reader()) {
        view->setTorchMode(false);
        view->stop();
    }
    panel->hide();
    panel->setProperty("tag", QVariant());
    panel->deleteLater();
}

void SettingUISIViewController::touchesBegan(QPointF inPanel) {
    beginPoint = inPanel;
}

void SettingUISIViewController::touchesMoved(QPointF inPanel) {
    if (QWidget* panel = cameraPanel())
        panel->move(panel->pos() + (inPanel - beginPoint).toPoint());
}
