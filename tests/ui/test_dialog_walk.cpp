// Walks every dialog as it opens: each access key leads to one control, each
// button shows its whole caption, and each control shows when it has the focus. CTest runs this
// program a second time at 200 % scaling (QT_SCALE_FACTOR=2).

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "FocusVisibility.h"
#include "Globals.h"
#include "ItemStore.h"
#include "KeyboardFocusStyle.h"
#include "PlatformHooks.h"
#include "ScriptedPlatformHooks.h"
#include "SystemCalls.h"
#include "TargetApps.h"
#include "TestEnvironment.h"
#include "clsVellixItem.h"
#include "frmAddItem.h"
#include "frmDBType.h"
#include "frmImport.h"
#include "frmLinkedItems.h"
#include "frmListMaker.h"
#include "frmOptions.h"
#include "frmPicture.h"
#include "frmSplash.h"
#include "frmUnLinkedItems.h"

using OpenDialog = std::function<QDialog*()>;
Q_DECLARE_METATYPE(OpenDialog)

namespace {

// The access key of a caption ("&Done" gives 'd'); none for "&&" or no '&'.
QChar AccessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

// What a control shows as its caption, for the controls that can carry an access key.
QStringList Captions(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return {button->text()};
    if (auto* label = qobject_cast<QLabel*>(widget)) return {label->text()};
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return {group->title()};
    QStringList tabs;
    if (auto* tab = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tab->count(); ++i) tabs << tab->tabText(i);
    }
    return tabs;
}

// The width a button's caption takes: its text and icon.
int CaptionWidth(const QPushButton* button) {
    int width = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    if (!button->icon().isNull()) width += button->iconSize().width() + 4;
    return width;
}

// The room the style leaves a button's caption inside its frame.
int CaptionRoom(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    if (button->autoDefault() || button->isDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

std::vector<ListBoxEntry> SomeEntries() {
    return {{"1 Parts", 1}, {"2 Fasteners", 2}, {"3 A rather long item name", 3}};
}

}  // namespace

class DialogWalkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

  private slots:
    void initTestCase() {
        InitTargetApps();
        // The style the program itself runs with.
        ShowKeyboardFocus();
    }
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        SetEnvironmentValue("XDG_CONFIG_HOME", dir->filePath("config").toStdString());
        ResetAllGlobalsForTests();
        InstallPlatformHooks(std::make_unique<ScriptedPlatformHooks>());
        ResetItemStore();
        for (const char* name : {"Parts", "Fasteners", "About"}) {
            auto item = std::make_unique<clsVellixItem>();
            item->FillDefaultItemStruct(kKindList, name);
            InfoItems.push_back(std::move(item));
        }
    }
    void cleanup() {
        InstallPlatformHooks(nullptr);
        ResetAllGlobalsForTests();
    }

    void EveryDialogAsItOpens_data() {
        QTest::addColumn<OpenDialog>("open");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QTest::newRow("add item") << OpenDialog([] { return new frmAddItem; });
        QTest::newRow("target application") << OpenDialog([] { return new frmDBType; });
        QTest::newRow("import") << OpenDialog([] { return new frmImport; });
        QTest::newRow("parents") << OpenDialog(
            [] { return new frmLinkedItems(nullptr, SomeEntries()); });
        QTest::newRow("list maker")
            << OpenDialog([] { return new frmListMaker(nullptr, "1,2", "Parts"); });
        QTest::newRow("settings") << OpenDialog([] { return new frmOptions; });
        QTest::newRow("picture") << OpenDialog(
            [picture] { return new frmPicture(picture, "A picture of 40 by 30 pixels", nullptr); });
        QTest::newRow("splash") << OpenDialog([] { return new frmSplash(false); });
        QTest::newRow("about") << OpenDialog([] { return new frmSplash(true); });
        for (bool offerSave : {false, true}) {
            QTest::newRow(offerSave ? "orphans before a save" : "orphans") << OpenDialog(
                [offerSave] { return new frmUnLinkedItems(nullptr, SomeEntries(), offerSave); });
        }
    }
    void EveryDialogAsItOpens() {
        QFETCH(OpenDialog, open);
        std::unique_ptr<QDialog> dialog(open());
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));

        std::map<QChar, QString> keys;  // access key -> the control that has it
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(dialog.get())) continue;
            for (const QString& caption : Captions(widget)) {
                const QChar key = AccessKey(caption);
                if (key.isNull()) continue;
                const auto [at, added] = keys.emplace(key, caption);
                QVERIFY2(added, qPrintable(QString("\"%1\" and \"%2\" share the access key %3")
                                               .arg(at->second, caption, QString(key))));
            }
            auto* button = qobject_cast<QPushButton*>(widget);
            if (!button || button->text().isEmpty()) continue;
            QVERIFY2(CaptionWidth(button) <= CaptionRoom(button),
                     qPrintable(QString("\"%1\" needs %2 pixels; its button leaves it %3")
                                    .arg(button->text())
                                    .arg(CaptionWidth(button))
                                    .arg(CaptionRoom(button))));
        }
        const QStringList unseen = ControlsWithoutVisibleFocus(dialog.get());
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(", ") + " show no focus"));
    }
};

QTEST_MAIN(DialogWalkTest)
#include "test_dialog_walk.moc"
