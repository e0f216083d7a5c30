/*
 * Shows two centred lines, the SI and the client version, on a white portrait page. Loading
 * creates both labels and places them; each later resize places them again through the same layout
 * step. Presses count as user activity, and leaving the screen posts a notification when the
 * shared Globe object has its splash flag set.
 */
#include "settings/AboutViewController.h"

#include "controls/BaseNavigationController.h"
#include "controls/ComboboxTableView.h"
#include "controls/NavigationBar.h"
#include "controls/NavigationItem.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/UserActivity.h"
#include "pagelink/TCPSocketClient.h"

#include <QLabel>

namespace {

constexpr int siFontSize = 20;
constexpr int labelHeight = 30;

} // namespace

AboutViewController::AboutViewController(const QString& layout, QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(layout);
    setAutoFillBackground(true);
    // Auto-fill paints the palette's Window colour, so the white needs both the flag above and
    // this palette.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void AboutViewController::viewDidLoad() {
    if (BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(this))
        navigation->setNavigationBarHidden(false);
    NavigationItem::of(this)->setTitle(QStringLiteral("About"));
    si = new QLabel(Globe::getInstall()->si.get(), this);
    QFont font = si->font();
    font.setPixelSize(siFontSize);
    si->setFont(font);
    version = new QLabel(TCPSocketClient::getInstall()->getCV(), this);
    for (QLabel* label : {si.data(), version.data()}) {
        label->setAlignment(Qt::AlignCenter);
        // A label without text interaction lets mouse presses through to the screen, whose handler
        // notes the activity.
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        // A child created after its parent became visible stays hidden until it is shown itself.
        label->show();
    }
    layoutLabels();
}

void AboutViewController::viewWillDisappear(bool animated) {
    Globe* globe = Globe::getInstall();
    // Posted before the base class handles the disappearance, and only when the splash flag is
    // set.
    if (globe->hasSplash)
        NotificationCenter::defaultCenter().post(globe->ALL_FILE_DOWNLOADED_SPLASH);
    BaseViewController::viewWillDisappear(animated);
}

int AboutViewController::supportedInterfaceOrientations() const {
    return InterfaceOrientationMask::portrait;
}

void AboutViewController::mousePressEvent(QMouseEvent* event) {
    UserActivity::note();
    BaseViewController::mousePressEvent(event);
}

void AboutViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutLabels();
}

void AboutViewController::layoutLabels() {
    // A resize can arrive before viewDidLoad has made the labels. Testing si is enough for both,
    // as they are created together before the first layout.
    if (!si)
        return;
    // With the bar's bottom at 64, the SI line starts at 104 and the version line at 144: 30 for
    // the label and 10 for the gap. A screen 320 wide gives labels 300 wide.
    const int top = NavigationBar::bottom + 40;
    si->setGeometry(10, top, width() - 20, labelHeight);
    version->setGeometry(10, top + labelHeight + 10, width() - 20, labelHeight);
}
