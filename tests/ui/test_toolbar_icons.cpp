/*
 * Checks the toolbar pictures for the nine tags in kTags. ToolbarIcon must give a picture that is
 * not fully transparent at 16 and 24 pixels. DrawnToolbarIcon must draw at the requested pixel
 * density rather than enlarge a smaller drawing, and each of its pictures must differ from the
 * others. A tag outside the list, including one in another letter case, must give a null icon from
 * both functions.
 */
#include <QImage>
#include <QPixmap>
#include <QtTest>

#include "ToolbarIcons.h"

namespace {
const QStringList kTags{"New",   "Open",   "Save",    "Cut",   "Copy",
                        "Paste", "Delete", "Parents", "Orphan"};

// Returns true at the first pixel with nonzero alpha, so a fully transparent image, such as an
// icon that drew nothing, gives false.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}
}  // namespace

class ToolbarIconsTest : public QObject {
    Q_OBJECT
  private slots:
    // A desktop without an icon theme still gets a picture for every button.
    void EveryTagHasAPictureWithoutATheme_data() {
        QTest::addColumn<QString>("tag");
        for (const QString& tag : kTags) QTest::newRow(qPrintable(tag)) << tag;
    }
    void EveryTagHasAPictureWithoutATheme() {
        QFETCH(QString, tag);
        // setThemeName is application-wide, so the name stays set for the rows run after this one.
        QIcon::setThemeName("none");
        const QIcon icon = ToolbarIcon(tag);
        QVERIFY(!icon.isNull());
        // Both sizes are asked for at density 1.0; each pixmap must come back at exactly the
        // requested size and must hold some ink.
        for (int side : {16, 24}) {
            const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
            QCOMPARE(pixmap.size(), QSize(side, side));
            QVERIFY(HasInk(pixmap.toImage()));
        }
    }

    // Our own pictures are drawn at the screen's pixel density, not enlarged from
    // the smaller drawing.
    void DrawnPicturesAreCrispAtDoubleDensity_data() { EveryTagHasAPictureWithoutATheme_data(); }
    void DrawnPicturesAreCrispAtDoubleDensity() {
        QFETCH(QString, tag);
        const QIcon icon = DrawnToolbarIcon(tag);
        QVERIFY(!icon.isNull());
        const QPixmap dense = icon.pixmap(QSize(16, 16), 2.0);
        QCOMPARE(dense.deviceIndependentSize(), QSizeF(16, 16));
        QCOMPARE(dense.size(), QSize(32, 32));
        // A 32-pixel drawing at density 1.0 is the reference. The 16-point picture at density 2.0
        // must match it pixel for pixel, which an enlarged 16-pixel drawing would not.
        const QImage drawnAt32 = icon.pixmap(QSize(32, 32), 1.0).toImage();
        // The dense image is converted to the reference's format, and its ratio is reset from 2.0
        // to 1.0, so the comparison cannot fail on format or pixel ratio alone.
        QImage denseImage = dense.toImage().convertToFormat(drawnAt32.format());
        denseImage.setDevicePixelRatio(1.0);
        QCOMPARE(denseImage, drawnAt32);
    }

    void EachButtonHasItsOwnPicture() {
        QList<QImage> images;
        for (const QString& tag : kTags) {
            const QImage image = DrawnToolbarIcon(tag).pixmap(QSize(16, 16), 1.0).toImage();
            // Each new picture is compared with every earlier one, so all 36 pairs of the nine
            // tags are checked once, and a failure message names both tags.
            for (qsizetype i = 0; i < images.size(); ++i)
                QVERIFY2(image != images.at(i), qPrintable(tag + " looks like " + kTags.at(i)));
            images << image;
        }
    }

    void OtherTagsHaveNoPicture_data() {
        QTest::addColumn<QString>("tag");
        QTest::newRow("empty") << QString();
        QTest::newRow("gap") << QString(" ");
        // Lookup is case-sensitive: "new" must not find the picture for "New".
        QTest::newRow("other case") << QString("new");
        QTest::newRow("unknown") << QString("Print");
    }
    void OtherTagsHaveNoPicture() {
        QFETCH(QString, tag);
        QVERIFY(ToolbarIcon(tag).isNull());
        QVERIFY(DrawnToolbarIcon(tag).isNull());
    }
};

QTEST_MAIN(ToolbarIconsTest)
#include "test_toolbar_icons.moc"
