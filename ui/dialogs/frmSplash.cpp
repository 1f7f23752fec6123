/*
 * Builds one dialog that serves as either the start-up splash screen or the about box, chosen by
 * the constructor's aboutRole flag and read back later from whether OK is hidden. The dialog
 * filters mouse events for itself and its labels, so that only in the about role the web address
 * label turns into a hover link whose click opens the page through the replaceable OpenUrl.
 * ShowSplash and CloseSplash keep at most one splash alive through gSplash, while ShowAbout
 * builds, runs modally and deletes a fresh about box each time.
 */
#include "frmSplash.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Accessibility.h"
#include "CommandGuard.h"
#include "ItemIcons.h"
#include "PlatformHooks.h"
#include "version.h"

// OpenUrl forwards to QDesktopServices by default; a false result, or an empty OpenUrl, makes
// OpenWebPage show the browser warning.
std::function<bool(const QUrl&)> frmSplash::OpenUrl = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

namespace {

// The QPointer turns null once the splash is deleted on close, so a later ShowSplash can build a
// new one.
QPointer<frmSplash> gSplash;

const QColor kLinkBlue(0, 0, 0xFF);
const QColor kLinkRed(0xFF, 0, 0);

// "Version 0.1" from the build's "0.1.0".
QString VersionCaption() {
    // A missing part falls back to "0": a build version of just "3" gives "Version 3.0".
    const QStringList parts = QString(VELLIX_VERSION).split('.');
    return "Version " + parts.value(0, "0") + "." + parts.value(1, "0");
}

// The product picture: the program's name beside its handheld, on a soft band.
QPixmap ProductPicture(qreal ratio) {
    const QSize logical(360, 120);
    // The pixmap has ratio times the logical pixels but keeps drawing in logical units: at ratio 2
    // it holds 720 by 240 pixels while the code still draws within 360 by 120.
    QPixmap pixmap(logical * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, logical.height());
    band.setColorAt(0, QColor(0x2b, 0x5f, 0x9e));
    band.setColorAt(1, QColor(0x17, 0x3a, 0x66));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(QPointF(0, 0), logical), 10, 10);
    // The icon fills a 96-pixel square on the left; both text lines start at x 130 or more, to the
    // right of it.
    AppIcon().paint(&p, QRect(20, 12, 96, 96));
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(38);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(130, 20, 220, 50), Qt::AlignLeft | Qt::AlignVCenter, "Vellix");
    // The subtitle starts from the bold title font, so bold is cleared explicitly.
    QFont subtitle = p.font();
    subtitle.setPixelSize(18);
    subtitle.setBold(false);
    p.setFont(subtitle);
    p.setPen(QColor(0xcf, 0xe0, 0xf5));
    p.drawText(QRectF(132, 68, 220, 30), Qt::AlignLeft | Qt::AlignVCenter, "Editor");
    return pixmap;
}

}  // namespace

frmSplash::frmSplash(bool aboutRole, QWidget* parent) : QDialog(parent) {
    EnsureAccessibility();
    setObjectName("frmSplash");
    setWindowTitle(aboutRole ? "About Vellix Editor" : "Vellix Editor");
    setWindowIcon(AppIcon());
    // Only the splash loses its frame; the about box keeps a normal window with its title.
    if (!aboutRole) setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(ProductPicture(devicePixelRatioF()));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAccessibleName("Vellix Editor logo");
    Image1->setAccessibleDescription(
        "A handheld showing a database, beside the words "
        "Vellix Editor");
    lblVersion = new QLabel(VersionCaption(), this);
    lblVersion->setObjectName("lblVersion");
    Label1 = new QLabel("Editor for Vellix handheld databases. Free software.", this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    lblCompanyProduct = new QLabel(WebAddress(), this);
    lblCompanyProduct->setObjectName("lblCompanyProduct");
    cmdDone = new QPushButton("&OK", this);
    cmdDone->setObjectName("cmdDone");
    cmdDone->setDefault(true);
    // This visibility is the only record of the role: IsAboutRole reads it back.
    cmdDone->setVisible(aboutRole);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(lblCompanyProduct);
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdDone);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addWidget(lblVersion);
    layout->addWidget(Label1);
    layout->addLayout(buttonRow);

    SetLinkLook(false);
    // Hovering anywhere else must be seen to cool the link down again.
    setMouseTracking(true);
    // Every label and the dialog itself pass their events to eventFilter, so moving the mouse off
    // the link onto any of them is noticed; OK is not watched.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(Image1),
                            static_cast<QWidget*>(lblVersion), static_cast<QWidget*>(Label1),
                            static_cast<QWidget*>(lblCompanyProduct)}) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    connect(cmdDone, &QPushButton::clicked, this, &frmSplash::cmdDone_Click);
}

QString frmSplash::WebAddress() {
    return "https://vellix.example.org";
}

bool frmSplash::IsAboutRole() const {
    // isHidden, unlike isVisible, already gives the role before the dialog is shown.
    return !cmdDone->isHidden();
}

void frmSplash::SetLinkLook(bool hot) {
    // linkHot_ lets the filter and ResetLinkLabel skip restyling when the look is already right.
    linkHot_ = hot;
    QPalette palette = lblCompanyProduct->palette();
    palette.setColor(QPalette::WindowText, hot ? kLinkRed : kLinkBlue);
    lblCompanyProduct->setPalette(palette);
    QFont font = lblCompanyProduct->font();
    font.setUnderline(hot);
    lblCompanyProduct->setFont(font);
    lblCompanyProduct->setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void frmSplash::ResetLinkLabel() {
    if (linkHot_) SetLinkLook(false);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (IsAboutRole()) {
        const QEvent::Type type = event->type();
        if (watched == lblCompanyProduct) {
            // MouseMove also heats the link, in case the pointer reached it without an Enter.
            if ((type == QEvent::Enter || type == QEvent::MouseMove) && !linkHot_) {
                SetLinkLook(true);
            } else if (type == QEvent::Leave) {
                ResetLinkLabel();
            } else if (type == QEvent::MouseButtonRelease) {
                // The release is consumed here, so the label gets no further handling of it.
                RunCommand([this] { lblCompanyProduct_Click(); });
                return true;
            }
        } else if (type == QEvent::MouseMove || type == QEvent::Enter) {
            ResetLinkLabel();
        }
    }
    // In the splash role no event is changed: the address stays plain text.
    return QDialog::eventFilter(watched, event);
}

void frmSplash::lblCompanyProduct_Click() {
    ResetLinkLabel();
    OpenWebPage(WebAddress());
}

void frmSplash::OpenWebPage(const QString& address) {
    // The desktop finds the browser itself; no file is written to ask it.
    if (!OpenUrl || !OpenUrl(QUrl(address))) {
        Platform().ShowMessage(
            "Webpage not loaded, unable to load\r"
            "default browser.",
            "Web Access Warning", MessageButtons::OK);
    }
}

void frmSplash::cmdDone_Click() {
    accept();
}

void frmSplash::ShowSplash() {
    // A splash already up is left as it is rather than doubled.
    if (gSplash) return;
    gSplash = new frmSplash(false);
    gSplash->setAttribute(Qt::WA_DeleteOnClose);
    gSplash->show();
    gSplash->raise();
    // Processing events lets the splash paint before start-up work blocks the event loop.
    QApplication::processEvents();
}

void frmSplash::CloseSplash() {
    if (gSplash) gSplash->close();
    // Cleared even when no splash exists, so the next ShowSplash always starts afresh.
    gSplash = nullptr;
}

void frmSplash::ShowAbout(QWidget* parent) {
    // Owned by a pointer that notices when the parent takes the window with it.
    QPointer<frmSplash> about = new frmSplash(true, parent);
    about->exec();
    // If the parent was destroyed during exec, about is null by now and deleting it does nothing.
    delete about.data();
}
