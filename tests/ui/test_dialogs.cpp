/*
 * Tests the target-application dialog, the splash and About window, the item-kind icons, and modal
 * windows whose owner is deleted while they are open. Before each test, init installs
 * RecordingHooks, which writes each message the windows would show into the test's messages
 * vector; cleanup uninstalls them. The target-application dialog reads its starting row and name
 * from the global gDialogResult and writes the choice back there, so each test sets that global
 * before building the dialog. The splash window opens links through frmSplash::OpenUrl, which the
 * tests replace to count or record the URLs.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <vector>

#include "Globals.h"
#include "ItemIcons.h"
#include "PlatformHooks.h"
#include "TargetApps.h"
#include "TextCodec.h"
#include "frmDBType.h"
#include "frmSplash.h"

namespace {

// Records the messages the windows show instead of showing them.
class RecordingHooks : public HeadlessPlatformHooks {
  public:
    // Appends "title|text" in place of showing the message and always answers OK, so every message
    // the windows show can be compared as one string.
    MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                              MessageButtons) override {
        messages->push_back(title + "|" + text);
        return MessageAnswer::OK;
    }
    // Not owned: init points it at the test's member vector before the hooks are installed.
    std::vector<std::string>* messages;
};

// The link's colour is read from its palette's WindowText role.
QColor LinkColour(QLabel* link) {
    return link->palette().color(QPalette::WindowText);
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { InitTargetApps(); }
    void init() {
        // The vector is cleared and new hooks installed before each test, so every check sees only
        // its own messages.
        ResetServiceGlobals();
        messages.clear();
        auto hooks = std::make_unique<RecordingHooks>();
        hooks->messages = &messages;
        InstallPlatformHooks(std::move(hooks));
    }
    void cleanup() { InstallPlatformHooks(nullptr); }

    // Every row is offered, so a database made for another application keeps it.
    void TargetAppDialogOffersEveryRow_data() {
        // initialRow is what gDialogResult.number holds before the dialog opens; selectedRow is
        // the row expected to be current.
        QTest::addColumn<int>("initialRow");
        QTest::addColumn<int>("selectedRow");
        QTest::newRow("last row") << 3 << 3;
        // A row past the end selects row 3, as the "last row" case does, and both negative values
        // select row 0.
        QTest::newRow("row beyond the list") << 9 << 3;
        QTest::newRow("new database") << -1 << 0;
        QTest::newRow("unknown application") << -2 << 0;
        QTest::newRow("first row") << 0 << 0;
    }
    void TargetAppDialogOffersEveryRow() {
        QFETCH(int, initialRow);
        QFETCH(int, selectedRow);
        gDialogResult.number = initialRow;
        gDialogResult.text = "Parts";
        frmDBType dialog;
        QCOMPARE(dialog.windowTitle(), QString("Vellix Editor - Select Target App"));
        // Building the dialog already sets number to -1, so closing it without Done reports that
        // nothing was chosen.
        QCOMPARE(gDialogResult.number, -1);
        auto* list = dialog.findChild<QListWidget*>("lstItemTypes");
        auto* name = dialog.findChild<QLineEdit*>("txtItemName");
        QVERIFY(list && name);
        QCOMPARE(list->count(), kTargetAppCount);
        for (int row = 0; row < kTargetAppCount; ++row) {
            QCOMPARE(list->item(row)->text(), FromAnsi(TargetAppNames[row]));
            // Each list entry stores its own row index under Qt::UserRole.
            QCOMPARE(list->item(row)->data(Qt::UserRole).toInt(), row);
        }
        QCOMPARE(list->currentRow(), selectedRow);
        QCOMPARE(name->text(), QString("Parts"));
        QCOMPARE(name->maxLength(), 49);
        QCOMPARE(dialog.findChild<QLabel*>("Label1")->text(), QString("Name:"));
        QCOMPARE(dialog.findChild<QLabel*>("lblCurList")->text(),
                 QString("Available target applications:"));

        // Two characters outside ASCII test how the name is stored.
        name->setText(QString::fromUtf8("Caf\u00e9 \u20ac"));
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdDone"), Qt::LeftButton);
        QCOMPARE(gDialogResult.number, selectedRow);
        // Each character comes back as one byte: é as 0xE9 and € as 0x80.
        QCOMPARE(gDialogResult.text, std::string("Caf\xE9 \x80"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void EnterInTheNameBoxIsDone() {
        gDialogResult.number = 2;
        gDialogResult.text = "Old";
        frmDBType dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* name = dialog.findChild<QLineEdit*>("txtItemName");
        name->setFocus();
        QTRY_COMPARE(name->selectedText(), QString("Old"));  // focus selects all
        QTest::keyClicks(name, "New");
        // Return in the name box does what Done does: the row stays 2, "New" is stored and the
        // dialog closes.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(gDialogResult.number, 2);
        QCOMPARE(gDialogResult.text, std::string("New"));
        QVERIFY(!dialog.isVisible());
    }

    void ClosingWithoutDoneChoosesNothing() {
        gDialogResult.number = 0;
        gDialogResult.text = "Kept";
        frmDBType dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QLineEdit*>("txtItemName")->setText("Changed");
        // Closing without Done stores nothing: number stays at the -1 set when the dialog was
        // built, and the typed "Changed" is dropped, so the text is still "Kept".
        dialog.close();
        QCOMPARE(gDialogResult.number, -1);
        QCOMPARE(gDialogResult.text, std::string("Kept"));
    }

    void SplashIgnoresTheLink() {
        int opened = 0;
        // The replacement counts calls; the comma operator increments the counter, then returns
        // true.
        frmSplash::OpenUrl = [&](const QUrl&) { return ++opened, true; };
        frmSplash splash(false);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // Built with false, the window hides its Done button.
        QVERIFY(splash.findChild<QPushButton*>("cmdDone")->isHidden());
        auto* link = splash.findChild<QLabel*>("lblCompanyProduct");
        QCOMPARE(splash.findChild<QLabel*>("lblVersion")->text(), QString("Version 0.1"));
        QCOMPARE(LinkColour(link), QColor(Qt::blue));
        QEvent enter(QEvent::Enter);
        // Hovering and clicking do nothing on the splash window: nothing is opened, the link stays
        // blue and is not underlined.
        QApplication::sendEvent(link, &enter);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened, 0);
        QCOMPARE(LinkColour(link), QColor(Qt::blue));
        QVERIFY(!link->font().underline());
    }

    void AboutBoxLinkLightsUpAndOpens() {
        std::vector<QUrl> opened;
        bool succeed = true;
        // Records each URL asked for and returns succeed, so the test can make opening fail.
        frmSplash::OpenUrl = [&](const QUrl& url) {
            opened.push_back(url);
            return succeed;
        };
        frmSplash about(true);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QVERIFY(about.findChild<QPushButton*>("cmdDone")->isVisible());
        auto* link = about.findChild<QLabel*>("lblCompanyProduct");

        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(link, &enter);
        // Hovering turns the link red and underlines it, and leaving restores blue with no
        // underline.
        QCOMPARE(LinkColour(link), QColor(Qt::red));
        QVERIFY(link->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(LinkColour(link), QColor(Qt::blue));
        QVERIFY(!link->font().underline());

        // Hovering again before the click; after the click the link is blue once more.
        QApplication::sendEvent(link, &enter);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened[0], QUrl(frmSplash::WebAddress()));
        QCOMPARE(LinkColour(link), QColor(Qt::blue));
        QVERIFY(messages.empty());

        // A failed open is reported as a warning, with "\r" in the message text.
        succeed = false;
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(messages,
                 std::vector<std::string>{"Web Access Warning|Webpage not loaded, unable to load\r"
                                          "default browser."});
        QTest::mouseClick(about.findChild<QPushButton*>("cmdDone"), Qt::LeftButton);
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void SplashShowsAndCloses() {
        // The splash window is found among the top-level widgets by its object name "frmSplash".
        frmSplash::ShowSplash();
        QWidget* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "frmSplash" && widget->isVisible()) shown = widget;
        QVERIFY(shown);
        // The QPointer becomes null when the widget is deleted; QTRY_VERIFY keeps running the
        // event loop, so the deletion may come after CloseSplash returns.
        QPointer<QWidget> watch(shown);
        frmSplash::CloseSplash();
        QTRY_VERIFY(watch.isNull());
    }

    void ItemKindIconsAreCrispAndDistinct() {
        std::vector<QImage> images;
        // Kinds 0 to 4 each have an icon; 5 and -1 give a null icon.
        for (int kind = 0; kind < 5; ++kind) {
            const QIcon icon = ItemKindIcon(kind);
            QVERIFY(!icon.isNull());
            const QPixmap normal = icon.pixmap(QSize(16, 16), 1.0);
            // At a device pixel ratio of 2, the 16 by 16 icon must be 32 by 32 real pixels.
            const QPixmap dense = icon.pixmap(QSize(16, 16), 2.0);
            QCOMPARE(normal.size(), QSize(16, 16));
            QCOMPARE(dense.size(), QSize(32, 32));  // drawn, not blown up
            images.push_back(normal.toImage());
        }
        // Every pair of the five 16-pixel images is compared, so no two kinds share a picture.
        for (size_t a = 0; a < images.size(); ++a)
            for (size_t b = a + 1; b < images.size(); ++b) QVERIFY(images[a] != images[b]);
        QVERIFY(ItemKindIcon(5).isNull());
        QVERIFY(ItemKindIcon(-1).isNull());
    }

    // A modal window whose owner goes while it is open (the main window closed
    // under it) is gone with the owner, and nothing deletes it a second time.
    void ModalWindowsGoWithTheirOwner_data() {
        QTest::addColumn<bool>("about");
        QTest::newRow("about box") << true;
        QTest::newRow("target application dialog") << false;
    }
    void ModalWindowsGoWithTheirOwner() {
        QFETCH(bool, about);
        // A raw owner, since the timer deletes it; the QPointer shows afterwards that it is gone.
        auto* owner = new QWidget;
        owner->show();
        QPointer<QWidget> watch(owner);
        // A zero-delay timer only fires once an event loop runs, which here is the modal loop that
        // ShowAbout or ShowModal starts, so the owner is deleted while the dialog is open.
        QTimer::singleShot(0, [owner] { delete owner; });
        gDialogResult.number = 0;
        if (about) {
            frmSplash::ShowAbout(owner);
        } else {
            frmDBType::ShowModal(owner);
        }
        // Both calls returned, the owner is gone, and no modal widget is left, so the dialog went
        // with its owner.
        QVERIFY(watch.isNull());
        QVERIFY(!QApplication::activeModalWidget());
    }

  private:
    // Filled by RecordingHooks through the pointer that init hands over.
    std::vector<std::string> messages;
};

QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
