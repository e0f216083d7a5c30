/*
 * Lets the user edit the server link by hand in four fields laid out at fixed positions, filled
 * from Globe when the screen loads. The three typed fields go through inputEditDone on the return
 * key, which tests the text against a pattern before Globe and the settings file take it. The
 * language field is not typed into: a press on it is caught by eventFilter and opens the list of
 * alertLanguages, and the choice takes effect at once in selectLanguage. Done writes all fields
 * together, closes the screen and then has the link restarted through SettingChangedAlertDelegate.
 */
#include "settings/MenuSettingViewController.h"

#include "controls/AlertPanel.h"
#include "controls/InputKeyboard.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "settings/SettingChangedAlertDelegate.h"
#include "settings/SettingStore.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int rowWidth = 320;
constexpr int rowHeight = 30;

const QString ipv4Pattern = QStringLiteral(
    R"(^((2[0-4][0-9]|25[0-5]|[01]?[0-9][0-9]?)\.){3}(2[0-4][0-9]|25[0-5]|[01]?[0-9][0-9]?)$)");
const QString portPattern = QStringLiteral("([0-9]|[1-9][0-9]{1,3})");
const QString groupPattern = QStringLiteral("([0-9]{1,4})");

void write(const char* key, const QString& value) {
    SettingStore::write(QString::fromLatin1(key), value);
}

QPushButton* toolbarButton(const QString& title, const QRect& frame, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    // Without focus of its own, a press on the button leaves the focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("color: #007aff; font-size: 17px;"));
    button->setGeometry(frame);
    button->show();
    return button;
}

} // namespace

MenuSettingViewController::MenuSettingViewController(QWidget* parent) : BaseViewController(parent) {
    setObjectName(QStringLiteral("MenuSettingViewController"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::black);
    setPalette(ground);
}

void MenuSettingViewController::present(QWidget* host) {
    QWidget* window = host ? host->window() : nullptr;
    // Giving a widget a new parent hides it, so show has to come after; raise then puts it above
    // the window's other children. With no host it keeps its parent and size.
    if (window) {
        setParent(window);
        setGeometry(window->rect());
    }
    show();
    raise();
}

void MenuSettingViewController::viewDidLoad() {
    const Globe* globe = Globe::getInstall();
    // Rows are 60 apart, a 30 high label with the field under it: y = 60 puts the label at 60, the
    // field at 90 and the next label at 120.
    ip_input = addField(60, QStringLiteral("IP Address:"), globe->ip.get(), ipTag);
    port_input = addField(120, QStringLiteral("Port:"), QString::number(globe->port), portTag);
    gi_input = addField(180, QStringLiteral("Group ID:"), QString::number(globe->gi), giTag);
    language_input =
        addField(240, QStringLiteral("Language:"), globe->commication_language.get(), languageTag);
    // The language comes from the choice alone.
    language_input->setReadOnly(true);
    language_input->setInputMethodHints(Qt::ImhNone);
    language_input->setFocusPolicy(Qt::NoFocus);
    language_input->installEventFilter(this);
}

void MenuSettingViewController::viewWillAppear(bool /*animated*/) {
    addToolbar();
}

QLineEdit* MenuSettingViewController::addField(int y, const QString& label, const QString& text, int tag) {
    auto* title = new QLabel(label, this);
    title->setStyleSheet(QStringLiteral("color: white; background: black;"));
    title->setGeometry(0, y, rowWidth, rowHeight);
    title->show();
    auto* field = new QLineEdit(text, this);
    field->setProperty("tag", tag);
    field->setStyleSheet(QStringLiteral("color: black; background: white;"));
    field->setGeometry(0, y + rowHeight, rowWidth, rowHeight);
    field->setInputMethodHints(InputKeyboard::hintsFor(KeyboardKind::NumbersAndPunctuation, false));
    connect(field, &QLineEdit::returnPressed, this, [this, field] { inputEditDone(field); });
    field->show();
    return field;
}

void MenuSettingViewController::addToolbar() {
    // The screen can appear more than once; the object name shows that the bar is already there.
    if (findChild<QWidget*>(QStringLiteral("toolbar")))
        return;
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setStyleSheet(QStringLiteral("background: #f7f7f7;"));
    toolbar->setGeometry(0, 0, rowWidth, 44);
    auto* title = new QLabel(QStringLiteral("Setting"), toolbar);
    title->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    // This frame reaches over Done at x = 260; Done is made later, so it lies above the title and
    // gets the press.
    title->setGeometry(140, 0, rowWidth, 44);
    QPushButton* done = toolbarButton(QStringLiteral("Done"), QRect(260, 7, 50, 30), toolbar);
    connect(done, &QPushButton::clicked, this, &MenuSettingViewController::editDone);
    QPushButton* back = toolbarButton(QStringLiteral("Back"), QRect(10, 7, 50, 30), toolbar);
    connect(back, &QPushButton::clicked, this, &MenuSettingViewController::backEvent);
    toolbar->show();
    title->show();
}

void MenuSettingViewController::inputEditDone(QLineEdit* field) {
    Globe* globe = Globe::getInstall();
    const QString text = field->text();
    switch (field->property("tag").toInt()) {
    case ipTag:
        if (Tools::matchRex(ipv4Pattern, text)) {
            globe->ip = text;
            write("TarvoServer_ip", text);
        } else {
            field->setText(globe->ip.get());
        }
        break;
    case portTag:
        if (Tools::matchRex(portPattern, text)) {
            globe->port = Tools::integerValue(text);
            write("TarvoServer_port", text);
        }
        // Runs for accepted and refused text alike, so the field ends up showing the port in use.
        field->setText(QString::number(globe->port));
        break;
    case giTag:
        if (Tools::matchRex(groupPattern, text)) {
            globe->gi = Tools::integerValue(text);
            write("htgroup", text);
        }
        field->setText(QString::number(globe->gi));
        break;
    default:
        break;
    }
    field->clearFocus();
}

const QStringList& MenuSettingViewController::languageTitles() {
    static const QStringList titles = {QStringLiteral("MS932"), QStringLiteral("GB2312"),
                                       QStringLiteral("BIG5"), QStringLiteral("UTF-8"),
                                       QStringLiteral("ISO-8859-1")};
    return titles;
}

void MenuSettingViewController::alertLanguages() {
    auto* alert = new AlertPanel(QStringLiteral("Language Setting"), QString());
    // Each action holds its own copy of the title and a guarded pointer, so a choice made after
    // the screen is gone does nothing.
    for (const QString& title : languageTitles())
        alert->addAction(title, [self = QPointer(this), title] {
            if (self)
                self->selectLanguage(title);
        });
    languageAlert = alert;
    alert->present(this);
}

void MenuSettingViewController::selectLanguage(const QString& title) {
    Globe* globe = Globe::getInstall();
    language_input->setText(title);
    write("content_code", title);
    globe->commication_language = title;
    // A title for which the lookup finds no code page falls back to 936.
    globe->cp = Tools::getCommication_languageCP(title).value_or(QStringLiteral("936"));
    if (languageAlert)
        languageAlert->dismiss();
}

// The running page controller takes the new link: no second page controller is made.
void MenuSettingViewController::editDone() {
    Globe* globe = Globe::getInstall();
    globe->ip = ip_input->text();
    globe->port = Tools::integerValue(port_input->text());
    globe->gi = Tools::integerValue(gi_input->text());
    globe->code = language_input->text();
    write("TarvoServer_ip", ip_input->text());
    write("TarvoServer_port", port_input->text());
    write("htgroup", gi_input->text());
    write("content_code", language_input->text());
    qCInfo(lcSettings) << "connection settings applied; the server link restarts";
    // backEvent only hides the screen and queues its deletion, so the object outlives this call.
    // The restart comes last, when Globe already holds the new address and port.
    backEvent();
    SettingChangedAlertDelegate().clickedButton();
}

void MenuSettingViewController::backEvent() {
    hide();
    // The deletion waits for the event loop, since this can run inside the click of a button that
    // the screen owns.
    deleteLater();
}

bool MenuSettingViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == language_input && event->type() == QEvent::MouseButtonPress) {
        alertLanguages();
        return true;
    }
    return BaseViewController::eventFilter(watched, event);
}
